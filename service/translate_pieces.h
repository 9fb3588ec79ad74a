// The road of one translation above the exchange: the text in pieces, each sent and, when the
// service asks for patience, waited out and sent again; the pieces' translations as one.
#pragma once

#include <functional>

#include "service/translate.h"

// Sends one piece (a request of its own) and decodes the reply.
using SendPiece = std::function<Translation(const Text& piece)>;

// Waits `ms` between tries; false when the wait ended for a cancel. Tests pass one that only
// counts, so the service's limits are checked without waiting them out.
using Pause = std::function<bool(std::uint32_t ms)>;

// The failure of any piece fails the whole, naming the piece and keeping what the pieces before it
// gave. Waits end at once on a cancel; by default they are the token's pause.
Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const CancelToken& token,
                                const ProgressReport& report, const Pause& pause = {});
