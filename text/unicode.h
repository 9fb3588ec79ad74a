// The two Unicode forms the program meets besides its own code page: UTF-16 (Windows, Qt, JSON's
// \u escapes) and UTF-8 (the wire). The one place that knows surrogates and which UTF-8 is valid.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline bool is_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// A unit that stands for no character, as a lone surrogate does: every conversion makes it "?".
inline constexpr char16_t unpaired_surrogate = 0xDC00;

// The character a high and a low surrogate stand for together.
inline char32_t join_surrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The character at units[i], a surrogate pair joined; i steps past it. A lone surrogate is
// returned as itself.
inline char32_t next_utf16(std::u16string_view units, std::size_t& i) {
    const char32_t u = units[i++];
    if (is_high_surrogate(u) && i < units.size() && is_low_surrogate(units[i])) return join_surrogates(u, units[i++]);
    return u;
}

// Appends c as one unit, or as a surrogate pair beyond the Basic Multilingual Plane.
inline void append_utf16(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        out += char16_t(0xD800 + ((c - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// One step through UTF-8: the character at `at` and its length, or, where no valid sequence
// starts, valid false and the length of the bad stretch (its longest start of a valid sequence,
// at least one byte). Overlong forms, surrogates and what passes U+10FFFF are not valid.
struct Utf8Step {
    char32_t c;
    std::size_t length;
    bool valid;
};
Utf8Step next_utf8(std::string_view s, std::size_t at);

// Writes c as UTF-8 at out (at most 4 bytes) and returns the end.
char* put_utf8(char* out, char32_t c);

// Appends c as UTF-8.
inline void append_utf8(char32_t c, std::string& out) {
    char bytes[4];
    out.append(bytes, put_utf8(bytes, c));
}
