// The road of one translation above the exchange: the text in pieces, each sent and, when the
// service asks for patience, waited out and sent again; the pieces' translations as one.
#pragma once

#include <functional>

#include "client/translate.h"

// Sends one piece (a request of its own) and decodes the reply.
using SendPiece = std::function<Translation(const Text& piece)>;

// The failure of any piece fails the whole, naming the piece and keeping what the pieces before it
// gave. Waits end at once on a cancel.
Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const CancelToken& token,
                                const ProgressReport& report);
