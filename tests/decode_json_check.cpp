// Reads lines "<JSON string body, UTF-8>\t<UTF-16 units of its JSON.parse value, 4 hex digits
// each>" and checks that decode_json_string gives the UTF-8 of those units, a lone surrogate made
// U+FFFD.
#include <cstdio>
#include <iostream>
#include <string>

#include "reply/decode.h"

namespace {

// Writes each byte as two upper-case hex digits and a space; the four-char buffer holds those
// three and the terminator, so 0xE4 becomes "E4 ".
std::string hex(std::string_view bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    return out;
}

// Encodes UTF-16 units as UTF-8, making any surrogate without its partner U+FFFD, to build the
// expected bytes.
std::string utf8_of(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate joins a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600, which takes the four-byte branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

int main() {
    int checked = 0, mismatches = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::u16string units;
        // Reads four hex digits per unit; a last group shorter than four is dropped.
        for (std::size_t i = tab + 1; i + 4 <= line.size(); i += 4)
            units += char16_t(std::stoul(line.substr(i, 4), nullptr, 16));
        const std::string got = decode_json_string(line.substr(0, tab));
        const std::string want = utf8_of(units);
        ++checked;
        // All mismatches are counted, but only the first 20 are printed.
        if (got != want && ++mismatches <= 20)
            std::cout << "mismatch: " << line.substr(0, tab) << "\n  got  " << hex(got) << "\n  want " << hex(want)
                      << "\n";
    }
    std::cout << checked << " strings checked, " << mismatches << " mismatches\n";
    // Empty or tab-less input also fails, because it checks nothing.
    return mismatches == 0 && checked > 0 ? 0 : 1;
}
