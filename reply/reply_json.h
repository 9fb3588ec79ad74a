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
ReplyFields read_reply(std::string_view body);
