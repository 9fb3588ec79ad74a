// The reply path that the network feeds: the JSON read, the outcome, the lines put back.
#include "reply/reply.h"

#include <algorithm>
#include <charconv>

#include "reply/lines.h"
#include "reply/reply_json.h"
#include "text/charset.h"

Translation failed(FailureKind kind, int code, Text detail) {
    return {.failure = {.kind = kind, .code = code, .detail = std::move(detail)}};
}

namespace {

int to_code(std::string_view digits) {
    int code = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), code);
    return code;
}

// 52000 is the service's own "success"; a reply with trans_result may also carry 0 or "0".
bool success_code(std::string_view code) {
    int value = -1;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    return error == std::errc() && end == code.data() + code.size() && (value == 0 || value == 52000);
}

// What a reply to `source` may hold: an entry of a few values for each of its lines, and a few
// values around them, many times over. Only a hostile body holds more.
std::size_t value_limit(std::string_view source) {
    return 64 + 16 * (1 + static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')));
}

}  // namespace

Translation translation_from_reply(const HttpReply& reply, std::string_view source) {
    if (reply.failure)
        return failed(*reply.failure, 0, reply.failure == FailureKind::missing_library ? Text(http_library_name) : Text());
    // Never followed: most often a network that shows its login page first, or a service moved.
    if (reply.status >= 300 && reply.status < 400) return failed(FailureKind::redirected, reply.status);

    // JSON in UTF-8, read as it came; nothing in it is %-encoded. Only a whole one is read: a reply
    // cut short must not pass for a shorter translation.
    ReplyFields fields = read_reply(reply.body.view(), value_limit(source));
    if (fields.too_many_values) return failed(FailureKind::too_large);
    if (fields.error_code && !success_code(*fields.error_code))
        return failed(FailureKind::service, to_code(*fields.error_code), utf8_to_ansi(ByteBuffer(fields.error_msg)));
    if (reply.status != 200) return failed(FailureKind::http_status, reply.status);
    if (!fields.whole) return failed(FailureKind::incomplete);
    if (fields.dsts.empty()) return failed(FailureKind::no_translation);

    std::vector<Text> lines;
    lines.reserve(fields.dsts.size());
    for (std::string& dst : fields.dsts) lines.push_back(utf8_to_ansi(ByteBuffer(std::move(dst))));
    return {.ok = true, .text = lines_onto_source(source, lines)};
}
