#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "text/charset.h"
#include "text/gb18030.h"
#include "text/gb18030_swaps.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

ByteBuffer raw(std::string_view s) { return ByteBuffer(std::string(s)); }
Text gbk(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

std::u16string utf16(char32_t c) {
    if (c < 0x10000) return std::u16string(1, char16_t(c));
    return {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

// Every Unicode scalar value but U+0000, in order.
std::u16string every_scalar_value() {
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) all += utf16(c);
    return all;
}

// The character the system's own converter reads two bytes as (0 for none).
#ifdef _WIN32
char32_t converter_reading(std::string_view two) {
    wchar_t w[2];
    const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, two.data(), 2, w, 2);
    return n == 1 ? char32_t(w[0]) : 0;
}
constexpr std::size_t kConverterDiffers = 100;  // private-use characters where GB18030 has standard ones
#else
char32_t converter_reading(std::string_view two) {
    static const iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    char32_t c = 0;
    char* in = const_cast<char*>(two.data());
    char* out = reinterpret_cast<char*>(&c);
    std::size_t in_left = two.size(), out_left = sizeof c;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd, &in, &in_left, &out, &out_left) == 0 && !in_left && !out_left ? c : 0;
}
constexpr std::size_t kConverterDiffers = 6;  // characters beyond the plane where GB18030 keeps private-use ones
#endif

TEST(CharsetTest, AnsiToUtf8) {
    struct Case {
        Text in;
        std::string_view want;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {gbk({0xC4, 0xE3, 0xBA, 0xC3}), "\xE4\xBD\xA0\xE5\xA5\xBD"},  // 你好
        {gbk({0x80}), "\xE2\x82\xAC"},                                // the euro sign of code page 936
        {gbk({0xA1, 0xAF}), "\xE2\x80\x99"},                          // ’
        {"a\r\nb", "a\r\nb"},
        {gbk({0x81, 0x30, 0x89, 0x38}), "\xC3\x9F"},          // ß, the first of four-byte sequences' many
        {gbk({0x83, 0x36, 0x84, 0x33}), "\xED\x95\x9C"},      // 한
        {gbk({0x94, 0x39, 0xFC, 0x36}), "\xF0\x9F\x98\x80"},  // 😀, above the Basic Multilingual Plane
        {gbk({0xE3, 0x32, 0x9A, 0x35}), "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last
        {gbk({'a', 0x84, 0x31, 0xA5, 0x30, 'b'}), "a?b"},     // past the plane's last four-byte character
        {gbk({0xE3, 0x32, 0x9A, 0x36}), "?"},                 // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(ansi_to_utf8(c.in), raw(c.want)) << c.in.str();
}

TEST(CharsetTest, Utf8ToAnsi) {
    struct Case {
        std::string_view in;
        Text want;
    } cases[] = {
        {"", ""},
        {"\xE4\xBD\xA0\xE5\xA5\xBD",
         gbk({0xC4, 0xE3, 0xBA, 0xC3})},  // last byte 0xBD: nothing appended, nothing trailing
        {"{\"dst\":\"x\"}", "{\"dst\":\"x\"}"},
        {"ab\x7F", "ab\x7F"},
        {std::string_view("A\0B", 3), "A"},
        {"\xF0\x9F\x98\x80!", gbk({0x94, 0x39, 0xFC, 0x36, '!'})},  // a character outside the code page
        {"\xC3\xA4", gbk({0x81, 0x30, 0x8A, 0x31})},               // ä
        {"\xC2\x80", gbk({0x81, 0x30, 0x81, 0x30})},               // U+0080, the first four-byte character
        {"\xEF\xBF\xBD", gbk({0x84, 0x31, 0xA4, 0x37})},          // a replacement character sent as such
        {"\xE2\x82\xAC", gbk({0x80})},
        {"ab\xC3", "ab?"},  // a cut sequence at the end
        {"a\xFF"
         "b",
         "a?b"},                          // a byte that starts nothing
        {"\xC3\xA9", gbk({0xA8, 0xA6})},  // é
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_to_ansi(raw(c.in)), c.want) << c.in;
}

TEST(CharsetTest, Utf16ToAnsiReplacesEachLoneSurrogate) {
    EXPECT_EQ(utf16_to_ansi(u"\u4F60\u597D"), gbk({0xC4, 0xE3, 0xBA, 0xC3}));
    EXPECT_EQ(utf16_to_ansi(u"a\U0001F600b"), gbk({'a', 0x94, 0x39, 0xFC, 0x36, 'b'}));
    EXPECT_EQ(utf16_to_ansi(u"\u00C0"), gbk({0x81, 0x30, 0x86, 0x38}));  // À, not the look-alike à
    EXPECT_EQ(utf16_to_ansi(std::u16string(1, char16_t(0xDE00)) + u"\u00DF"), gbk({'?', 0x81, 0x30, 0x89, 0x38}));
    EXPECT_EQ(utf16_to_ansi(std::u16string_view(u"a\0b", 3)), Text("a"));
    EXPECT_EQ(utf16_to_ansi(std::u16string(1, char16_t(0xD800)) + u"x"), Text("?x"));
    EXPECT_EQ(utf16_to_ansi(u""), Text());
}

TEST(CharsetTest, AnsiToUtf16) {
    EXPECT_EQ(ansi_to_utf16(gbk({0xC4, 0xE3, 'a', 0xBA, 0xC3})), u"\u4F60a\u597D");
    EXPECT_EQ(ansi_to_utf16(gbk({0xC4, 0xE3, 0x94, 0x39, 0xFC, 0x36, 0x80})), u"\u4F60\U0001F600\u20AC");
    EXPECT_EQ(ansi_to_utf16(""), u"");
}

TEST(CharsetTest, PastedEuropeanKoreanAndEmojiSurvive) {
    const std::string_view utf8 = "Stra\xC3\x9F" "e caf\xC3\xA9 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xF0\x9F\x98\x80 \xE2\x82\xAC";
    const std::u16string utf16 = u"Stra\u00DFe caf\u00E9 \uD55C\uAD6D\uC5B4 \U0001F600 \u20AC";
    const Text text = utf8_to_ansi(raw(utf8));
    EXPECT_EQ(text, gbk({'S', 't', 'r', 'a', 0x81, 0x30, 0x89, 0x38, 'e', ' ', 'c', 'a', 'f', 0xA8, 0xA6, ' ',
                         0x83, 0x36, 0x84, 0x33, 0x82, 0x37, 0xF4, 0x30, 0x83, 0x32, 0xEB, 0x35, ' ',
                         0x94, 0x39, 0xFC, 0x36, ' ', 0x80}));
    EXPECT_EQ(ansi_to_utf8(text), raw(utf8));
    EXPECT_EQ(ansi_to_utf16(text), utf16);
    EXPECT_EQ(utf16_to_ansi(utf16), text);
}

TEST(CharsetTest, ManyFourByteCharactersAndLoneSurrogatesStayCheap) {
    // 96 Ki characters the code page lacks, a third outside the BMP, a third lone surrogates:
    // linear, not quadratic.
    std::u16string units;
    for (int i = 0; i < 32768; ++i) units += u"\uAC00\U0001F600" + std::u16string(1, char16_t(0xDC00));
    Text text = utf16_to_ansi(units);
    EXPECT_EQ(text_length(text), 9 * 32768);
    EXPECT_EQ(text_left(text, 9), gbk({0x82, 0x37, 0xCF, 0x35, 0x94, 0x39, 0xFC, 0x36, '?'}));
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(text)), text);
}

TEST(CharsetTest, EveryCharacterComesBack) {
    // All of Unicode in one text: every scalar value has a code, so none becomes "?".
    const std::u16string all = every_scalar_value();
    const Text text = utf16_to_ansi(all);
    // The byte "?" is U+003F's alone: no two- or four-byte code holds it.
    EXPECT_EQ(std::count(text.view().begin(), text.view().end(), '?'), 1);
    const std::u16string back = ansi_to_utf16(text);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < std::min(all.size(), back.size()); ++i)
        if (all[i] != back[i] && ++wrong <= 5)
            ADD_FAILURE() << "at " << i << ": U+" << std::hex << int(all[i]) << " came back as U+" << int(back[i]);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(back.size(), all.size());
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(text)), text);
}

TEST(CharsetTest, SwappedCodesAndTheirPrivateUseCharacters) {
    // The same bytes on both builds, both ways: the standard character in GB18030's two bytes, the
    // private-use character code page 936 read there in its four-byte sequence.
    struct Case {
        char32_t c;
        std::string_view utf8;
        Text bytes;
    } cases[] = {
        {0x2E81, "\xE2\xBA\x81", gbk({0xFE, 0x50})},  // ⺁, a CJK radical
        {0x1E3F, "\xE1\xB8\xBF", gbk({0xA8, 0xBC})},  // ḿ
        {0x01F9, "\xC7\xB9", gbk({0xA8, 0xBF})},      // ǹ
        {0xFE10, "\xEF\xB8\x90", gbk({0xA6, 0xD9})},  // a vertical comma
        {0x9FB4, "\xE9\xBE\xB4", gbk({0xFE, 0x59})},
        {0xE815, "\xEE\xA0\x95", gbk({0x83, 0x36, 0xC9, 0x34})},  // code page 936's FE 50
        {0xE7C7, "\xEE\x9F\x87", gbk({0x81, 0x35, 0xF4, 0x37})},  // its A8 BC
        {0xE76C, "\xEE\x9D\xAC", gbk({0x83, 0x36, 0xC7, 0x39})},  // its A2 E3
        {0xE78D, "\xEE\x9E\x8D", gbk({0x84, 0x31, 0x82, 0x36})},  // its A6 D9: what was U+FE10's
        {0xE81E, "\xEE\xA0\x9E", gbk({0x82, 0x35, 0x90, 0x37})},  // its FE 59: what was U+9FB4's
        // Code page 936's private-use character stays in FE 51; the ideograph beyond the plane that
        // glibc reads there takes its four bytes.
        {0xE816, "\xEE\xA0\x96", gbk({0xFE, 0x51})},
        {0x20087, "\xF0\xA0\x82\x87", gbk({0x95, 0x32, 0x90, 0x31})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16_to_ansi(utf16(c.c)), c.bytes) << std::hex << int(c.c);
        EXPECT_EQ(utf8_to_ansi(raw(c.utf8)), c.bytes) << std::hex << int(c.c);
        EXPECT_EQ(ansi_to_utf16(c.bytes), utf16(c.c)) << std::hex << int(c.c);
        EXPECT_EQ(ansi_to_utf8(c.bytes), raw(c.utf8)) << std::hex << int(c.c);
    }
    // GB18030's euro sign reads as one; written, it is code page 936's 0x80.
    EXPECT_EQ(ansi_to_utf16(gbk({0xA2, 0xE3})), u"\u20AC");
    // Among other text, in text otherwise all code page 936, beside four-byte sequences.
    const Text mixed = gbk({0xC4, 0xE3, 0xFE, 0x50, 'a', 0xFE, 0x51, 0x84, 0x31, 0x82, 0x36, 0xA8, 0xBC, 0xBA, 0xC3});
    const std::u16string units = u"\u4F60\u2E81a\uE816\uE78D\u1E3F\u597D";
    EXPECT_EQ(ansi_to_utf16(mixed), units);
    EXPECT_EQ(utf16_to_ansi(units), mixed);
    EXPECT_EQ(utf16_to_ansi(u"\u4F60\uE815"), gbk({0xC4, 0xE3, 0x83, 0x36, 0xC9, 0x34}));
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(mixed)), mixed);
}

TEST(CharsetTest, EveryTwoByteCodeReadsAsTheSystemDoesButTheSwaps) {
    // The swap table against this build's converter: each code it lists reads there as the table
    // says, and every other code as the system reads it.
    const std::span<const TwoByteSwap> swaps = kTwoByteSwaps;
    std::size_t differs = 0, wrong = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char two[] = {char(lead), char(trail)};
            const Text text(std::string(two, 2));
            const auto code = std::uint16_t(lead << 8 | trail);
            const auto swap = std::find_if(swaps.begin(), swaps.end(), [&](auto& s) { return s.code == code; });
            const char32_t system = converter_reading(std::string_view(two, 2));
            char32_t want = system;
            if (swap != swaps.end()) {
                if (system_reading(*swap) != system && ++wrong <= 5)
                    ADD_FAILURE() << std::hex << code << " reads as U+" << int(system) << " here, not as listed";
                want = gb18030_reading(*swap);
                differs += want != system;
            }
            const std::u16string back = ansi_to_utf16(text);
            // Written again, each is the same two bytes; but the euro sign, which is 0x80.
            const Text again = utf16_to_ansi(back);
            if ((back != utf16(want) || again != (want == 0x20AC ? Text("\x80") : text)) && ++wrong <= 5)
                ADD_FAILURE() << std::hex << code << " reads as U+" << (back.empty() ? 0 : int(back[0]))
                              << ", wanted U+" << int(want);
        }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(swaps.size(), 106u);
    EXPECT_EQ(differs, kConverterDiffers);
}

TEST(CharsetTest, BothBuildsWriteAndReadTheSameBytes) {
    // One digest of every scalar value written and every two-byte code read, the same on both
    // builds. U+F8F5 is left out: Windows writes it as code page 936's single byte 0xFF (which
    // Linux reads as "?"), Linux as GB18030's four bytes.
    std::u16string all = every_scalar_value();
    all.erase(std::find(all.begin(), all.end(), u'\uF8F5'));
    std::string codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) codes += {char(lead), char(trail), '\n'};
    const Text written = utf16_to_ansi(all);
    const ByteBuffer read = ansi_to_utf8(Text(codes));
    std::uint64_t digest = 0xCBF29CE484222325;  // FNV-1a
    for (const std::string_view bytes : {written.view(), read.view()})
        for (const unsigned char b : bytes) digest = (digest ^ b) * 0x100000001B3;
    EXPECT_EQ(digest, 0x3CD5D5C93B4B0944u) << std::hex << digest;
}

TEST(CharsetTest, RoundTripsEveryTwoByteCharacter) {
    // Every character of the code page's main block survives the trip through UTF-8.
    std::string all;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (!(lead == 0xD7 && trail >= 0xFA)) all += {char(lead), char(trail)};
    Text text(all);
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(text)), text);
}

}  // namespace
