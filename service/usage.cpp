#include "service/usage.h"

#include "service/pieces.h"
#include "usage/usage_file.h"

bool counted_by_service(const Translation& answer) {
    if (answer.ok) return true;
    const Failure& f = answer.failure;
    switch (f.kind) {
    case FailureKind::service:
        switch (f.code) {
        // Refused before any translation: the account, the sign, the rate, long queries too close,
        // the address, the language, the service not opened, the identity not verified.
        case 52003: case 54001: case 54003: case 54005: case 58000: case 58001: case 58002: case 90107:
        // A parameter missing or too long: refused as the request stood.
        case 54000:
        // No free characters left and no balance: refused, so neither translated nor charged.
        case 54004:
        // The service's time-out and internal error: no translation came of it, and the program sends
        // the piece again, which would count it twice.
        case 52001: case 52002:
            return false;
        default: return true;  // a code not known here: a count too high only warns early
        }
    // The service's reply came, cut short or damaged on the way: the text was taken.
    case FailureKind::dropped:
    case FailureKind::too_large:
    case FailureKind::incomplete:
    case FailureKind::no_translation: return true;
    // Never sent, or no answer came back (nothing, a redirect or an HTTP error from the way there);
    // the program closing gives up on an answer too.
    default: return false;
    }
}

std::uint64_t characters_to_send(const Text& source) {
    std::uint64_t characters = 0;
    for (const Piece& piece : cut_into_pieces(source))
        if (!is_blank(piece.text)) characters += character_count(piece.text);
    return characters;
}

bool count_piece(const std::string& usage_file, std::string_view app_id, std::string_view piece,
                 const Translation& answer, std::int64_t sent_at_ms) {
    if (!counted_by_service(answer)) return true;
    const UsageMonth month = usage_month(sent_at_ms);
    const std::uint64_t characters = character_count(piece);
    return change_usage_file(usage_file, [&](std::string_view record) {
        return record_with_characters(record, month, app_id, characters);
    });
}

SendPiece counting_pieces(SendPiece send, std::string usage_file, Text app_id, WallClock now) {
    if (usage_file.empty()) return send;  // nowhere to count
    return [send = std::move(send), usage_file = std::move(usage_file), app_id = std::move(app_id),
            now = std::move(now)](const Text& piece) {
        const std::int64_t sent_at = now();
        Translation answer = send(piece);
        count_piece(usage_file, app_id.view(), piece.view(), answer, sent_at);
        return answer;
    };
}
