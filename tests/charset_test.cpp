#include <gtest/gtest.h>

#include <iostream>

#include "text/charset.h"
#include "text/gb18030.h"

namespace {

ByteBuffer raw(std::string_view s) { return ByteBuffer(std::string(s)); }
Text gbk(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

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

TEST(CharsetTest, EveryCharacterComesBackOrBecomesAQuestionMark) {
    // All of Unicode in one text: what code page 936 has and what has a four-byte sequence comes
    // back; the few others (private-use characters and those GB18030 gives two bytes that the
    // system's code page 936 gives another) become "?", never a different character.
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c < 0x10000) {
            all += char16_t(c);
        } else {
            all += char16_t(0xD800 + ((c - 0x10000) >> 10));
            all += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    const Text text = utf16_to_ansi(all);
    const std::u16string back = ansi_to_utf16(text);
    std::size_t i = 0, j = 0, lost = 0, wrong = 0;
    std::string unused;
    while (i < all.size() && j < back.size()) {
        if (all[i] == back[j]) {
            ++i, ++j;
        } else if (back[j] == u'?' && (all[i] < 0xD800 || all[i] > 0xDFFF) && !append_four_bytes(all[i], unused)) {
            ++lost, ++i, ++j;
        } else {
            if (++wrong <= 5) ADD_FAILURE() << "U+" << std::hex << int(all[i]) << " came back as U+" << int(back[j]);
            ++i, ++j;
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(i, all.size());
    EXPECT_EQ(j, back.size());
    std::cout << lost << " characters without a code became \"?\"\n";
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(text)), text);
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
