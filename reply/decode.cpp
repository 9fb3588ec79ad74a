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

bool hidden(char32_t c) {
    if (c < 0x20) return c != '\t' && c != '\r' && c != '\n';
    return (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string without_controls(std::string utf8) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = next_utf8(utf8, at);
        if (!step.valid || !hidden(step.c)) {
            std::copy(utf8.begin() + at, utf8.begin() + at + step.length, utf8.begin() + kept);  // kept <= at
            kept += step.length;
        }
        at += step.length;
    }
    utf8.resize(kept);
    return utf8;
}
