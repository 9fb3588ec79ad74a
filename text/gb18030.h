// GB18030's four-byte sequences, which carry every character code page 936 lacks: a lead byte
// 0x81-0xFE, a digit 0x30-0x39, a byte 0x81-0xFE and a digit again. Code page 936 itself comes
// from the system; this is the rest of GB18030, the same on every build.
#pragma once

#include <string>
#include <string_view>

// Whether the four bytes from `at` have the shape of a four-byte sequence.
bool is_four_byte_sequence(std::string_view s, std::size_t at);

// Appends the four bytes that stand for c and returns true; false, appending nothing, for a
// character below 0x80, a surrogate, one GB18030 writes in two bytes, or one beyond U+10FFFF.
bool append_four_bytes(char32_t c, std::string& out);

// The character a four-byte sequence (the first four bytes of `four`) stands for, or 0 for one
// that stands for none.
char32_t four_byte_character(std::string_view four);
