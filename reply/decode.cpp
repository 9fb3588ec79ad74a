#include "reply/decode.h"

#include <algorithm>

#include "text/unicode.h"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The four hexadecimal digits at s[at]: their value, or -1.
long hex4(std::string_view s, std::size_t at) {
    if (s.size() < at + 4) return -1;
    long value = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
        const int digit = hex_value(s[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::string decode_json_string(std::string_view s) {
    // Nothing decodes to more bytes than it was written with: \uXXXX gives at most 3, a pair of
    // them 4, any other escape 1.
    std::string decoded(s.size(), '\0');
    char* out = decoded.data();
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t backslash = std::min(s.find('\\', i), s.size());
        out = std::copy(s.begin() + i, s.begin() + backslash, out);
        if (backslash + 1 >= s.size()) {
            out = std::copy(s.begin() + backslash, s.end(), out);  // a backslash at the end, or none
            break;
        }
        const char e = s[backslash + 1];
        i = backslash + 2;
        switch (e) {
        case 'b': *out++ = '\b'; break;
        case 'f': *out++ = '\f'; break;
        case 'n': *out++ = '\n'; break;
        case 'r': *out++ = '\r'; break;
        case 't': *out++ = '\t'; break;
        case '"':
        case '\\':
        case '/': *out++ = e; break;
        case 'u': {
            long u = hex4(s, i);
            if (u < 0) {
                *out++ = '\\';
                *out++ = 'u';
                break;
            }
            i += 4;
            if (is_high_surrogate(u) && s.substr(i, 2) == "\\u") {
                if (const long low = hex4(s, i + 2); low >= 0 && is_low_surrogate(low)) {
                    u = join_surrogates(u, low);
                    i += 6;
                }
            }
            if (is_surrogate(u)) u = 0xFFFD;
            out = put_utf8(out, static_cast<char32_t>(u));
            break;
        }
        default:
            *out++ = '\\';
            *out++ = e;
        }
    }
    decoded.resize(out - decoded.data());
    return decoded;
}

namespace {

// How many bytes at `at` make a character the user is not to see; 0 for one to keep. UTF-8 read as
// bytes: C0 controls but tab, CR and LF; DEL; C1 (C2 80-9F); U+202A-202E (E2 80 AA-AE) and
// U+2066-2069 (E2 81 A6-A9). A continuation byte is never C2 or E2, so no character is split.
std::size_t hidden_at(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t k) { return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0u; };
    const unsigned char b = byte(0);
    if (b < 0x20) return b == '\t' || b == '\r' || b == '\n' ? 0 : 1;
    if (b == 0x7F) return 1;
    if (b == 0xC2) return byte(1) >= 0x80 && byte(1) <= 0x9F ? 2 : 0;
    if (b == 0xE2) {
        if (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) return 3;
        if (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) return 3;
    }
    return 0;
}

// U+2028 or U+2029 (E2 80 A8-A9) at `at`.
bool separator_at(std::string_view s, std::size_t at) {
    return s.substr(at, 2) == "\xE2\x80" && at + 2 < s.size() && (s[at + 2] == '\xA8' || s[at + 2] == '\xA9');
}

}  // namespace

std::string without_controls(std::string utf8) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        if (separator_at(utf8, at)) {  // three bytes become two: never past what is still to read
            utf8[kept++] = '\r';
            utf8[kept++] = '\n';
            at += 3;
        } else if (const std::size_t hidden = hidden_at(utf8, at)) {
            at += hidden;
        } else {
            utf8[kept++] = utf8[at++];
        }
    }
    utf8.resize(kept);
    return utf8;
}
