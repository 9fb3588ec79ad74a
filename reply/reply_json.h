// The service's reply read as JSON: one tokenizer over the UTF-8 body as it came, and the few
// values the program uses taken out of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Far deeper than any reply goes; deeper bodies are refused before the tokenizer, whose closing of
// a container walks the containers closed just before it.
inline constexpr int reply_nesting_limit = 64;

struct ReplyFields {
    bool whole = false;                     // exactly one JSON object, nested within the limit
    bool too_many_values = false;           // more than the limit: refused before any is stored
    std::optional<std::string> error_code;  // a number as written, or a string's value
    std::string error_msg;                  // UTF-8
    // The dst of each entry of trans_result, in order, UTF-8; empty unless it is an array of
    // objects that each have a string dst.
    std::vector<std::string> dsts;
};

// Only exactly one JSON object (white space around allowed), its strings UTF-8 without raw control
// characters, is read; for a repeated key the last one counts, as in JavaScript's JSON.parse.
// error_code and error_msg are taken at the top level only; dst only from the entries of
// trans_result. Escapes are decoded as decode_json_string does; a key must match exactly, and
// the values lose the zero bytes of \u0000.
// Values (objects, arrays, keys, strings, numbers, literals) past `value_limit` refuse the body
// before any is stored, so the memory a reply takes is bounded by what its text needs, never by
// what it claims. Strings are shown text: controls other than tab, CR and LF are left out.
ReplyFields read_reply(std::string_view body, std::size_t value_limit);
