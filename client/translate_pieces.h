// The road of one translation above the exchange: the text in pieces, each sent and, when the
// service is busy, waited out and sent again; the pieces' translations as one.
#pragma once

#include <functional>

#include "client/translate.h"

// Sends one piece (a request of its own) and decodes the reply.
using SendPiece = std::function<Translation(const Text& piece)>;

// The failure of any piece fails the whole, its reason naming the piece ("（第 3/7 段）").
Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const ProgressReport& report);
