// The road of one translation above the exchange: the text in pieces, each sent and, when the
// service asks for patience, waited out and sent again; the pieces' translations as one.
#pragma once

#include <functional>

#include "service/pieces.h"
#include "service/translate.h"

// Sends one piece (a request of its own) and decodes the reply.
using SendPiece = std::function<Translation(const Text& piece)>;

// Waits `ms` between tries; false when the wait ended for a cancel. Tests pass one that only
// counts, so the service's limits are checked without waiting them out.
using Pause = std::function<bool(std::uint32_t ms)>;

// How the pieces go out: how large, and the least time from one piece's answer to the next piece's
// sending (measured from the answer, the next request cannot reach the service sooner than that
// after the last). Tests give a pause and a clock (milliseconds) of their own.
struct Pacing {
    PieceLimits limits = piece_limits(Tier::standard);
    std::uint32_t interval_ms = 0;
    Pause pause{};                        // by default the token's
    std::function<std::uint32_t()> now{};  // by default the uptime clock; differences wrap safely
};

// The pacing a tier asks for: its pieces, and its requests a second.
Pacing tier_pacing(Tier tier);

// The failure of any piece fails the whole, naming the piece and keeping what the pieces before it
// gave. Waits end at once on a cancel.
Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const CancelToken& token,
                                const ProgressReport& report, const Pacing& pacing = {});
