// Linux: glibc iconv's GB18030, which is its CP936 for every character CP936 has but the euro
// sign: that stays the single byte 0x80 of code page 936. Where glibc and GB18030 differ,
// text/gb18030_swaps and text/gb18030 decide.
// UTF-8 decoding is our own so that bad input is replaced exactly as the Windows converter does.
#include "text/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/gb18030.h"
#include "text/gb18030_swaps.h"
#include "text/unicode.h"

namespace {

constexpr char32_t kEuro = 0x20AC;

// What iconv must not write itself goes in as a value past U+10FFFF, which it rejects: each comes
// back to the error handler (own_bytes), which writes what this file decides instead.
constexpr char32_t kLastCharacter = 0x10FFFF;
// The euro sign, which code page 936 keeps as the single byte 0x80.
constexpr char32_t kEuroMark = kLastCharacter + 1;
// Undecodable UTF-8, which becomes "?" as the Windows converter makes it.
constexpr char32_t kBadMark = kLastCharacter + 2;
// Or-ed onto a character glibc would write as bytes GB18030 reads as another: its own code is written.
constexpr char32_t kOwnMark = 0x200000;
static_assert(kOwnMark > kBadMark && (kOwnMark & kLastCharacter) == 0, "a marked character keeps its bits");

// The bytes for a value iconv rejected: the euro's byte, a character's own code, or "?" for
// undecodable input, a lone surrogate, or a character GB18030 has no code for.
std::string own_bytes(char32_t rejected) {
    if (rejected == kEuroMark) return "\x80";
    std::string own;
    if (!append_own_code(rejected & ~kOwnMark, own)) own = "?";
    return own;
}

// One descriptor per direction and thread, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in, calling on_error(offset of the bad input, the error) to learn how many
    // input bytes to skip and what to write instead. `expected` is the output's likely size; it
    // grows when that is too little.
    template <class OnError>
    std::string run(std::string_view in, OnError on_error, std::size_t expected) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(expected + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size(), used = 0;
        while (src_left > 0) {
            char* dst = out.data() + used;
            std::size_t dst_left = out.size() - used;
            std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            used = out.size() - dst_left;
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            auto [skip, replacement] = on_error(std::string_view(src, src_left), errno);
            if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            src += skip;
            src_left -= skip;
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

struct Replacement {
    std::size_t skip;
    std::string_view text;
};

// Appends one code point per character; each maximal bad subsequence gives one `bad`.
void decode_utf8(std::string_view s, std::u32string& out, char32_t bad) {
    // As many as the bytes that start one, no more: four bytes a character over a long text would
    // take the allocation past what the allocator keeps for reuse.
    out.reserve(static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; })));
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Step step = next_utf8(s, i);
        out += step.valid ? step.c : bad;
        i += step.length;
    }
}

// Code points to GB18030, up to the first U+0000. glibc converts from its own wide characters in
// one step; from UTF-16 it takes two, and after every unmappable character it converts the whole
// rest again, which makes text full of such characters quadratic.
Text wide_to_ansi(std::u32string chars) {
    chars.resize(std::min(chars.size(), chars.find(U'\0')));
    for (char32_t& c : chars) {
        if (c == kEuro)
            c = kEuroMark;
        else if (system_misplaces(c))
            c |= kOwnMark;
    }
    static_assert(sizeof(wchar_t) == sizeof(char32_t), "glibc's wide characters are UCS-4");
    thread_local Converter to_ansi("GB18030", "WCHAR_T");
    std::string_view in(reinterpret_cast<const char*>(chars.data()), chars.size() * sizeof(char32_t));
    std::string own;
    return Text(to_ansi.run(in, [&own](std::string_view rest, int) {
        char32_t c;
        std::memcpy(&c, rest.data(), sizeof c);
        own = own_bytes(c);
        return Replacement{sizeof c, own};
    }, chars.size() * 2));  // most characters take one or two bytes
}

}  // namespace

ByteBuffer ansi_to_utf8(const Text& text) {
    if (text_equal(text, Text())) return {};
    thread_local Converter to_utf8("UTF-8", "GB18030");
    std::string out, own;
    const auto convert = [&](std::string_view stretch) {
        std::string utf8 = to_utf8.run(stretch, [&own](std::string_view rest, int) {
            if (rest[0] == '\x80') return Replacement{1, "\xE2\x82\xAC"};  // the euro sign of code page 936
            own.clear();
            if (const char32_t c = four_byte_character(rest)) append_utf8(c, own);  // one glibc lacks
            // A four-byte sequence that stands for no character is one "?", as a byte that starts none is.
            if (own.empty()) own = "?";
            return Replacement{is_four_byte_sequence(rest, 0) ? 4u : 1u, own};
        }, stretch.size() * 3 / 2);  // a two-byte character takes three
        if (out.empty())
            out = std::move(utf8);
        else
            out += utf8;
    };
    split_at_swaps(text.view(), convert, [&out](char32_t c) { append_utf8(c, out); });
    return ByteBuffer(std::move(out));
}

std::u16string ansi_to_utf16(const Text& text) {
    ByteBuffer utf8 = ansi_to_utf8(text);
    std::u32string chars;
    decode_utf8(utf8.view(), chars, U'\uFFFD');
    std::u16string units;
    units.reserve(chars.size());
    for (char32_t c : chars) append_utf16(c, units);
    return units;
}

Text utf16_to_ansi(std::u16string_view units) {
    // A lone surrogate stays a surrogate code point, which the code page lacks: one "?".
    std::u32string chars;
    chars.reserve(units.size());
    for (std::size_t i = 0; i < units.size();) chars += next_utf16(units, i);
    return wide_to_ansi(std::move(chars));
}

Text utf8_to_ansi(const ByteBuffer& bytes) {
    std::u32string chars;
    decode_utf8(bytes.view(), chars, kBadMark);
    return wide_to_ansi(std::move(chars));
}
