// The value of a JSON string, from the bytes between its quotes. Nothing here runs what the
// service sends.
#pragma once

#include <string>
#include <string_view>

// UTF-8 in, UTF-8 out: the escapes decoded, \u surrogate pairs joined, a lone surrogate made
// U+FFFD. \u0000 gives a zero byte, as in JavaScript's JSON.parse. What is no escape (a backslash
// before another character, \u short of four digits) is kept as written.
std::string decode_json_string(std::string_view escaped);
