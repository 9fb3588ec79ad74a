// Fuzz target for the whole reply path the network feeds: any body, any status. The JSON read is
// checked against another parser (nlohmann's, in this build only): the same bodies are one whole
// object, and the same values come out of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "reply/decode.h"
#include "reply/reply.h"
#include "reply/reply_json.h"
#include "advice/failure_text.h"

namespace {

using json = nlohmann::json;

void check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::size_t any_size = SIZE_MAX;

// The reader keeps a string's value as shown text.
std::string shown(std::string s) { return without_controls(std::move(s)); }

std::string string_or_empty(const json& object, const char* key) {
    const auto at = object.find(key);
    return at != object.end() && at->is_string() ? shown(at->get<std::string>()) : std::string();
}

// The other parser's reading, under the reader's rules; nothing to compare with when it refuses
// a lone surrogate (the reader takes it as U+FFFD) or a number past a double's range (the reader
// never reads a number's value but error_code's, as written).
void check_against_other_parser(std::string_view body) {
    const ReplyFields got = read_reply(body, any_size);
    // The other parser ends its input at a zero byte; to the reader the byte is no JSON anywhere.
    if (body.find('\0') != std::string_view::npos) {
        check(!got.whole);
        return;
    }
    int deepest = 0;
    json j;
    try {
        j = json::parse(body, [&](int depth, json::parse_event_t event, json&) {
            if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
                deepest = std::max(deepest, depth + 1);
            return true;
        });
    } catch (const json::parse_error& e) {
        if (std::string_view(e.what()).find("surrogate") == std::string_view::npos)
            check(!got.whole);
        return;
    } catch (const json::out_of_range&) {
        return;
    }
    // It takes a leading byte-order mark, which no reply has.
    if (!j.is_object() || body.starts_with("\xEF\xBB\xBF")) {
        check(!got.whole);
        return;
    }
    if (deepest > reply_nesting_limit) {
        check(!got.whole);
        return;
    }
    check(got.whole);

    const auto code = j.find("error_code");
    const bool has_code = code != j.end() && (code->is_string() || code->is_number());
    check(got.error_code.has_value() == has_code);
    if (has_code && code->is_string()) check(*got.error_code == shown(code->get<std::string>()));
    check(got.error_msg == string_or_empty(j, "error_msg"));

    std::vector<std::string> want;
    const auto results = j.find("trans_result");
    if (results != j.end() && results->is_array()) {
        for (const json& entry : *results) {
            if (!entry.is_object() || !entry.contains("dst") || !entry["dst"].is_string()) {
                want.clear();
                break;
            }
            want.push_back(string_or_empty(entry, "dst"));
        }
    }
    check(got.dsts == want);
}

}  // namespace

// The exchange is not linked in; its library is named only in a failure text.
const char http_library_name[] = "libcurl.so.4";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the status, so that 200, 3xx, 4xx and 5xx all come by.
    const int statuses[] = {200, 200, 200, 302, 404, 500};
    const int status = size ? statuses[data[0] % 6] : 200;
    const std::string_view body(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    check_against_other_parser(body);

    const HttpReply reply{ByteBuffer(std::string(body)), std::nullopt, status};
    // The source is the body's own lines: any count of blank and non-blank lines against any entries.
    const Translation t = translation_from_reply(reply, body);
    if (t.ok) {
        // Only a whole JSON object, answered 200, is ever a translation.
        check(status == 200 && read_reply(reply.body.view(), any_size).whole);
        check(t.failure.kind == FailureKind::cannot_connect);  // untouched
    } else {
        check(t.text.empty());
        check(!failure_text(t.failure).empty());
    }
    return 0;
}
