#include "service/translate_pieces.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "reply/lines.h"
#include "service/pieces.h"
#include "service/retry.h"
#include "system/clock.h"

namespace {

// Waits worth showing on the button: the service's own limits, not a passing fault retried.
bool rate_limited(const Failure& f) { return spacing_after(f) > 0; }

class PieceSender {
public:
    PieceSender(const SendPiece& send, const CancelToken& token, const ProgressReport& report, const Pacing& pacing,
                int of)
        : send_(send), token_(token), report_(report), pacing_(pacing), of_(of) {}

    // One piece, sent again as long as the service asks for patience and that patience lasts.
    Translation send(const Text& piece, int at) {
        if (const std::uint32_t wait = wait_before_next(); wait && !pause(wait)) return failed(FailureKind::cancelled);
        // Each of the service's answers has its own count of tries: long queries too close after
        // the rate limit start again from the first wait.
        std::map<int, int> failures;
        for (;;) {
            if (token_.cancelled()) return failed(FailureKind::cancelled);
            tell({at, of_, false});
            Translation t = send_one(piece);
            answered_ms_ = now();
            if (t.ok) return t;
            spacing_ms_ = std::max(spacing_ms_, spacing_after(t.failure));
            const auto delay = retry_delay(t.failure, ++failures[t.failure.code]);
            if (!delay) return t;
            if (rate_limited(t.failure)) tell({at, of_, true});
            if (!pause(*delay)) return failed(FailureKind::cancelled);
        }
    }

private:
    // Memory that runs short while a piece's reply is read ends the text at that piece, the pieces
    // before it kept, as any other failure does.
    Translation send_one(const Text& piece) const {
        try {
            return send_(piece);
        } catch (const std::bad_alloc&) {
            return failed(FailureKind::too_large);
        }
    }

    bool pause(std::uint32_t ms) const { return pacing_.pause ? pacing_.pause(ms) : token_.pause(ms); }
    std::uint32_t now() const { return pacing_.now ? pacing_.now() : static_cast<std::uint32_t>(uptime_ms()); }

    // Before a piece: the tier's interval since the last answer, or longer after the service's limits.
    std::uint32_t wait_before_next() const {
        std::uint32_t wait = spacing_ms_;
        if (answered_ms_ && pacing_.interval_ms) {
            const std::uint32_t since = now() - *answered_ms_;  // unsigned: across the clock's wrap too
            if (since < pacing_.interval_ms) wait = std::max(wait, pacing_.interval_ms - since);
        }
        return wait;
    }

    // A lone piece sent once says nothing: a short text's click shows no progress.
    void tell(const Progress& p) {
        if (report_ && (of_ > 1 || p.waiting || told_)) {
            told_ = true;
            report_(p);
        }
    }

    const SendPiece& send_;
    const CancelToken& token_;
    const ProgressReport& report_;
    const Pacing& pacing_;
    const int of_;
    std::uint32_t spacing_ms_ = 0;  // after the service's limits, the least time between pieces
    std::optional<std::uint32_t> answered_ms_;  // when the last answer came
    bool told_ = false;
};

}  // namespace

Pacing tier_pacing(Tier tier) {
    return {.limits = piece_limits(tier), .interval_ms = 1000 / tier_info(tier).requests_a_second};
}

Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const CancelToken& token,
                                const ProgressReport& report, const Pacing& pacing) {
    const std::vector<Piece> pieces = cut_into_pieces(source, pacing.limits);
    const int of = static_cast<int>(pieces.size());
    PieceSender sender(send_piece, token, report, pacing, of);
    if (of == 1) return sender.send(source, 1);

    std::vector<Text> translations;
    translations.reserve(pieces.size());
    for (int at = 1; at <= of; ++at) {
        const std::string_view piece = pieces[at - 1].text;
        // A stretch of blank lines has nothing to translate (the service would refuse it as empty);
        // its lines stay.
        if (is_blank(piece)) {
            translations.push_back(lines_onto_source(piece, {}));
            continue;
        }
        Translation t = sender.send(Text(piece), at);
        if (!t.ok) {
            t.failure.piece = at;
            t.failure.pieces = of;
            // What came back is kept: it was translated, and counted against the account.
            if (at > 1 && !t.cancelled()) {
                const std::vector<Piece> done(pieces.begin(), pieces.begin() + (at - 1));
                t.partial = Text(without_trailing_line_breaks(rejoin_pieces(done, translations).view()));
                t.partial_source_size = static_cast<std::size_t>(piece.data() - source.view().data());
            }
            return t;
        }
        translations.push_back(std::move(t.text));
    }
    return {.ok = true, .text = rejoin_pieces(pieces, translations)};
}
