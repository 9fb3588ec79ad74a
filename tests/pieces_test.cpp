// Long texts cut into pieces the service takes, put back together, and the retries around each.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "reply/lines.h"
#include "advice/failure_text.h"
#include "service/pieces.h"
#include "service/retry.h"
#include "service/translate_pieces.h"
#include "text/charset.h"

namespace {

std::string times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where each character starts, read from the left as GB18030 reads it.
std::vector<bool> character_starts(std::string_view s) {
    std::vector<bool> starts(s.size() + 1, false);
    for (std::size_t at = 0; at < s.size();) {
        starts[at] = true;
        const auto byte = static_cast<unsigned char>(s[at]);
        const bool lead = byte >= 0x81 && byte <= 0xFE;
        if (lead && at + 3 < s.size() && is_digit(s[at + 1]) && is_digit(s[at + 3]) &&
            static_cast<unsigned char>(s[at + 2]) >= 0x81 && static_cast<unsigned char>(s[at + 2]) <= 0xFE)
            at += 4;
        else
            at += lead && at + 1 < s.size() ? 2 : 1;
    }
    starts[s.size()] = true;
    return starts;
}

TEST(PiecesTest, CutsWithinTheLimitWhereTheTextAllowsAndLosesNothing) {
    const std::string a = "a", b = "b";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> sizes;  // bytes of each piece, in code page 936
        std::vector<bool> goes_on;       // each piece's line_goes_on, when the case says
    } cases[] = {
        {"empty", "", {0}, {}},
        // The character limit: ASCII, Greek (two bytes of UTF-8) and a mix, at it and past it.
        {"1000 ASCII bytes", times(a, 1000), {1000}, {false}},
        {"1001 ASCII bytes", times(a, 1001), {1000, 1}, {true, false}},
        {"1000 Greek letters fit whole", times("α", 1000), {2000}, {}},
        // Once cut, a double-byte character counts as the most UTF-8 it may take.
        {"1001 Greek letters", times("α", 1001), {1666, 336}, {}},
        {"1000 characters of mixed text fit whole", times("a你", 500), {1500}, {}},
        {"1002 characters of mixed text", times("a你", 501), {1500, 3}, {}},
        // A paragraph of words with no sentence end: cut after a space, never inside a word.
        {"words past the limit", times("words ", 200), {996, 204}, {true, false}},
        // The UTF-8 limit binds first for Chinese: 833 characters are 2499 bytes.
        {"833 Chinese characters", times("你", 833), {1666}, {}},
        {"834 Chinese characters", times("你", 834), {1666, 2}, {}},
        {"999 ASCII bytes and a Chinese character: 1000 characters", times(a, 999) + "你", {1001}, {}},
        {"a Chinese character past the character limit", times(a, 1000) + "你", {1000, 2}, {}},
        {"a Chinese character across the UTF-8 limit", times("你", 833) + "a你", {1667, 2}, {}},
        // Line ends: CR and LF count one each and are never parted.
        {"CR LF ends the piece exactly", times(a, 998) + "\r\n" + times(b, 10), {1000, 10}, {false, false}},
        {"CR LF across the limit stays whole", times(a, 999) + "\r\n" + times(b, 10), {999, 12}, {false, false}},
        {"short lines: cut after the last CR LF that fits", times("hello\r\n", 500), {994, 994, 994, 518}, {}},
        {"20 000 bytes of Chinese, no sentence end", times("你", 10000),
         {1666, 1666, 1666, 1666, 1666, 1666, 1666, 1666, 1666, 1666, 1666, 1666, 8}, {}},
        {"Chinese sentences: cut after the last 。 that fits",
         times("你你你你你你。", 357) + "你你你你",
         {1666, 1666, 1666, 8},
         {true, true, true, false}},
        {"a line that is all sentence ends", times("。", 1000), {1666, 334}, {true, false}},
        {"Latin sentences: cut after the space", times("Hello world. ", 100), {988, 312}, {true, false}},
        {"a full stop without a space ends nothing", times("a.b", 500), {1000, 500}, {}},
        {"a full stop at the limit, its space beyond", times(a, 999) + ". " + times(b, 1000), {1000, 1000, 1}, {}},
        // Every trail byte here looks like "@", "\" or "A"; the odd start puts them at even offsets.
        {"double-byte characters with ASCII-looking trail bytes",
         "a" + times("\x81\x40\x81\x5C\x81\x41", 334),
         {1667, 338},
         {}},
        // Four-byte characters count one each and as 4 bytes of UTF-8 at most, and are never parted:
        // ß (2 bytes of UTF-8), 한 (3) and 😀 (4), their second and fourth bytes ASCII digits.
        {"3000 four-byte characters", times("\x81\x30\x89\x38", 3000), {2500, 2500, 2500, 2500, 2000}, {}},
        {"1000 Korean syllables", times("\x83\x36\x84\x33", 1000), {2500, 1500}, {}},
        {"1000 characters of ASCII and Korean", times("a\x83\x36\x84\x33", 501), {2500, 5}, {}},
        {"an emoji past the character limit", times(a, 1000) + "\x94\x39\xFC\x36", {1000, 4}, {}},
        {"999 ASCII bytes and an emoji: 1000 characters", times(a, 999) + "\x94\x39\xFC\x36", {1003}, {}},
        {"an odd start before four-byte characters", "a" + times("\x94\x39\xFC\x36", 700), {2497, 304}, {}},
    };
    for (const auto& c : cases) {
        const Text text(c.text);
        const std::vector<Piece> pieces = cut_into_pieces(text);
        std::vector<std::size_t> sizes;
        std::vector<bool> goes_on;
        std::string rejoined;
        const std::vector<bool> starts = character_starts(c.text);
        for (const Piece& p : pieces) {
            EXPECT_LE(ansi_to_utf8(Text(p.text)).size(), piece_limits(Tier::standard).utf8) << c.what;
            EXPECT_LE(std::count(starts.begin() + rejoined.size(), starts.begin() + rejoined.size() + p.text.size(), true),
                      piece_limits(Tier::standard).characters)
                << c.what;
            EXPECT_TRUE(starts[rejoined.size()]) << c.what << ": a piece starts inside a character";
            sizes.push_back(p.text.size());
            goes_on.push_back(p.line_goes_on);
            rejoined += p.text;
        }
        EXPECT_TRUE(rejoined == c.text) << c.what << ": the pieces together are not the text";
        EXPECT_EQ(sizes, c.sizes) << c.what;
        if (!c.goes_on.empty()) {
            EXPECT_EQ(goes_on, c.goes_on) << c.what;
        }
    }
}

TEST(PiecesTest, PutsTranslatedLinesBackOnTheSourceLines) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<Text> lines;
        Text want;
    } cases[] = {
        {"one a non-blank line", "one\r\n\r\ntwo", {"ONE", "TWO"}, "ONE\r\n\r\nTWO"},
        {"spaces and tabs are blank", "a\r\n \t\r\n\r\nb", {"A", "B"}, "A\r\n\r\n\r\nB"},
        {"blank lines first and last", "\r\n\r\na\r\n", {"A"}, "\r\n\r\nA\r\n"},
        {"a lone LF ends a line too", "a\n\nb", {"A", "B"}, "A\r\n\r\nB"},
        {"one a line, blank ones too", "a\r\n\r\nb", {"A", "", "B"}, "A\r\n\r\nB"},
        {"counts that fit neither", "a\r\n\r\nb", {"A"}, "A"},
        {"more than the lines", "a", {"A", "B"}, "A\r\nB"},
        {"only blank lines", "\r\n  \r\n", {}, "\r\n\r\n"},
        {"a line of the translation may hold breaks", "a\r\n\r\nb", {"A\r\nA", "B"}, "A\r\nA\r\n\r\nB"},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_onto_source(c.source, c.lines), c.want) << c.what;
}

TEST(PiecesTest, RejoinsLinesByCrLfAndTheCutsOfOneLineOnIt) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<Text> translations;
        Text want;
    } cases[] = {
        {"cut at a line end", {{"a\r\n", false}, {"b", false}}, {"A", "B"}, "A\r\nB"},
        {"pieces of several lines", {{"a\r\nb\r\n", false}, {"c", false}}, {"A\r\nB", "C"}, "A\r\nB\r\nC"},
        {"a cut Latin line", {{"Hello. ", true}, {"World", false}}, {"Hallo.", "Welt"}, "Hallo. Welt"},
        {"a cut Chinese line", {{"你好。", true}, {"世界", false}}, {"你好。", "世界"}, "你好。世界"},
        {"Chinese then Latin", {{"x", true}, {"y", false}}, {"你好", "Hello"}, "你好Hello"},
        {"a trail byte that looks Latin",
         {{"x", true}, {"y", false}},
         {"\x81\x41", "B"},
         "\x81\x41"
         "B"},
        // As translate_in_pieces gives them: each piece's own lines, blank ones included.
        {"a piece of blank lines keeps them",
         {{"a\r\n", false}, {"\r\n\r\n", false}, {"b", false}},
         {"A\r\n", "\r\n\r\n", "B"},
         "A\r\n\r\n\r\nB"},
        {"a line end never doubled", {{"a\r\n\r\n", false}, {"b", false}}, {"A\r\n\r\n", "B"}, "A\r\n\r\nB"},
        {"a cut just before a line end", {{"a.", false}, {"\r\nb", false}}, {"A.", "\r\nB"}, "A.\r\nB"},
        {"blank lines first and last",
         {{"\r\na\r\n", false}, {"b\r\n", false}},
         {"\r\nA\r\n", "B\r\n"},
         "\r\nA\r\nB\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(rejoin_pieces(c.pieces, c.translations), c.want) << c.what;
}

// The service's answers to one translation, in order, and what the pipeline made of them. The
// waits are noted, not waited, unless the token's own pause is asked for.
struct Script {
    // Reply bodies; "cancelled" for an exchange ended by a close, "out of memory" for a reply too
    // large to hold.
    std::deque<std::string> replies;
    std::vector<Text> sent{};
    std::vector<Progress> told{};
    std::vector<std::uint32_t> waits{};
    CancelToken token{};
    bool cancel_after_each = false;  // the window closes while each reply is on its way
    bool token_pause = false;

    Translation run(const Text& source) {
        return translate_in_pieces(
            source,
            [&](const Text& piece) {
                sent.push_back(piece);
                const std::string body = replies.front();
                replies.pop_front();
                if (cancel_after_each) token.cancel();
                if (body == "cancelled") return translation_from_reply({{}, FailureKind::cancelled, 0}, piece);
                if (body == "out of memory") throw std::bad_alloc();
                return translation_from_reply({ByteBuffer(body), std::nullopt, 200}, piece);
            },
            token, [&](const Progress& p) { told.push_back(p); },
            {.pause = token_pause ? Pause() : Pause([&](std::uint32_t ms) {
                waits.push_back(ms);
                return !token.cancelled();
            })});
    }
};

std::string ok_reply(const char* dst) { return std::string(R"({"trans_result":[{"src":"x","dst":")") + dst + "\"}]}"; }
std::string error_reply(const char* code) { return std::string(R"({"error_code":")") + code + R"(","error_msg":"m"})"; }

TEST(PiecePolicyTest, BusyAndPassingFaultsAreTriedAgainOthersFailAtOnce) {
    const Progress wait{1, 1, true}, again{1, 1, false};
    struct Case {
        const char* what;
        std::deque<std::string> replies;
        std::size_t sends;
        bool ok;
        std::vector<Progress> told;
        std::vector<std::uint32_t> waits;
    } cases[] = {
        {"busy twice, then through",
         {error_reply("54003"), error_reply("54003"), ok_reply("A")},
         3,
         true,
         {wait, again, wait, again},
         {1000, 2000}},
        {"busy for good: given up after the third retry",
         {error_reply("54003"), error_reply("54003"), error_reply("54003"), error_reply("54003")},
         4,
         false,
         {wait, again, wait, again, wait, again},
         {1000, 2000, 4000}},
        // Each answer counts its own tries: a 54005 after a 54003 waits as a first.
        {"busy, then long queries too close",
         {error_reply("54003"), error_reply("54005"), error_reply("54005"), ok_reply("A")},
         4,
         true,
         {wait, again, wait, again, wait, again},
         {1000, 3000, 6000}},
        {"the service's time-out, once", {error_reply("52001"), ok_reply("A")}, 2, true, {}, {1000}},
        {"a system error twice", {error_reply("52002"), error_reply("52002")}, 2, false, {}, {1000}},
        {"a bad sign", {error_reply("54001")}, 1, false, {}, {}},
        {"the program closing", {"cancelled"}, 1, false, {}, {}},
    };
    for (auto& c : cases) {
        Script script{c.replies};
        const Translation t = script.run("hello");
        EXPECT_EQ(script.sent, std::vector<Text>(c.sends, "hello")) << c.what;
        EXPECT_EQ(t.ok, c.ok) << c.what;
        ASSERT_EQ(script.told.size(), c.told.size()) << c.what;
        for (std::size_t i = 0; i < c.told.size(); ++i) EXPECT_EQ(script.told[i].waiting, c.told[i].waiting) << c.what;
        EXPECT_EQ(script.waits, c.waits) << c.what;
    }
}

// After the service's limit, every later piece waits as long as that limit asks before it goes.
TEST(PiecePolicyTest, PiecesAfterALimitKeepItsSpacing) {
    const std::string line = times("a", 900) + "\r\n";
    struct Case {
        const char* what;
        std::deque<std::string> replies;
        std::vector<std::uint32_t> waits;
    } cases[] = {
        {"no limit met", {ok_reply("A"), ok_reply("B"), ok_reply("C")}, {}},
        {"the rate limit on the second piece",
         {ok_reply("A"), error_reply("54003"), ok_reply("B"), ok_reply("C")},
         {1000, 1000}},
        {"long queries too close on the second piece",
         {ok_reply("A"), error_reply("54005"), ok_reply("B"), ok_reply("C")},
         {3000, 3000}},
        {"the rate limit, then long queries too close",
         {ok_reply("A"), error_reply("54003"), error_reply("54005"), ok_reply("B"), ok_reply("C")},
         {1000, 3000, 3000}},
        {"a passing fault sets no spacing", {ok_reply("A"), error_reply("52001"), ok_reply("B"), ok_reply("C")}, {1000}},
    };
    for (auto& c : cases) {
        Script script{c.replies};
        const Translation t = script.run(Text(line + line + line));
        EXPECT_TRUE(t.ok) << c.what;
        EXPECT_TRUE(script.replies.empty()) << c.what;
        EXPECT_EQ(script.waits, c.waits) << c.what;
    }
}

TEST(PiecePolicyTest, RetryDelays) {
    constexpr auto service = FailureKind::service;
    struct Case {
        FailureKind kind;
        int code, attempt;
        std::optional<std::uint32_t> delay;
    } cases[] = {
        // The rate limit: longer each time, then given up.
        {service, 54003, 1, 1000}, {service, 54003, 2, 2000}, {service, 54003, 3, 4000}, {service, 54003, 4, {}},
        // The service's own passing faults: once.
        // Long queries too close together: 3 s, as the service asks, then longer.
        {service, 54005, 1, 3000}, {service, 54005, 2, 6000}, {service, 54005, 3, 12000}, {service, 54005, 4, {}},
        {service, 52001, 1, 1000}, {service, 52001, 2, {}}, {service, 52002, 1, 1000}, {service, 52002, 2, {}},
        // Nothing that trying again would mend.
        {service, 54001, 1, {}}, {service, 54004, 1, {}}, {service, 58000, 1, {}}, {service, 58002, 1, {}},
        {service, 90107, 1, {}},
        {FailureKind::http_status, 503, 1, {}}, {FailureKind::timed_out, 0, 1, {}}, {FailureKind::cancelled, 0, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(retry_delay({.kind = c.kind, .code = c.code}, c.attempt), c.delay) << c.code << " #" << c.attempt;
}

// Blank lines stay where the source has them, however the pieces fall: inside a piece, at its
// edges, and in pieces of nothing else (which are never sent).
TEST(PiecePolicyTest, BlankLinesAcrossPiecesStayAsTheSourceHasThem) {
    const std::string line = times("a", 900), blank = "\r\n";
    struct Case {
        const char* what;
        std::string source;
    } cases[] = {
        {"one in a single piece", "one\r\n\r\ntwo"},
        {"at a piece boundary", line + blank + blank + line},
        {"a piece of blank lines between", line + times(blank, 600) + line},
        {"leading and trailing", times(blank, 600) + line + times(blank, 600) + line + times(blank, 3)},
    };
    for (const auto& c : cases) {
        // As the service answers: one entry for each line that is not blank.
        auto answer = [](const Text& piece) {
            std::string entries;
            for (std::size_t at = 0; at <= piece.size();) {
                const std::size_t end = std::min(piece.view().find('\n', at), piece.size());
                if (piece.view().substr(at, end - at).find_first_not_of(" \t\r") != std::string_view::npos)
                    entries += std::string(entries.empty() ? "" : ",") + R"({"src":"a","dst":"X"})";
                at = end + 1;
            }
            EXPECT_FALSE(entries.empty()) << "a piece of blank lines was sent";
            return translation_from_reply({ByteBuffer(R"({"trans_result":[)" + entries + "]}"), std::nullopt, 200},
                                          piece);
        };
        const Translation t = translate_in_pieces(Text(c.source), answer, CancelToken{}, {});
        ASSERT_TRUE(t.ok) << c.what << ": " << failure_text(t.failure).str();
        std::string want;  // the source, each line that is not blank made "X"
        for (std::size_t at = 0; at <= c.source.size();) {
            const std::size_t end = std::min(c.source.find(blank, at), c.source.size());
            if (at) want += blank;
            if (end > at) want += "X";
            at = end + 2;
        }
        EXPECT_EQ(t.text, Text(want)) << c.what;
    }
}

// A close during the wait for the rate limit ends the translation there: nothing more is sent.
TEST(PiecePolicyTest, ACancelDuringAWaitEndsTheTranslation) {
    const std::string line = times("a", 900) + "\r\n";
    Script script{{error_reply("54003"), ok_reply("A")}};
    script.cancel_after_each = true;
    script.token_pause = true;
    const Translation t = script.run(Text(line + line));
    EXPECT_TRUE(t.cancelled());
    EXPECT_EQ(script.sent.size(), 1u);
}

TEST(PiecePolicyTest, AFailedPieceFailsTheWholeAndNamesItself) {
    const std::string line = times("a", 900) + "\r\n";
    Script script{{ok_reply("A"), error_reply("58001"), ok_reply("C")}};
    const Translation t = script.run(Text(line + line + line));
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.text, Text());
    EXPECT_EQ(t.failure.code, 58001);
    EXPECT_EQ(t.failure.piece, 2);
    EXPECT_EQ(t.failure.pieces, 3);
    EXPECT_EQ(script.sent.size(), 2u);
    ASSERT_EQ(script.told.size(), 2u);
    EXPECT_EQ(script.told[1].at, 2);
    EXPECT_EQ(script.told[1].of, 3);
}

// What came back before the failed piece is kept, with where the rest of the source begins; a failed
// first piece, or a cancel, keeps nothing.
TEST(PiecePolicyTest, WhatCameBackBeforeAFailedPieceIsKept) {
    const std::string a = times("a", 900) + "\r\n", b = times("b", 900) + "\r\n", c = times("c", 900);
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        std::string partial;
        std::size_t partial_source_size;
    } cases[] = {
        {"second of three", {ok_reply("A"), error_reply("54004")}, "A", a.size()},
        {"third of three", {ok_reply("A"), ok_reply("B"), error_reply("54004")}, "A\r\nB", a.size() + b.size()},
        {"memory short at the second", {ok_reply("A"), "out of memory"}, "A", a.size()},
        {"first", {error_reply("54004")}, "", 0},
        {"cancelled", {ok_reply("A"), "cancelled"}, "", 0},
    };
    for (const Case& k : cases) {
        Script script{{k.replies.begin(), k.replies.end()}};
        const Translation t = script.run(Text(a + b + c));
        EXPECT_FALSE(t.ok) << k.what;
        EXPECT_EQ(t.partial, Text(k.partial)) << k.what;
        EXPECT_EQ(t.partial_source_size, k.partial_source_size) << k.what;
    }
}

}  // namespace
