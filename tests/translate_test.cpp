#include <gtest/gtest.h>

#include <cstdio>

#include <fstream>
#include <sstream>

#include "client/account.h"
#include "client/md5.h"
#include "client/signing.h"
#include "client/json_check.h"
#include "client/translate.h"
#include "tests/standin.h"
#include "text/charset.h"

namespace {

HttpReply reply(std::string_view body, int status = 200, HttpOutcome outcome = HttpOutcome::completed) {
    return {Text(body), outcome, status};
}

TEST(TranslationFromReplyTest, TakesEveryDstAsAJsonString) {
    struct Case {
        std::string_view body;
        Text want;
    } cases[] = {
        {R"({"from":"en","to":"zh","trans_result":[{"src":"hello","dst":"\u4f60\u597d"}]})", "你好"},
        // One entry per line of the source, joined as the lines were.
        {R"({"trans_result":[{"src":"hello","dst":"\u4f60\u597d"},{"src":"world","dst":"\u4e16\u754c"}]})",
         "你好\r\n世界"},
        // A quote, a percent sign, ’ and a character outside code page 936 stay what they are.
        {R"({"trans_result":[{"src":"x","dst":"\u4ed6\u8bf4\"\u4f60\u597d\" 50%41 \u2018a\u2019 \ud83d\ude00"}]})",
         "他说\"你好\" 50%41 ‘a’ 😀"},
        {R"({"trans_result":[{"src":"x","dst":"a\/b\\c"}]})", "a/b\\c"},
        // Raw UTF-8 in the reply is read as UTF-8, never %-decoded.
        {"{\"trans_result\":[{\"src\":\"x\",\"dst\":\"\xE4\xBD\xA0%E5\"}]}", "你%E5"},
        {R"({ "trans_result" : [ { "src" : "x" , "dst" : "spaced" } ] })", "spaced"},
        {R"({"trans_result":[{"src":"x","dst":""}]})", ""},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(reply(c.body));
        EXPECT_TRUE(t.ok) << c.body << " " << t.reason().str();
        EXPECT_EQ(t.text, c.want) << c.body;
    }
}

TEST(TranslationFromReplyTest, FailuresCarryTheirKindAndNoText) {
    using K = FailureKind;
    struct Case {
        HttpReply in;
        FailureKind kind;
        int code = 0;
    } cases[] = {
        {reply("", 0, HttpOutcome::cannot_connect), K::cannot_connect},
        {reply("", 0, HttpOutcome::timed_out), K::timed_out},
        {reply(R"({"trans_result":[{"src":"x","dst":"cut)", 200, HttpOutcome::dropped), K::dropped},
        {reply("<html>Not Found</html>", 404), K::http_status, 404},
        {reply("", 500), K::http_status, 500},
        {reply(""), K::incomplete},
        {reply(R"({"from":"en","to":"zh"})"), K::no_translation},
        {reply(R"({"trans_result":[{"src":"x","dst":"never closed)"), K::incomplete},
        // Cut between two entries, or followed by something else: the first dst alone is no translation.
        {reply(R"({"trans_result":[{"src":"a","dst":"A"},{"src":"b","dst":"B"})"), K::incomplete},
        {reply(R"({"trans_result":[{"src":"a","dst":"A"}]}{"x":1})"), K::incomplete},
        {reply(R"({"trans_result":[{"src":"a","dst":"A"}]})", 302), K::redirected, 302},
        {reply("", 0, HttpOutcome::too_large), K::too_large},
        {reply("", 0, HttpOutcome::cancelled), K::cancelled},
        {reply("", 0, HttpOutcome::missing_library), K::missing_library},
        // The service's code, a string or a number, whatever the status.
        {reply(R"({"error_code":"54001","error_msg":"Invalid Sign"})"), K::service, 54001},
        {reply(R"({"error_code":52003,"error_msg":"UNAUTHORIZED USER"})"), K::service, 52003},
        {reply(R"({"error_code":"59999","error_msg":"Something"})"), K::service, 59999},
        {reply(R"({"error_code":"54003","error_msg":"Invalid Access Limit"})", 500), K::service, 54003},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(c.in);
        EXPECT_FALSE(t.ok) << c.in.body.str();
        EXPECT_EQ(t.text, Text());
        EXPECT_EQ(t.failure.kind, c.kind) << c.in.body.str();
        EXPECT_EQ(t.failure.code, c.code) << c.in.body.str();
    }
}

// Every notice in one style: what happened, then what to do, each ending in "。"; at most one
// bracket; nothing of the service's English. The wording itself is for reading: the table is printed.
TEST(FailureTextTest, EveryFailureSaysWhatHappenedAndWhatToDoInOneStyle) {
    using K = FailureKind;
    std::vector<Failure> failures;
    for (K kind : {K::cannot_connect, K::timed_out, K::dropped, K::too_large, K::incomplete, K::no_translation,
                   K::certificate, K::tls_unsupported, K::proxy})
        failures.push_back({.kind = kind});
    failures.push_back({.kind = K::redirected, .code = 302});
    failures.push_back({.kind = K::http_status, .code = 404});
    failures.push_back({.kind = K::http_status, .code = 503});
    failures.push_back({.kind = K::account, .detail = "/home/u/.config/quorvane/quorvane.ini 中缺少 appid"});
    failures.push_back({.kind = K::service_url,
                        .detail = "C:\\x\\quorvane.ini 中 [service] 的 url 应为以 http:// 或 https:// 开头、带主机名的网址"});
    failures.push_back({.kind = K::signing, .detail = "无法打开系统库 libcrypto.so.3"});
    failures.push_back({.kind = K::missing_library, .detail = "libcurl.so.4"});
    for (int code : {52001, 52002, 54000, 54003, 54004, 54005, 58000, 58001, 58002, 90107, 59999})
        failures.push_back({.kind = K::service, .code = code, .detail = "Some English"});
    for (AccountOrigin origin : {AccountOrigin{AccountOrigin::Kind::file, "C:\\x\\quorvane.ini"},
                                 AccountOrigin{AccountOrigin::Kind::environment, {}}, AccountOrigin{}})
        for (int code : {52003, 54001})
            failures.push_back({.kind = K::service, .code = code, .detail = "UNAUTHORIZED USER", .account = origin});
    failures.push_back({.kind = K::service, .code = 54004, .piece = 3, .pieces = 7});

    for (const Failure& f : failures) {
        const std::string text = failure_text(f).str();
        std::printf("%d %d: %s\n", static_cast<int>(f.kind), f.code, text.c_str());
        EXPECT_TRUE(text.ends_with("。")) << text;
        EXPECT_GE(text_find(Text(text), "。"), 1) << text;
        EXPECT_NE(Text(text).view().find("。"), Text(text).view().rfind("。")) << "one sentence only: " << text;
        const std::size_t bracket = text.find("（");
        EXPECT_TRUE(bracket == std::string::npos || text.find("（", bracket + 1) == std::string::npos) << text;
        EXPECT_EQ(text.find("English"), std::string::npos) << text;
        EXPECT_EQ(text.find("UNAUTHORIZED"), std::string::npos) << text;
        EXPECT_EQ(text.find("你"), std::string::npos) << "您, never 你: " << text;
        // Words a user meets elsewhere: 返回的数据, 账户 for the APP ID and key (账号 is the Baidu
        // login alone), 如果… rather than …如此时, and nothing to reinstall where a zip was unpacked.
        for (const char* word : {"答复", "如此时", "安装程序", "代码页", "UTF-8", "query"})
            EXPECT_EQ(text.find(word), std::string::npos) << word << ": " << text;
        for (std::size_t at = text.find("账号"); at != std::string::npos; at = text.find("账号", at + 1))
            EXPECT_TRUE(at >= 4 && text.compare(at - 4, 4, "百度") == 0) << "账号 outside 百度账号: " << text;
        if (f.kind == K::service) {
            EXPECT_NE(text.find("（错误码 " + std::to_string(f.code) + "）"), std::string::npos) << text;
        }
    }
}

TEST(TranslationFromReplyTest, OnlyOneWholeJsonObjectIsAReply) {
    struct Case {
        const char* json;
        bool whole;
    } cases[] = {
        {R"({})", true},
        {" \r\n{\"a\":[1,-2.5e+3,0.1,true,false,null,\"\\u00e9\\n\\\"\",{},[]]}\r\n", true},
        {"{\"k\":\"\xE4\xBD\xA0\"}", true},  // UTF-8 as it comes
        {"", false},
        {"[]", false},
        {R"({"a":1,})", false},
        {R"({"a":[1,]})", false},
        {R"({"a" 1})", false},
        {R"({"a":01})", false},
        {R"({"a":-})", false},
        {R"({"a":1.})", false},
        {R"({"a":"\x"})", false},
        {R"({"a":"\u12"})", false},
        {"{\"a\":\"line\nbreak\"}", false},  // a raw control character
        {R"({"a":tru})", false},
        {R"({"a":[{"b":[]}})", false},
        {R"({"a":1}})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_whole_json_object(c.json), c.whole) << c.json;
    // Nesting far deeper than any stack would allow costs only heap.
    std::string deep = "{\"a\":" + std::string(1 << 20, '[') + std::string(1 << 20, ']') + "}";
    EXPECT_TRUE(is_whole_json_object(deep));
    deep.pop_back();
    EXPECT_FALSE(is_whole_json_object(deep));
}

// The whole road against the stand-in: the signed URL as built, sent to 127.0.0.1 in place of the service.
class PipelineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service"; }

    static Translation translate_locally(const Text& source) {
        return translation_from_reply(http_request(redirected_to_stand_in(build_signed_url(source))));
    }
};

TEST_F(PipelineTest, TranslatesLikeTheService) {
    struct Case {
        Text source, want;
    } cases[] = {
        {"hello", "你好"},
        {"你好", "Hello"},
        {"hello\r\nworld", "你好\r\n世界"},
        {"and/or", "和/或"},
    };
    for (const auto& c : cases) {
        Translation t = translate_locally(c.source);
        EXPECT_TRUE(t.ok) << c.source.str() << ": " << t.reason().str();
        EXPECT_EQ(t.text, c.want) << c.source.str();
    }
}

TEST_F(PipelineTest, ServiceErrorsAreReported) {
    Text url = redirected_to_stand_in(build_signed_url("hello"));
    Text bad_sign = text_concat({text_left(url, text_length(url) - 32), "00000000000000000000000000000000"});
    Text other_app = text_substitute(url, "appid=52718364950127384", "appid=11111111111111111");
    Text empty_q = text_substitute(url, "&q=%68%65%6C%6C%6F&", "&q=&");
    struct Case {
        Text url, code;
    } cases[] = {{bad_sign, "54001"}, {other_app, "52003"}, {empty_q, "54000"}};
    for (const auto& c : cases) {
        Translation t = translation_from_reply(http_request(c.url));
        EXPECT_FALSE(t.ok);
        EXPECT_EQ(t.failure.kind, FailureKind::service);
        EXPECT_EQ(to_text(t.failure.code), c.code);
    }
}

TEST_F(PipelineTest, FaultsGiveTheTranslationOrTheReason) {
    using K = FailureKind;
    struct Case {
        std::string modes;
        bool ok;
        FailureKind kind = K::cannot_connect;  // untouched when ok
        int code = 0;
    } cases[] = {
        {"slow=300", true},
        {"drip=2", true},
        {"chunked=7", true},
        {"big=2097152", true},
        {"big=1500,drop=700", false, K::dropped},
        {"404", false, K::http_status, 404},
        {"500", false, K::http_status, 500},
        {"empty", false, K::incomplete},
        {"zero=30", false, K::incomplete},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(http_request(fault_url(c.modes)));
        EXPECT_EQ(t.ok, c.ok) << c.modes << ": " << t.reason().str();
        EXPECT_EQ(t.failure.kind, c.kind) << c.modes;
        EXPECT_EQ(t.failure.code, c.code) << c.modes;
    }
    Translation refused = translation_from_reply(http_request(service_url("q=x", stand_in().refused_port)));
    EXPECT_EQ(refused.failure.kind, K::cannot_connect);
}

}  // namespace
