/*
 * Decodes one UTF-8 sequence at a time under strict rules, and encodes a code point back to UTF-8.
 * next_utf8 sorts the lead byte by how many continuation bytes it needs. It narrows the allowed
 * range of the first continuation byte, then adds six bits per continuation byte. put_utf8 picks
 * the byte count from the size of the value.
 */
#include "text/unicode.h"

Utf8Step next_utf8(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) return {b, 1, true};
    const int need = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (need < 0) return {0, 1, false};
    // The second byte's range depends on the lead, which rules out overlongs, surrogates and what
    // passes U+10FFFF.
    const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    // The mask keeps the lead byte's payload bits: need 1 gives 0x1F, 2 gives 0x0F, 3 gives 0x07.
    char32_t c = b & (0x3F >> need);
    std::size_t j = at + 1;
    for (int k = 0; k < need; ++k, ++j) {
        if (j >= s.size()) break;
        const auto next = static_cast<unsigned char>(s[j]);
        if (next < (k == 0 ? low : 0x80) || next > (k == 0 ? high : 0xBF)) break;
        c = (c << 6) | (next & 0x3F);
    }
    const std::size_t length = j - at;
    // For E2 82 41, decoding stops at 41, so the result is invalid with length 2, and the next
    // step starts at 41.
    return length == std::size_t(need) + 1 ? Utf8Step{c, length, true} : Utf8Step{0, length, false};
}

char* put_utf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
