// The value of a JSON string: escapes decoded to UTF-8, and what is no escape kept as written.
#include <gtest/gtest.h>

#include <string>

#include "reply/decode.h"

namespace {

// Copies a u8 literal's bytes into a std::string, so that expected values compare directly with
// decode_json_string's result.
std::string utf8(std::u8string_view s) { return {s.begin(), s.end()}; }

TEST(DecodeJsonStringTest, DecodesEscapesToUtf8) {
    struct Case {
        const char* what;
        std::string escaped, want;
    } cases[] = {
        {"unicode escapes of either case", R"(\u4f60\u597D)", utf8(u8"你好")},
        {"json escapes", R"(\"a\\b\/c)", "\"a\\b/c"},
        {"control escapes", R"(\b\f\n\r\t)", "\b\f\n\r\t"},
        {"a surrogate pair", R"(\ud83d\ude00!)", utf8(u8"\U0001F600!")},
        {"a lone high surrogate", R"(\ud83d)", utf8(u8"\uFFFD")},
        {"a lone low surrogate", R"(\ude00x)", utf8(u8"\uFFFDx")},
        {"a high surrogate before a character", R"(\ud83d\u0041)", utf8(u8"\uFFFDA")},
        {"two high surrogates", R"(\ud83d\ud83d\ude00)", utf8(u8"\uFFFD\U0001F600")},
        {"\\u0000 a zero byte", R"(a\u0000b)", std::string("a\0b", 3)},
        {"raw UTF-8 as it is", utf8(u8"€你"), utf8(u8"€你")},
        {"escaped backslash before u", R"(\\u0041)", R"(\u0041)"},
        {"escape results never read again", R"(\u005Cu0041)", R"(\u0041)"},
        {"percent signs stay", "50%41 %u0041", "50%41 %u0041"},
        {"two-, three- and four-byte results", R"(\u00e9\u20ac\ud800\udc00)", utf8(u8"é€\U00010000")},
        {"empty", "", ""},
        // What the tokenizer never passes, kept as written.
        {"\\u short of four digits", R"(\u12G4 \u)", R"(\u12G4 \u)"},
        {"backslash before another character", R"(\q\x41)", R"(\q\x41)"},
        {"backslash at the end", "a\\", "a\\"},
    };
    // The label is streamed into each failure so that the failing case can be named.
    for (const auto& c : cases) EXPECT_EQ(decode_json_string(c.escaped), c.want) << c.what;
}

}  // namespace
