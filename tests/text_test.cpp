/*
 * Unit tests for the Text and ByteBuffer helpers and the random numbers, each fixing what a helper
 * gives on edge input: zero bytes, positions out of range, multi-byte characters and empty values.
 * Positions count from 1 and a failed search gives -1; a Text stops at a zero byte while a
 * ByteBuffer keeps it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "system/random.h"
#include "text/text.h"

namespace {

// Builds a Text from raw byte values for the multi-byte cases; a zero among them would end the
// text there.
Text bytes(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

TEST(TextTest, NeverHoldsAZeroByte) {
    EXPECT_EQ(Text(std::string_view("A\0B", 3)), Text("A"));
    EXPECT_EQ(Text(std::string("A\0B", 3)), Text("A"));
    EXPECT_EQ(text_concat({"a", std::string_view("\0x", 2), "b"}), Text("a"));
}

// A start of 0 gives nothing, and a length past the end is cut there, so text_mid("abc", 3, 5) is
// "c".
TEST(TextTest, SlicesClampAndCountFromOne) {
    struct Case {
        Text got, want;
    } cases[] = {
        {text_mid("abc", 0, 2), ""},
        {text_mid("abc", 3, 5), "c"},
        {text_mid("abc", 4, 1), ""},
        {text_mid("abc", 2, 0), ""},
        {text_mid("abc", 1, 2), "ab"},
        {text_left("abc", 5), "abc"},
        {text_left("abc", 0), ""},
        {text_left("abc", -3), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A match may begin only where a character begins, so a needle starting on a trail byte is not
// found. Start 0 counts as 1, and an empty needle is found at 1 for any start inside the text, but
// not in an empty text or past the end.
TEST(TextTest, FindStepsOverDoubleByteCharacters) {
    struct Case {
        Text text, needle;
        int start;
        int want;
    } cases[] = {
        {"abcabc", "c", 1, 3},
        {"abcabc", "c", 4, 6},
        {"abcabc", "c", 0, 3},
        {"abcabc", "c", 7, -1},
        {"abc", "", 1, 1},
        {"abc", "", 3, 1},
        {"", "", 1, -1},
        {"abc", "", 4, -1},
        {bytes({0xD6, 0xD0, 0x41}), bytes({0xD0, 0x41}), 1, -1},
        {bytes({0xD6, 0xD0, 0x41}), "A", 1, 3},
        {"xABCx", "abc", 1, -1},
        {"ab", "abc", 1, -1},
        {bytes({0x41, 0xB0}), bytes({0xB0}), 1, 2},  // a lone last lead byte is a character
        {bytes({0x80, 0x41}), "A", 1, 2},              // the euro sign stands alone
        // 한 is one character: its digits and its third byte start nothing.
        {bytes({0x83, 0x36, 0x84, 0x33, 0x33}), "3", 1, 5},
        {bytes({0x83, 0x36, 0x84, 0x33, 0x33}), bytes({0x84, 0x33}), 1, -1},
        {bytes({0x81, 0x30, 0x81}), "0", 1, -1},  // too short for four bytes: a pair, then a lone lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_find(c.text, c.needle, c.start), c.want)
            << c.text.str() << " / " << c.needle.str();
}

// Offsets here count from 0. A four-byte sequence counts as four only when all its bytes are there
// and fit; otherwise its first two bytes go as a pair.
TEST(TextTest, CharacterSizes) {
    struct Case {
        Text text;
        std::size_t at, want;
    } cases[] = {
        {"a", 0, 1},
        {bytes({0xC4, 0xE3}), 0, 2},
        {bytes({0xC4, 0x41}), 0, 2},  // a trail byte that looks like ASCII
        {bytes({0xC4}), 0, 1},        // a lead byte at the end
        {bytes({0x80, 0x41}), 0, 1},  // the euro sign
        {bytes({0xFF, 0x41}), 0, 1},
        {bytes({0x81, 0x30, 0x89, 0x38}), 0, 4},  // ß
        {bytes({0xFE, 0x39, 0xFE, 0x39}), 0, 4},
        {bytes({0x81, 0x30, 0x89}), 0, 2},        // cut short
        {bytes({0x81, 0x30, 0x7F, 0x30}), 0, 2},  // a third byte no sequence has
        {bytes({0x81, 0x30, 0x89, 0x41}), 0, 2},
        {bytes({0x41, 0x81, 0x30, 0x89, 0x38}), 1, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(character_size(c.text, c.at), c.want) << c.text.str();
}

// text_compare ignores ASCII case as text_lower does, and a longer text sorts after its own
// prefix.
TEST(TextTest, CaseMappingKnowsAsciiLettersOnly) {
    EXPECT_EQ(text_lower(bytes({'A', 0x81, 0x41, 'Z'})), bytes({'a', 0x81, 0x41, 'z'}));
    EXPECT_EQ(text_lower(""), Text());
    EXPECT_EQ(text_compare("ABC", "abc"), 0);
    EXPECT_LT(text_compare("abc", "abd"), 0);
    EXPECT_GT(text_compare("abcd", "ABC"), 0);
    EXPECT_NE(text_compare(bytes({0xC4, 'A'}), bytes({0xC4, 'a'})), 0);  // a trail byte keeps its case
}

TEST(TextTest, AbsentIsEmpty) {
    EXPECT_TRUE(text_equal(Text(), ""));
    EXPECT_TRUE(text_equal(Text(nullptr), ""));
    EXPECT_EQ(ByteBuffer(), blank_bytes(0));
    EXPECT_EQ(text_concat({"a", Text(), "b"}), Text("ab"));
    EXPECT_EQ(text_length(Text()), 0);
    EXPECT_EQ(bytes_length(ByteBuffer()), 0);
}

// blank_bytes gives that many zero bytes; a negative count gives an empty buffer.
TEST(TextTest, Conversions) {
    EXPECT_EQ(to_text(-5), Text("-5"));
    EXPECT_EQ(to_text(0), Text("0"));
    EXPECT_EQ(to_text(65535), Text("65535"));
    EXPECT_EQ(blank_bytes(-1), ByteBuffer());
    EXPECT_EQ(blank_bytes(4), ByteBuffer(std::string(4, '\0')));
}

// Unlike a Text, a ByteBuffer keeps a zero byte, as the last join shows.
TEST(BytesTest, Joins) {
    ByteBuffer abc(std::string("abc"));
    EXPECT_EQ(bytes_concat({abc, ByteBuffer(), abc}), ByteBuffer(std::string("abcabc")));
    EXPECT_EQ(bytes_concat({ByteBuffer(), ByteBuffer()}), ByteBuffer());
    EXPECT_EQ(bytes_concat({abc, std::string_view("\0", 1)}), ByteBuffer(std::string("abc\0", 4)));
}

// The bounds may come in either order, as random_int(10, 3) shows; for the range -3 to -9 the test
// expects 0.
TEST(NumbersTest, Random) {
    seed_random();
    EXPECT_EQ(random_int(5, 5), 5);
    EXPECT_EQ(random_int(-3, -9), 0);
    for (int i = 0; i < 1000; ++i) {
        int r = random_int(10, 3);
        ASSERT_TRUE(r >= 3 && r <= 10) << r;
    }
}

// Twenty reseeds in quick succession must give more than 15 distinct draws, so seeds taken back to
// back have to differ.
TEST(NumbersTest, SeedingTwiceInOneMillisecondGivesDifferentDraws) {
    std::set<int> draws;
    for (int i = 0; i < 20; ++i) {
        seed_random();
        draws.insert(random_int(32768, 65535));
    }
    EXPECT_GT(draws.size(), 15u);
}

}  // namespace
