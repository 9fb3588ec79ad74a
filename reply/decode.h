// The value of a JSON string, from the bytes between its quotes. Nothing here runs what the
// service sends.
#pragma once

#include <string>
#include <string_view>

// UTF-8 in, UTF-8 out: the escapes decoded, \u surrogate pairs joined, a lone surrogate made
// U+FFFD. \u0000 gives a zero byte, as in JavaScript's JSON.parse. What is no escape (a backslash
// before another character, \u short of four digits) is kept as written.
std::string decode_json_string(std::string_view escaped);

// UTF-8 as the user may see and copy it: C0 and C1 controls other than tab, CR and LF (a zero byte,
// ESC, BEL, NEL, …), DEL, and the bidirectional embeddings, overrides and isolates (U+202A-202E,
// U+2066-2069), which can make a text read otherwise than it is, left out; the line and paragraph
// separators (U+2028, U+2029) made the line break they mean, CR LF, since neither box nor
// clipboard treats them as one. Invalid UTF-8 is kept as it is, for the code page conversion to
// replace.
std::string without_controls(std::string utf8);
