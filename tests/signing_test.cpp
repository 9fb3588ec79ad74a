#include <gtest/gtest.h>

#include <string>

#include "system/md5.h"
#include "service/signing.h"
#include "account/settings.h"
#include "service/target.h"
#include "tests/standin.h"
#include "text/charset.h"

namespace {

Text md5_of(std::string_view s) { return md5_hex(ByteBuffer(std::string(s))); }

TEST(Md5Test, DigestBytesToHexDigits) {
    EXPECT_EQ(shift_right(0xAB, 4), 0x0A);
    EXPECT_EQ(bit_and(0xAB, 15), 0x0B);
    EXPECT_EQ(shift_right(-16, 2), -4);
    EXPECT_EQ(shift_right(256, 36), 16);  // bits count modulo 32
}

TEST(Md5Test, Rfc1321Vectors) {
    struct Case {
        std::string_view in, want;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5_of(c.in), Text(c.want)) << c.in;
    EXPECT_EQ(md5_hex(ByteBuffer(std::string("a\0b", 3))),
              Text("70350f6027bce3713f6b76473084309b"));  // zero bytes are hashed too
}

TEST(Md5Test, ServicePublishedSignExamples) {
    EXPECT_EQ(md5_of("2015063000000001apple143566028812345678"), Text("f89f9594663708c1605f3d736d01d2d4"));
    // 苹果 as typed (code page 936 C6 BB B9 FB) is signed in its UTF-8 form.
    ASSERT_EQ(Text("苹果"), Text("\xC6\xBB\xB9\xFB"));
    Text source = text_concat({"2015063000000001", "苹果", "1435660288", "12345678"});
    EXPECT_EQ(md5_hex(ansi_to_utf8(source)), Text("558fdd96815e4215375bda5c14085cb4"));
}

// The signature, which ends the URL.
Text last_32(const Text& url) { return url.view().substr(url.size() - 32); }

TEST(SigningTest, UrlPiecesForAFixedSalt) {
    Text sign = md5_of(std::string("52718364950127384") + "abc" + "32768" + "Hq7ZrW2mTfo9YcNp_Lx3");
    Text want = text_concat({"https://fanyi-api.baidu.com/api/trans/vip/translate?appid=", "52718364950127384",
                             "&q=", "%61%62%63", "&from=auto&to=zh&salt=", "32768", "&sign=", sign});
    EXPECT_EQ(sign_request(builtin_account(), Text(default_service_url), "abc", "32768", "zh").url, want);
    EXPECT_EQ(text_length(sign), 32);

    // Another account signs with its own appid and key, and goes to its own service URL.
    Text other = sign_request({"20240001", "Second_Key_2", {}, {}}, "http://api.fanyi.baidu.com/api/trans/vip/translate",
                              "abc", "32768", "zh")
                     .url;
    EXPECT_EQ(text_mid(other, 1, text_find(other, "&q=") - 1),
              "http://api.fanyi.baidu.com/api/trans/vip/translate?appid=20240001");
    EXPECT_EQ(last_32(other), md5_of("20240001abc32768Second_Key_2"));
}

TEST(SigningTest, QuerySendsUtf8AndSignsTheRawText) {
    Text hello_zh(std::string_view("\xC4\xE3\xBA\xC3"));  // 你好
    Text url = sign_request(builtin_account(), Text(default_service_url), hello_zh, "40000", "zh").url;
    EXPECT_NE(text_find(url, "&q=%E4%BD%A0%E5%A5%BD&from="), -1);
    Text sign =
        md5_of(std::string("52718364950127384") + "\xE4\xBD\xA0\xE5\xA5\xBD" + "40000" + "Hq7ZrW2mTfo9YcNp_Lx3");
    EXPECT_EQ(last_32(url), sign);

    Text two_lines = sign_request(builtin_account(), Text(default_service_url), "a\r\nb", "40000", "zh").url;
    EXPECT_NE(text_find(two_lines, "&q=%61%0D%0A%62&"), -1);
    EXPECT_EQ(last_32(two_lines),
              md5_of(std::string("52718364950127384") + "a\r\nb" + "40000" + "Hq7ZrW2mTfo9YcNp_Lx3"));
}

TEST(SigningTest, SaltsAreFiveDigitsFrom32768To65535) {
    for (int i = 0; i < 10000; ++i) {
        Text salt = fresh_salt();
        int value = std::stoi(salt.str());
        ASSERT_TRUE(text_length(salt) == 5 && value >= 32768 && value <= 65535) << salt.str();
    }
    // The URL carries the salt it signed with.
    for (int i = 0; i < 50; ++i) {
        Text url = signed_url("x");
        Text salt = text_mid(url, text_find(url, "&salt=") + 6, 5);
        const Configuration with = read_configuration();
        EXPECT_EQ(url, sign_request(with.account, with.settings.service_url, "x", salt, "zh").url);
    }
}

// Never "auto" as the target: 自动 decides from the whole text, a choice is sent as it is.
TEST(TargetTest, AutoGoesIntoEnglishForMostlyChineseTextElseIntoChinese) {
    struct Case {
        const char* source;
        std::string_view want;
    } cases[] = {
        {"hello", "zh"},
        {"你好", "en"},
        {"你好 world", "zh"},                  // two Han characters, five letters
        {"今天天气很好 ok", "en"},             // six against two
        {"ab你好", "en"},                      // as many: Chinese
        {"こんにちは世界", "zh"},              // kana: Japanese, whatever the Han count
        {"東京は晴れです", "zh"},
        {"\xC4\xE3\xBA\xC3\x83\x36\x84\x33", "zh"},  // 你好 and 한 (four bytes)
        {"12345", "zh"},                       // nothing to tell by
        {"", "zh"},
        {"Straße café", "zh"},
    };
    for (const auto& c : cases) EXPECT_EQ(target_for(Text(c.source), "auto"), c.want) << c.source;
    EXPECT_EQ(target_for("hello", "jp"), "jp");
    EXPECT_EQ(target_for("你好", "zh"), "zh");

    const Text url = sign_request(builtin_account(), Text(default_service_url), "hello", "32768", "kor").url;
    EXPECT_NE(text_find(url, "&from=auto&to=kor&salt=32768&"), -1) << url.str();
}

// With the source language given, 自动 follows it rather than the text: a Chinese source into
// English, any other into Chinese; the source goes out as from, the sign as before.
TEST(TargetTest, AGivenSourceDecidesWhereAutoGoesAndIsSentAsFrom) {
    struct Case {
        std::string_view from, want;
    } cases[] = {{"zh", "en"}, {"cht", "en"}, {"yue", "en"}, {"wyw", "en"}, {"jp", "zh"}, {"en", "zh"}, {"kor", "zh"}};
    for (const auto& c : cases) EXPECT_EQ(target_for("東京は晴れです", "auto", c.from), c.want) << c.from;
    EXPECT_EQ(target_for("hello", "fra", "en"), "fra");
    const Text given = sign_request(builtin_account(), Text(default_service_url), "hello", "32768", "zh", "en").url;
    const Text detected = sign_request(builtin_account(), Text(default_service_url), "hello", "32768", "zh").url;
    EXPECT_NE(text_find(given, "&from=en&to=zh&salt=32768&"), -1) << given.str();
    EXPECT_EQ(given.view().substr(given.view().find("&sign=")), detected.view().substr(detected.view().find("&sign=")));
}

// A URL too long for a GET goes as a POST of the same parameters, in the same order, to the
// service's URL; a short one as it is.
TEST(SigningTest, ARequestTooLongForAGetGoesAsAForm) {
    const Text url(default_service_url);
    const SignedUrl short_one = sign_request(builtin_account(), url, "hello", "32768", "zh");
    EXPECT_EQ(as_sent(short_one, url).url, short_one.url);
    EXPECT_EQ(as_sent(short_one, url).form, Text());
    const SignedUrl long_one = sign_request(builtin_account(), url, Text(std::string(2700, 'a')), "32768", "zh");
    ASSERT_GT(long_one.url.size(), 8000u);
    const SentRequest sent = as_sent(long_one, url);
    EXPECT_EQ(sent.url, url);
    EXPECT_EQ(text_concat({sent.url, "?", sent.form}), long_one.url);
    EXPECT_TRUE(sent.form.view().starts_with("appid=52718364950127384&q=%61%61")) << sent.form.str().substr(0, 40);
}

// The glossary goes out as action=1 after to, and only when asked for; the sign covers appid, q,
// salt and key alone, so it is the same either way.
TEST(SigningTest, TheGlossaryIsAskedForAfterToAndLeavesTheSignAlone) {
    const Text with = sign_request(builtin_account(), Text(default_service_url), "hello", "32768", "zh", "en", true).url;
    const Text without = sign_request(builtin_account(), Text(default_service_url), "hello", "32768", "zh", "en").url;
    EXPECT_NE(text_find(with, "&from=en&to=zh&action=1&salt=32768&sign="), -1) << with.str();
    EXPECT_EQ(text_find(without, "action"), -1) << without.str();
    EXPECT_EQ(with.view().substr(with.view().find("&sign=")), without.view().substr(without.view().find("&sign=")));
}

TEST(TargetTest, TheMenuListsAutoFirstThenTheServicesCodes) {
    const auto all = target_languages();
    ASSERT_EQ(all.size(), 29u);
    EXPECT_EQ(all[0].code, "auto");
    for (std::string_view code : {"zh", "en", "yue", "wyw", "jp", "kor", "fra", "spa", "th", "ara", "ru", "pt", "de", "it",
                                  "el", "nl", "pl", "bul", "est", "dan", "fin", "cs", "rom", "slo", "swe", "hu", "cht", "vie"})
        EXPECT_TRUE(known_target(code)) << code;
    EXPECT_FALSE(known_target("ja"));
    EXPECT_FALSE(known_target(""));
    // 原文语言: 自动检测, then the same languages in the same order and words.
    const auto sources = source_languages();
    ASSERT_EQ(sources.size(), all.size());
    EXPECT_EQ(sources[0].code, "auto");
    EXPECT_EQ(sources[0].name, "自动检测");
    for (std::size_t k = 1; k < all.size(); ++k) {
        EXPECT_EQ(sources[k].code, all[k].code);
        EXPECT_EQ(sources[k].name, all[k].name);
    }
    EXPECT_TRUE(known_source("auto"));
    EXPECT_FALSE(known_source("ja"));
}

}  // namespace
