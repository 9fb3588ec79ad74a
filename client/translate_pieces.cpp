#include "client/translate_pieces.h"

#include <string>
#include <vector>

#include "client/pieces.h"
#include "text/events.h"

namespace {

// The rate limit (54003) is waited out this long before each new try; then it is given up.
constexpr std::int32_t rate_waits_ms[] = {1000, 2000, 4000};
// After a 54003, the pieces that follow go no closer together than this.
constexpr std::int32_t rate_spacing_ms = 1000;
// The service's own time-out and system error get one more try after this.
constexpr std::int32_t passing_fault_wait_ms = 1000;

Translation cancelled() { return translation_from_reply({{}, HttpOutcome::abandoned, 0}); }

bool passing_fault(const Text& code) { return code == Text("52001") || code == Text("52002"); }

class PieceSender {
public:
    PieceSender(const SendPiece& send, const ProgressReport& report, int of) : send_(send), report_(report), of_(of) {}

    // One piece, sent again as long as the service asks for patience and that patience lasts.
    Translation send(const Text& piece, int at) {
        if (rate_limited_ && !pause(at, false, rate_spacing_ms)) return cancelled();
        std::size_t rate_waits = 0;
        bool fault_retried = false;
        for (;;) {
            tell({at, of_, false});
            Translation t = send_(piece);
            if (t.ok || t.abandoned) return t;
            if (t.service_code == Text("54003")) {
                rate_limited_ = true;
                if (rate_waits == std::size(rate_waits_ms)) return t;
                if (!pause(at, true, rate_waits_ms[rate_waits++])) return cancelled();
            } else if (passing_fault(t.service_code) && !fault_retried) {
                fault_retried = true;
                if (!pause(at, false, passing_fault_wait_ms)) return cancelled();
            } else {
                return t;
            }
        }
    }

private:
    bool pause(int at, bool waiting, std::int32_t ms) {
        if (waiting) tell({at, of_, true});
        return pause_with_events(ms);
    }

    // A lone piece sent once says nothing: the caller's window stays as it always was.
    void tell(const Progress& p) {
        if (report_ && (of_ > 1 || p.waiting || told_)) {
            told_ = true;
            report_(p);
        }
    }

    const SendPiece& send_;
    const ProgressReport& report_;
    const int of_;
    bool rate_limited_ = false;
    bool told_ = false;
};

}  // namespace

Translation translate_in_pieces(const Text& source, const SendPiece& send_piece, const ProgressReport& report) {
    const std::vector<Piece> pieces = cut_into_pieces(source);
    const int of = static_cast<int>(pieces.size());
    if (of == 1) return PieceSender(send_piece, report, of).send(source, 1);

    PieceSender sender(send_piece, report, of);
    std::vector<Text> translations;
    translations.reserve(pieces.size());
    for (int at = 1; at <= of; ++at) {
        const std::string_view piece = pieces[at - 1].text;
        // A stretch of blank lines has nothing to translate; the service would refuse it as empty.
        if (is_blank(piece)) {
            translations.emplace_back();
            continue;
        }
        Translation t = sender.send(Text(piece), at);
        if (!t.ok) {
            t.reason = text_concat({t.reason, "（第 ", to_text(at), "/", to_text(of), " 段）"});
            return t;
        }
        translations.push_back(std::move(t.text));
    }
    return {.ok = true, .text = rejoin_pieces(pieces, translations)};
}
