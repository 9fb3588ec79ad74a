// The reply path that the network feeds: the JSON check, the value search and the decoding.
#include "client/reply.h"

#include <charconv>

#include "client/decode.h"
#include "client/json_check.h"
#include "text/charset.h"

Translation failed(FailureKind kind, int code, Text detail) {
    return {.failure = {.kind = kind, .code = code, .detail = std::move(detail)}};
}

namespace {

std::size_t skip_space(std::string_view s, std::size_t p) {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || s[p] == '\n')) ++p;
    return p;
}

// The raw JSON value after each "key": from the position `from`, npos when there is none.
// A string value is returned without its quotes and still escaped; its end is the first
// double quote that no backslash escapes. Other values run to the next , } or ].
struct Value {
    std::string_view raw;
    std::size_t next = std::string_view::npos;
};

Value find_value(std::string_view json, std::string_view key, std::size_t from) {
    std::string quoted = "\"" + std::string(key) + "\"";
    for (std::size_t at = json.find(quoted, from); at != std::string_view::npos; at = json.find(quoted, at + 1)) {
        std::size_t p = skip_space(json, at + quoted.size());
        if (p >= json.size() || json[p] != ':') continue;
        p = skip_space(json, p + 1);
        if (p < json.size() && json[p] == '"') {
            std::size_t end = p + 1;
            // A two-byte character's trail byte can be 0x5C ("\"), so step by characters.
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' || static_cast<unsigned char>(json[end]) >= 0x80 ? 2 : 1;
            if (end >= json.size()) return {};  // cut short: not a value we can trust
            return {json.substr(p + 1, end - p - 1), end + 1};
        }
        std::size_t end = json.find_first_of(",}]", p);
        if (end == std::string_view::npos) end = json.size();
        std::string_view raw = json.substr(p, end - p);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\r' || raw.back() == '\n')) raw.remove_suffix(1);
        return {raw, end};
    }
    return {};
}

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

Translation translation_from_reply(const HttpReply& reply) {
    if (reply.outcome == HttpOutcome::missing_library)
        return failed(FailureKind::missing_library, 0, http_library_name);
    if (reply.outcome != HttpOutcome::completed) return failed(transport_failure(reply.outcome));
    // Never followed: most often a network that shows its login page first, or a service moved.
    if (reply.status >= 300 && reply.status < 400) return failed(FailureKind::redirected, reply.status);

    // The reply is JSON in UTF-8; nothing in it is %-encoded. Only a whole one is read: a reply
    // cut short must not pass for a shorter translation.
    const bool whole = is_whole_json_object(reply.body.view());
    // The service escapes all that is not ASCII, and ASCII needs no conversion.
    Text json = !whole ? Text() : is_ascii(reply.body.view()) ? reply.body : utf8_to_ansi(to_bytes(reply.body));
    std::string_view s = json.view();

    if (Value code = find_value(s, "error_code", 0); !code.raw.empty() && code.raw != "52000")
        return failed(FailureKind::service, to_code(code.raw),
                      unescape_unicode(Text(find_value(s, "error_msg", 0).raw)));
    if (reply.status != 200) return failed(FailureKind::http_status, reply.status);
    if (!whole) return failed(FailureKind::incomplete);

    // One dst a line of the source, in order.
    std::string joined;
    bool found = false;
    for (Value dst = find_value(s, "dst", 0); dst.next != std::string_view::npos;
         dst = find_value(s, "dst", dst.next)) {
        if (found) joined += "\r\n";
        joined += unescape_unicode(Text(dst.raw)).view();
        found = true;
    }
    if (!found) return failed(FailureKind::no_translation);
    return {.ok = true, .text = Text(std::move(joined))};
}
