// GB18030, the one encoding of the program's text (code page 936 for every character 936 has,
// four bytes for every other), to and from UTF-8 (the wire, Qt) and UTF-16 (Windows): every
// conversion of that text goes through here.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

// UTF-8 bytes of the text, no terminator; a byte sequence that stands for no character becomes "?".
ByteBuffer ansi_to_utf8(const Text& text);

// The text the UTF-8 bytes encode, ending before the first zero byte; undecodable input becomes "?".
Text utf8_to_ansi(const ByteBuffer& bytes);

// The text as UTF-16 units.
std::u16string ansi_to_utf16(const Text& text);

// UTF-16 units to GB18030, ending before the first zero unit; a lone surrogate becomes "?".
Text utf16_to_ansi(std::u16string_view units);
