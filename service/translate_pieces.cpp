#include "service/translate_pieces.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "reply/lines.h"
#include "service/pieces.h"
#include "service/retry.h"

namespace {

// Waits worth showing on the button: the service's own limits, not a passing fault retried.
bool rate_limited(const Failure& f) { return spacing_after(f) > 0; }

class PieceSender {
public:
    PieceSender(const SendPiece& send, const CancelToken& token, const ProgressReport& report, const Pause& pause,
                int of)
        : send_(send), token_(token), report_(report), pause_(pause), of_(of) {}

    // One piece, sent again as long as the service asks for patience and that patience lasts.
    Translation send(const Text& piece, int at) {
        if (spacing_ms_ && !pause(spacing_ms_)) return failed(FailureKind::cancelled);
        // Each of the service's answers has its own count of tries: a 54005 after a 54003 is a first.
        std::map<int, int> failures;
        for (;;) {
            if (token_.cancelled()) return failed(FailureKind::cancelled);
            tell({at, of_, false});
            Translation t = send_one(piece);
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

    bool pause(std::uint32_t ms) const { return pause_ ? pause_(ms) : token_.pause(ms); }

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
    const Pause& pause_;
    const int of_;
    std::uint32_t spacing_ms_ = 0;  // after the service's limits, the least time between pieces
    bool told_ = false;
};

}  // namespace

Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const CancelToken& token,
                                const ProgressReport& report, const Pause& pause) {
    const std::vector<Piece> pieces = cut_into_pieces(source);
    const int of = static_cast<int>(pieces.size());
    PieceSender sender(send_piece, token, report, pause, of);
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
