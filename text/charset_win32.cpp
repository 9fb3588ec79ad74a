// Windows: code page 936 from the system's converters, through UTF-16, and the four-byte
// sequences of GB18030 from text/gb18030 (code page 54936 is not on every system), with the
// two-byte codes where the two differ from text/gb18030_swaps. Every call
// names code page 936, never the system's own code page (CP_ACP): that is 1252, 950 or 65001 on
// many a Chinese user's machine.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "text/charset.h"
#include "text/utf16_win32.h"
#include "text/gb18030.h"
#include "text/gb18030_swaps.h"
#include "text/unicode.h"

namespace {

constexpr UINT kCodePage = 936;

void append_code_page(std::string_view bytes, std::u16string& out) {
    if (bytes.empty()) return;
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(kCodePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return;
    const std::size_t used = out.size();
    out.resize(used + n);
    MultiByteToWideChar(kCodePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data() + used), n);
}

// The code page's bytes for each character of the Basic Multilingual Plane it maps as itself (no
// best fit), two bytes as lead * 256 + trail; 0 for the rest. Made once, by one conversion of all.
const std::uint16_t* code_page_table() {
    static const std::unique_ptr<std::uint16_t[]> table = [] {
        std::wstring all;
        for (wchar_t c = 1; c != 0; ++c)
            if (!is_surrogate(c)) all += c;
        const int units = static_cast<int>(all.size());
        std::string bytes(2 * all.size(), '\0');
        BOOL defaulted = FALSE;
        const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, all.data(), units, bytes.data(),
                                          static_cast<int>(bytes.size()), "?", &defaulted);
        bytes.resize(n > 0 ? n : 0);
        auto t = std::make_unique<std::uint16_t[]>(0x10000);
        // One character out for each one in: walk both together.
        std::size_t at = 0;
        for (wchar_t c : all) {
            if (at >= bytes.size()) break;
            const std::size_t size = character_size(bytes, at);
            const auto b0 = static_cast<unsigned char>(bytes[at]);
            if (b0 != '?' || c == L'?')
                t[c] = size == 1 ? b0 : std::uint16_t(b0 << 8 | static_cast<unsigned char>(bytes[at + 1]));
            at += size;
        }
        return t;
    }();
    return table.get();
}

// Character by character through the table: for text with characters the code page lacks.
std::string encode_each(std::u16string_view units) {
    const std::uint16_t* table = code_page_table();
    std::string out;
    out.reserve(units.size() * 2);
    for (std::size_t i = 0; i < units.size();) {
        const char32_t u = next_utf16(units, i);
        if (u >= 0x10000) {
            append_four_bytes(u, out);
        } else if (const std::uint16_t b = own_code(char16_t(u), table[u])) {
            if (b > 0xFF) out += char(b >> 8);
            out += char(b & 0xFF);
        } else if (!append_four_bytes(u, out)) {
            out += '?';  // a lone surrogate
        }
    }
    return out;
}

// Undecodable input reads as U+FFFD, which then stands for "?" as a lone surrogate does: in input
// that is not all UTF-8, a replacement character sent as such becomes "?" too.
std::u16string utf8_to_utf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // Valid throughout, as a reply almost always is: its size is known from the check itself.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int n = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
    if (n <= 0) n = MultiByteToWideChar(CP_UTF8, flags = 0, utf8.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::u16string units(n, u'\0');
    MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, reinterpret_cast<wchar_t*>(units.data()), n);
    if (flags == 0) std::replace(units.begin(), units.end(), u'\uFFFD', unpaired_surrogate);
    return units;
}

}  // namespace

std::u16string ansi_to_utf16(const Text& text) {
    const std::string_view s = text.view();
    std::u16string units;
    units.reserve(s.size());
    // Stretches of code page 936 go to the system in one call each; only four-byte sequences and
    // the two-byte codes it reads as private-use characters split them.
    std::size_t stretch = 0, at = 0;
    while (at < s.size()) {
        const std::size_t size = character_size(s, at);
        const char32_t own = size == 2 ? own_reading(s.substr(at, 2)) : 0;
        if (size == 4 || own) {
            append_code_page(s.substr(stretch, at - stretch), units);
            const char32_t c = own ? own : four_byte_character(s.substr(at, 4));
            if (c)
                append_utf16(c, units);
            else
                units += u'?';
            stretch = at + size;
        }
        at += size;
    }
    append_code_page(s.substr(stretch), units);
    return units;
}

Text utf16_to_ansi(std::u16string_view units) {
    units = units.substr(0, units.find(u'\0'));
    if (units.empty()) return {};
    auto* w = reinterpret_cast<const wchar_t*>(units.data());
    const int size = static_cast<int>(units.size());
    // Most text is all code page 936: one call, told to use no look-alike for what it lacks.
    BOOL defaulted = FALSE;
    const int m = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, w, size, nullptr, 0, "?", &defaulted);
    if (m <= 0) return {};
    if (defaulted || std::any_of(units.begin(), units.end(), system_misplaces)) return Text(encode_each(units));
    std::string out(m, '\0');
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, w, size, out.data(), m, "?", nullptr);
    return Text(std::move(out));
}

std::wstring utf8_to_wide(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int n = utf8.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string wide_to_utf8(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    const int n = wide.empty() ? 0 : WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

ByteBuffer ansi_to_utf8(const Text& text) {
    const std::u16string units = ansi_to_utf16(text);
    return ByteBuffer(wide_to_utf8(std::wstring_view(reinterpret_cast<const wchar_t*>(units.data()), units.size())));
}

Text utf8_to_ansi(const ByteBuffer& bytes) { return utf16_to_ansi(utf8_to_utf16(bytes.view())); }
