// The reply path that the network feeds: the JSON read, the outcome, the lines put back.
#include "client/reply.h"

#include <charconv>

#include "client/lines.h"
#include "client/reply_json.h"
#include "text/charset.h"

Translation failed(FailureKind kind, int code, Text detail) {
    return {.failure = {.kind = kind, .code = code, .detail = std::move(detail)}};
}

namespace {

FailureKind transport_failure(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::cannot_connect: return FailureKind::cannot_connect;
    case HttpOutcome::timed_out: return FailureKind::timed_out;
    case HttpOutcome::dropped: return FailureKind::dropped;
    case HttpOutcome::too_large: return FailureKind::too_large;
    case HttpOutcome::cancelled: return FailureKind::cancelled;
    case HttpOutcome::missing_library: return FailureKind::missing_library;
    case HttpOutcome::certificate: return FailureKind::certificate;
    case HttpOutcome::tls_unsupported: return FailureKind::tls_unsupported;
    case HttpOutcome::proxy: return FailureKind::proxy;
    case HttpOutcome::completed: break;
    }
    return FailureKind::cannot_connect;
}

int to_code(std::string_view digits) {
    int code = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), code);
    return code;
}

}  // namespace

Translation translation_from_reply(const HttpReply& reply, std::string_view source) {
    if (reply.outcome == HttpOutcome::missing_library)
        return failed(FailureKind::missing_library, 0, http_library_name);
    if (reply.outcome != HttpOutcome::completed) return failed(transport_failure(reply.outcome));
    // Never followed: most often a network that shows its login page first, or a service moved.
    if (reply.status >= 300 && reply.status < 400) return failed(FailureKind::redirected, reply.status);

    // JSON in UTF-8, read as it came; nothing in it is %-encoded. Only a whole one is read: a reply
    // cut short must not pass for a shorter translation.
    const ReplyFields fields = read_reply(reply.body.view());
    if (fields.error_code && *fields.error_code != "52000")
        return failed(FailureKind::service, to_code(*fields.error_code), utf8_to_ansi(ByteBuffer(fields.error_msg)));
    if (reply.status != 200) return failed(FailureKind::http_status, reply.status);
    if (fields.shape != ReplyFields::Shape::object) return failed(FailureKind::incomplete);
    if (fields.entries.empty()) return failed(FailureKind::no_translation);

    std::vector<Text> lines;
    lines.reserve(fields.entries.size());
    for (const ReplyEntry& e : fields.entries) lines.push_back(utf8_to_ansi(ByteBuffer(e.dst)));
    return {.ok = true, .text = lines_onto_source(source, lines)};
}
