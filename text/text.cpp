/*
 * Works on GB18030 Text and ByteBuffer at the byte level, stepping through characters with
 * character_size so that a search match or a case change never starts on a trail byte. Positions
 * are 1-based, and counts are clamped to the bytes actually available.
 */
#include "text/text.h"

#include <algorithm>

#include "text/gb18030.h"

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The parts one after another, in a string allocated once.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t total = 0;
    for (auto p : parts) total += p.size();
    std::string out;
    out.reserve(total);
    for (auto p : parts) out.append(p);
    return out;
}

int clamp_count(int n, std::size_t available) {
    // n 5 with 3 bytes available gives 3, and n -2 gives 0.
    return n <= 0 ? 0 : static_cast<int>(std::min<std::size_t>(std::size_t(n), available));
}

}  // namespace

std::size_t character_size(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    // ASCII, 0x80 and 0xFF are one byte each, and so is a lead byte that is the last byte of the
    // text.
    if (b <= 0x80 || b == 0xFF || at + 1 == s.size()) return 1;
    return is_four_byte_sequence(s, at) ? 4 : 2;
}

int text_length(const Text& text) { return static_cast<int>(text.size()); }

Text text_left(const Text& text, int n) { return text.view().substr(0, clamp_count(n, text.size())); }

Text text_mid(const Text& text, int start, int n) {
    // text_mid("abcdef", 3, 2) takes substr(2, 2), which is "cd"; a start past the end gives empty
    // text.
    if (start < 1 || std::size_t(start) > text.size() || n <= 0) return {};
    return text.view().substr(start - 1, clamp_count(n, text.size() - (start - 1)));
}

int text_find(const Text& text, const Text& needle, int start) {
    std::string_view s = text.view(), n = needle.view();
    std::size_t skip = start >= 1 ? std::size_t(start - 1) : 0;
    // A start beyond the text gives -1 even for an empty needle, and an empty needle otherwise
    // gives 1.
    if (skip >= s.size()) return -1;
    if (n.empty()) return 1;
    // Stepping by characters keeps a needle such as "A" from matching the trail byte 0x41 of a
    // two-byte character.
    for (std::size_t p = skip; s.size() - p >= n.size(); p += character_size(s, p))
        if (s.compare(p, n.size(), n) == 0) return static_cast<int>(p + 1);
    return -1;
}

int text_compare(const Text& a, const Text& b) {
    std::string_view x = a.view(), y = b.view();
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        std::size_t sx = character_size(x, i), sy = character_size(y, j);
        for (std::size_t k = 0; k < std::min(sx, sy); ++k) {
            unsigned char cx = x[i + k], cy = y[j + k];
            // Case is folded only when both sides are one-byte characters.
            if (k == 0 && sx == 1 && sy == 1) {
                cx = ascii_lower(char(cx));
                cy = ascii_lower(char(cy));
            }
            if (cx != cy) return cx < cy ? -1 : 1;
        }
        // When the shared bytes are equal, the shorter character sorts first.
        if (sx != sy) return sx < sy ? -1 : 1;
        i += sx;
        j += sy;
    }
    // When one side runs out, the longer text sorts after.
    return i < x.size() ? 1 : j < y.size() ? -1 : 0;
}

bool text_equal(const Text& a, const Text& b) { return a == b; }

Text text_concat(std::initializer_list<std::string_view> parts) { return Text(joined(parts)); }

Text text_lower(const Text& text) {
    std::string out(text.view());
    for (std::size_t i = 0; i < out.size(); i += character_size(out, i))
        out[i] = ascii_lower(out[i]);  // a trail byte is never visited
    return Text(std::move(out));
}

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view without_trailing_line_breaks(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

Text to_text(std::int32_t value) { return Text(std::to_string(value)); }

int bytes_length(const ByteBuffer& buffer) { return static_cast<int>(buffer.size()); }

ByteBuffer bytes_concat(std::initializer_list<std::string_view> parts) { return ByteBuffer(joined(parts)); }

// A count of zero or less gives an empty buffer.
ByteBuffer blank_bytes(int n) { return ByteBuffer(std::string(n > 0 ? n : 0, '\0')); }
