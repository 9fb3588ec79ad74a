#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "account/account.h"
#include "net/http.h"
#include "advice/failure_text.h"
#include "system/md5.h"
#include "service/signing.h"
#include "reply/reply_json.h"
#include "service/translate.h"
#include "tests/standin.h"
#include "text/charset.h"

namespace {

constexpr std::size_t any_size = SIZE_MAX;  // no limit but the body's

HttpReply reply(std::string_view body, int status = 200, std::optional<FailureKind> failure = std::nullopt) {
    return {ByteBuffer(std::string(body)), failure, status};
}

// Expected text written as UTF-8, in the program's text as this build converts it.
Text from_utf8(std::u8string_view s) { return utf8_to_ansi(ByteBuffer(std::string(s.begin(), s.end()))); }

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
        // Raw UTF-8 the code page widens or lacks, read before any conversion.
        {"{\"trans_result\":[{\"dst\":\"line one\"},{\"dst\":\"costs 5\xE2\x82\xAC\"}]}",
         from_utf8(u8"line one\r\ncosts 5\u20AC")},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(reply(c.body), "x");
        EXPECT_TRUE(t.ok) << c.body << " " << failure_text(t.failure).str();
        EXPECT_EQ(t.text, c.want) << c.body;
    }
}

// Nothing the service returns puts a control character in the output box or on the clipboard
// (terminal escapes, bells, C1 controls raw or escaped) or reorders what is shown; tab, CR and LF stay.
TEST(TranslationFromReplyTest, ControlCharactersNeverReachTheUser) {
    struct Case {
        std::string_view dst;  // as the reply writes it
        Text want;
    } cases[] = {
        {R"(xy\u202Ez\u001b[31m\u0007)", "xyz[31m"},
        {R"(a\u0085b\u009bc\u007fd)", "abcd"},
        {"a\xC2\x85" "b\xC2\x9B" "c", "abc"},  // raw C1
        {R"(a\u0000b\u0008c\fd)", "abcd"},
        {R"(\u2066\u05e9\u2069\u202a\u202c)", from_utf8(u8"\u05e9")},
        {R"(a\tb\r\nc)", "a\tb\r\nc"},
        {R"(\u200f\u4f60)", from_utf8(u8"\u200f\u4f60")},  // a right-to-left mark is a mark, no control
        // The line and paragraph separators, escaped or raw: the line break they mean.
        {R"(one\u2028two\u2029three)", "one\r\ntwo\r\nthree"},
        {"one\xE2\x80\xA8two\xE2\x80\xA9", "one\r\ntwo\r\n"},
    };
    for (const auto& c : cases) {
        const std::string body = R"({"trans_result":[{"src":"x","dst":")" + std::string(c.dst) + R"("}]})";
        const Translation t = translation_from_reply(reply(body), "x");
        EXPECT_TRUE(t.ok) << body;
        EXPECT_EQ(t.text, c.want) << body;
    }
}

TEST(TranslationFromReplyTest, FailuresCarryTheirKindAndNoText) {
    using K = FailureKind;
    struct Case {
        HttpReply in;
        FailureKind kind;
        int code = 0;
    } cases[] = {
        {reply("", 0, FailureKind::cannot_connect), K::cannot_connect},
        {reply("", 0, FailureKind::timed_out), K::timed_out},
        {reply(R"({"trans_result":[{"src":"x","dst":"cut)", 200, FailureKind::dropped), K::dropped},
        {reply("<html>Not Found</html>", 404), K::http_status, 404},
        {reply("", 500), K::http_status, 500},
        {reply(""), K::incomplete},
        {reply(R"({"from":"en","to":"zh"})"), K::no_translation},
        {reply(R"({"trans_result":[{"src":"x","dst":"never closed)"), K::incomplete},
        // Cut between two entries, or followed by something else: the first dst alone is no translation.
        {reply(R"({"trans_result":[{"src":"a","dst":"A"},{"src":"b","dst":"B"})"), K::incomplete},
        {reply(R"({"trans_result":[{"src":"a","dst":"A"}]}{"x":1})"), K::incomplete},
        {reply(R"({"trans_result":[{"src":"a","dst":"A"}]})", 302), K::redirected, 302},
        {reply("", 0, FailureKind::too_large), K::too_large},
        {reply("", 0, FailureKind::cancelled), K::cancelled},
        {reply("", 0, FailureKind::missing_library), K::missing_library},
        // The service's code, a string or a number, whatever the status.
        {reply(R"({"error_code":"54001","error_msg":"Invalid Sign"})"), K::service, 54001},
        {reply(R"({"error_code":52003,"error_msg":"UNAUTHORIZED USER"})"), K::service, 52003},
        {reply(R"({"error_code":"59999","error_msg":"Something"})"), K::service, 59999},
        {reply(R"({"error_code":"20003","error_msg":"Hit sensitive word"})"), K::service, 20003},
        {reply(R"({"error_code":"54003","error_msg":"Invalid Access Limit"})", 500), K::service, 54003},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(c.in, "x");
        EXPECT_FALSE(t.ok) << std::string(c.in.body.view());
        EXPECT_EQ(t.text, Text());
        EXPECT_EQ(t.failure.kind, c.kind) << std::string(c.in.body.view());
        EXPECT_EQ(t.failure.code, c.code) << std::string(c.in.body.view());
    }
}

// A text whose source and target languages are the same is never sent: the service would give it
// back or refuse it. 自动 for the target never meets the source.
TEST(TranslateTextTest, TheSameLanguageBothWaysIsNeverSent) {
    Configuration with{{"20240001", "Second_Key_2", {}, {AccountOrigin::Kind::file, "quorvane.ini"}}, {}};
    with.settings.service_url = "http://127.0.0.1:9/api/trans/vip/translate";  // nothing listens there
    with.settings.source = "jp";
    with.settings.target = "jp";
    const Translation same = translate_text("こんにちは", with, CancelToken{}, {});
    EXPECT_EQ(same.failure.kind, FailureKind::same_language);
    EXPECT_EQ(same.failure.detail, Text("jp"));
    EXPECT_EQ(failure_text(same.failure), Text("原文语言和译文语言都是日语，不必翻译，文字没有发送。"
                                              "请在左边的框中单击右键，在“原文语言”或“译文语言”中改选其中一个。"));
    with.settings.target = "auto";  // into Chinese: sent, and here refused on the way
    EXPECT_EQ(translate_text("こんにちは", with, CancelToken{}, {}).failure.kind, FailureKind::cannot_connect);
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
    failures.push_back({.kind = K::http_status, .code = 403});
    failures.push_back({.kind = K::service_url,
                        .detail = "C:\\x\\quorvane.ini 中 [service] 的 url 应为以 http:// 或 https:// 开头、带主机名的网址"});
    failures.push_back({.kind = K::target_language, .detail = "C:\\x\\quorvane.ini 中 [translation] 一节的 to 写的是“ja”，不是可选的译文语言"});
    failures.push_back({.kind = K::source_language, .detail = "C:\\x\\quorvane.ini 中 [translation] 一节的 from 写的是“ja”，不是可选的原文语言"});
    failures.push_back({.kind = K::same_language, .detail = "jp"});
    failures.push_back({.kind = K::signing, .detail = "无法打开系统库 libcrypto.so.3"});
    failures.push_back({.kind = K::missing_library, .detail = Text(http_library_name)});  // this system's
    for (int code : {20003, 52001, 52002, 54000, 54003, 54004, 54005, 58000, 58001, 58002, 90107, 59999})
        failures.push_back({.kind = K::service, .code = code, .detail = "Some English"});
    failures.push_back({.kind = K::service, .code = 54004, .piece = 3, .pieces = 7});
    failures.push_back({.kind = K::timed_out, .piece = 1, .pieces = 7});
    std::vector<std::pair<Failure, AccountOrigin>> refused;  // worded by where the account came from
    for (AccountOrigin origin : {AccountOrigin{AccountOrigin::Kind::file, "C:\\x\\quorvane.ini"},
                                 AccountOrigin{AccountOrigin::Kind::environment, {}}, AccountOrigin{}})
        for (int code : {52003, 54001})
            refused.push_back({{.kind = K::service, .code = code, .detail = "UNAUTHORIZED USER"}, origin});
    refused.push_back({{.kind = K::account, .detail = "环境变量 QUORVANE_APP_ID 应为数字"},
                       {AccountOrigin::Kind::environment, {}}});
    for (const Failure& f : failures) refused.push_back({f, {}});

    for (const auto& [f, account] : refused) {
        const std::string text = failure_text(f, account).str();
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
        // One colon a sentence; the program's pieces are 部分, never 长文; a message box has no
        // link, so the console is first named with the site's address.
        for (std::size_t from = 0, end; from < text.size(); from = end + 1) {
            end = std::min(text.find("。", from), text.size());
            const std::string sentence = text.substr(from, end - from);
            const std::size_t colon = sentence.find("：");
            EXPECT_TRUE(colon == std::string::npos || sentence.find("：", colon + 1) == std::string::npos) << sentence;
        }
        EXPECT_EQ(text.find("长文"), std::string::npos) << text;
        if (const std::size_t console = text.find("管理控制台"); console != std::string::npos) {
            EXPECT_NE(text.substr(0, console).find("fanyi-api.baidu.com"), std::string::npos) << text;
        }
    }
}

// The account dialog's problem line when the service refused the account it opens with: what
// happened first, then what to type; 52003 on the user's own account also tells of the service that
// must be opened.
TEST(FailureTextTest, ARefusedAccountsProblemLineSaysWhatToTypeInTheDialog) {
    for (const AccountOrigin& origin : {AccountOrigin{AccountOrigin::Kind::file, "C:\\x\\quorvane.ini"}, AccountOrigin{}})
        for (const int code : {52003, 54001}) {
            const Failure f{.kind = FailureKind::service, .code = code};
            const std::string problem = refused_account_problem(f, origin).str();
            std::printf("dialog %d %d: %s\n", static_cast<int>(origin.kind), code, problem.c_str());
            EXPECT_EQ(text_find(Text(problem), failure_what(f)), 1) << problem;
            EXPECT_TRUE(problem.ends_with("。")) << problem;
            EXPECT_EQ(problem.find("quorvane.ini"), std::string::npos) << "the dialog is the remedy: " << problem;
            const bool users_own = origin.kind == AccountOrigin::Kind::file;
            EXPECT_EQ(problem.find("开通“通用文本翻译”") != std::string::npos, users_own && code == 52003) << problem;
        }
}

// What each answer of the service tells the user to do: waiting only where waiting helps.
TEST(FailureTextTest, EachServiceCodeSaysWhatHelps) {
    struct Case {
        int code;
        std::vector<const char*> said, never;
    } cases[] = {
        {20003, {"拒绝翻译这段文字", "改写"}, {"稍后"}},  // the content, not the moment
        {54003, {"其他程序或电脑同时使用", "个人认证"}, {}},
        {54005, {"其他程序或电脑同时使用"}, {}},
        {59999, {"错误码 59999", "百度翻译开放平台"}, {"请稍后再试"}},  // unknown: waiting may not help
        {52001, {"请稍后再试"}, {}},
        {54004, {"本月免费额度已用完，且账户余额不足", "下月 1 日恢复"}, {"免费字符"}},
        {58000, {"服务器地址"}, {}},
        {58001, {"“译文语言”"}, {}},
    };
    for (const Case& c : cases) {
        const std::string text = failure_text({.kind = FailureKind::service, .code = c.code}).str();
        for (const char* word : c.said) EXPECT_NE(text.find(word), std::string::npos) << word << ": " << text;
        for (const char* word : c.never) EXPECT_EQ(text.find(word), std::string::npos) << word << ": " << text;
    }
}

TEST(TranslationFromReplyTest, OnlyOneWholeJsonObjectIsAReply) {
    struct Case {
        std::string json;
        bool whole;
    } cases[] = {
        {R"({})", true},
        {" \r\n{\"a\":[1,-2.5e+3,0.1,-0,1E5,true,false,null,\"\\u00e9\\n\\\"\",{},[]]}\r\n", true},
        {"{\"k\":\"\xE4\xBD\xA0\xF0\x9F\x98\x80\"}", true},  // UTF-8 as it comes
        {"", false},
        {"[]", false},
        {R"("a")", false},
        {R"({"a":1,})", false},
        {R"({"a":[1,]})", false},
        {R"({"a" 1})", false},
        {R"({"a":01})", false},
        {R"({"a":-})", false},
        {R"({"a":1.})", false},
        {R"({"a":.5})", false},
        {R"({"a":1e})", false},
        {R"({"a":"\x"})", false},
        {R"({"a":"\u12"})", false},
        {"{\"a\":\"line\nbreak\"}", false},  // a raw control character
        {R"({"a":tru})", false},
        {R"({"a":nulls})", false},
        {R"({"a":[{"b":[]}})", false},
        {R"({"a":1}})", false},
        // What a tokenizer alone lets through: separators missing, doubled or misplaced.
        {R"({"a":[1 2]})", false},
        {R"({"a":1 "b":2})", false},
        {R"({"a":"b":"c"})", false},
        {R"({"a":[1,2]:3})", false},
        {R"({"a"})", false},
        {R"({"a":})", false},
        {R"({"a":1,,"b":2})", false},
        {R"({,"a":1})", false},
        {R"({"a"::1})", false},
        {R"({"a":["b":1]})", false},
        {R"({1:2})", false},
        {R"({"a":1}{"b":2})", false},
        {R"({"a":1} x)", false},
        {std::string("{\"a\":1}\0", 8), false},
        {std::string("{\"a\":\"b\0c\"}", 11), false},
        // Not UTF-8: an overlong form, a surrogate, past U+10FFFF, a lone continuation, cut short.
        {"{\"a\":\"\xC0\x80\"}", false},
        {"{\"a\":\"\xED\xA0\x80\"}", false},
        {"{\"a\":\"\xF4\x90\x80\x80\"}", false},
        {"{\"a\":\"\x80\"}", false},
        {"{\"a\":\"\xE4\xBD\"}", false},
        {"\xEF\xBB\xBF{}", false},  // no byte-order mark
    };
    for (const auto& c : cases) EXPECT_EQ(read_reply(c.json, any_size).whole, c.whole) << c.json;
    // Nesting: as deep as the limit reads; deeper, even far deeper than a stack would allow, is
    // refused at once.
    auto nested = [](int depth) { return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; };
    EXPECT_TRUE(read_reply(nested(reply_nesting_limit), any_size).whole);
    EXPECT_FALSE(read_reply(nested(reply_nesting_limit + 1), any_size).whole);
    EXPECT_FALSE(read_reply(nested(1 << 20), any_size).whole);
    // Brackets inside strings are no nesting.
    EXPECT_TRUE(read_reply("{\"a\":\"" + std::string(1000, '[') + "\\\"[\"}", any_size).whole);
}

// Replies no real service sends, each with its decided outcome.
TEST(TranslationFromReplyTest, HostileJsonHasADecidedOutcome) {
    using K = FailureKind;
    struct Case {
        const char* what;
        std::string body;
        Text want;                       // when ok
        FailureKind kind = K::cannot_connect;  // untouched when ok
    } cases[] = {
        {"only trans_result[i].dst counts", R"({"dst":"top","trans_result":[{"src":"dst","more":{"dst":"in"},"x":[{"dst":"in"}],"dst":"A"}]})", "A"},
        {"a dst only deeper is none", R"({"trans_result":[{"src":"a","more":{"dst":"in"}}]})", {}, K::no_translation},
        {"error_code inside trans_result is ignored", R"({"trans_result":[{"error_code":"54001","dst":"A"}]})", "A"},
        {"error_code 52000 is success", R"({"error_code":"52000","trans_result":[{"dst":"A"}]})", "A"},
        {"error_code 0 is success", R"({"error_code":0,"trans_result":[{"dst":"A"}]})", "A"},
        {"error_code \"0\" is success", R"({"error_code":"0","trans_result":[{"dst":"A"}]})", "A"},
        {"error_code 0 without a dst is no translation", R"({"error_code":"0"})", {}, K::no_translation},
        {"an error_code that only starts with 0 is the service's", R"({"error_code":"0x1","trans_result":[{"dst":"A"}]})",
         {}, K::service},
        {"error_code of another type is ignored", R"({"error_code":null,"trans_result":[{"dst":"A"}]})", "A"},
        {"\\u0000 is dropped", R"({"trans_result":[{"dst":"a\u0000b"}]})", "ab"},
        {"a key with \\u0000 is another key", R"({"trans_result":[{"dst":"A","d\u0000st":"B"}]})", "A"},
        {"lone surrogates become U+FFFD", R"({"trans_result":[{"dst":"a\ud83db\ude00c\ud83d"}]})",
         from_utf8(u8"a\uFFFDb\uFFFDc\uFFFD")},
        {"a key written with escapes", R"({"trans_result":[{"d\u0073t":"A"}]})", "A"},
        {"the last of repeated keys counts", R"({"trans_result":[{"dst":"A","dst":"B"}],"x":1})", "B"},
        {"the last trans_result counts", R"({"trans_result":[{"dst":"A"}],"trans_result":[{"dst":"C"}]})", "C"},
        {"the last error_code counts", R"({"error_code":"54001","error_code":"52000","trans_result":[{"dst":"A"}]})",
         "A"},
        {"trailing garbage", R"({"trans_result":[{"dst":"A"}]} x)", {}, K::incomplete},
        {"a second object", R"({"trans_result":[{"dst":"A"}]}{"trans_result":[{"dst":"B"}]})", {}, K::incomplete},
        {"an entry without dst", R"({"trans_result":[{"dst":"A"},{"src":"b"}]})", {}, K::no_translation},
        {"a dst that is no string", R"({"trans_result":[{"dst":null}]})", {}, K::no_translation},
        {"an entry that is no object", R"({"trans_result":["A"]})", {}, K::no_translation},
        {"trans_result no array", R"({"trans_result":{"dst":"A"}})", {}, K::no_translation},
        {"an empty trans_result", R"({"trans_result":[]})", {}, K::no_translation},
        {"not UTF-8", "{\"trans_result\":[{\"dst\":\"\xFF\"}]}", {}, K::incomplete},
        {"too deep", "{\"trans_result\":[{\"dst\":\"A\"}],\"x\":" + std::string(100, '[') + std::string(100, ']') + "}",
         {}, K::incomplete},
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(reply(c.body), "x");
        EXPECT_EQ(t.ok, c.kind == K::cannot_connect) << c.what << ": " << failure_text(t.failure).str();
        EXPECT_EQ(t.failure.kind, c.kind) << c.what;
        EXPECT_EQ(t.text, c.want) << c.what;
    }
}

TEST(TranslationFromReplyTest, BlankLinesOfTheSourceAreKept) {
    const std::string two = R"({"trans_result":[{"src":"one","dst":"1"},{"src":"two","dst":"2"}]})";
    const std::string three = R"({"trans_result":[{"src":"one","dst":"1"},{"src":"","dst":""},{"src":"two","dst":"2"}]})";
    struct Case {
        std::string body;
        const char* source;
        Text want;
    } cases[] = {
        {two, "one\r\n\r\ntwo", "1\r\n\r\n2"},        // an entry a non-blank line, as the service answers
        {three, "one\r\n\r\ntwo", "1\r\n\r\n2"},      // an entry a line
        {two, "one\r\n\r\n\r\ntwo", "1\r\n\r\n\r\n2"},
        {two, "\r\none\r\ntwo\r\n", "\r\n1\r\n2\r\n"},
        {three, "one\r\ntwo", "1\r\n\r\n2"},          // counts that fit neither: as they came
    };
    for (const auto& c : cases) {
        Translation t = translation_from_reply(reply(c.body), c.source);
        EXPECT_TRUE(t.ok) << c.source;
        EXPECT_EQ(t.text, c.want) << c.source;
    }
}

// The heads of the requests the stand-in has logged (standin.log, beside the tests) whose q is
// "fault:MODES pipeline": this test's own, whatever other tests ask of the same stand-in meanwhile.
std::vector<std::string> logged_heads(const std::string& modes) {
    std::ifstream in("standin.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> heads;
    for (std::size_t at = log.find("--- "); at != std::string::npos;) {
        const std::size_t next = log.find("\n--- ", at);
        const std::string entry = log.substr(at, next == std::string::npos ? next : next - at);
        const std::size_t query = entry.find("\nquery: ");
        if (query != std::string::npos && entry.find("&q=fault:" + modes + "%20pipeline&", query) != std::string::npos)
            heads.push_back(entry.substr(0, query + 1));
        at = next == std::string::npos ? next : next + 1;
    }
    return heads;
}

// The whole road against the stand-in: the signed URL as built, sent to 127.0.0.1 in place of the service.
class PipelineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service"; }

    static Translation translate_locally(const Text& source) {
        return translation_from_reply(http_get(redirected_to_stand_in(signed_url(source))), source);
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
        // The service answers no blank line: each stays where it was.
        {"hello\r\n\r\nworld", "你好\r\n\r\n世界"},
        {"\r\nhello\r\n \t\r\nworld\r\n", "\r\n你好\r\n\r\n世界\r\n"},
    };
    for (const auto& c : cases) {
        Translation t = translate_locally(c.source);
        EXPECT_TRUE(t.ok) << c.source.str() << ": " << failure_text(t.failure).str();
        EXPECT_EQ(t.text, c.want) << c.source.str();
    }
}

// A service that answers every line, blank ones too, gives the same translation.
TEST_F(PipelineTest, AnEntryForEveryLineKeepsTheBlankLinesToo) {
    Translation t = translation_from_reply(http_get(fault_url("blanklines%20hello%0D%0A%0D%0Aworld")),
                                           "hello\r\n\r\nworld");
    EXPECT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_EQ(t.text, Text("你好\r\n\r\n世界"));
}

TEST_F(PipelineTest, ServiceErrorsAreReported) {
    Text url = redirected_to_stand_in(signed_url("hello"));
    Text bad_sign = text_concat({text_left(url, text_length(url) - 32), "00000000000000000000000000000000"});
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string s = url.str();
        return Text(s.replace(s.find(from), from.size(), to));
    };
    Text other_app = replaced("appid=52718364950127384", "appid=11111111111111111");
    Text empty_q = replaced("&q=%68%65%6C%6C%6F&", "&q=&");
    struct Case {
        Text url, code;
    } cases[] = {{bad_sign, "54001"}, {other_app, "52003"}, {empty_q, "54000"}};
    for (const auto& c : cases) {
        Translation t = translation_from_reply(http_get(c.url), "hello");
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
        // A server asking for a logon (Negotiate, NTLM, Basic) gets none: its 401 is the answer.
        {"authenticate", false, K::http_status, 401},
    };
    for (const auto& c : cases) {
        const std::size_t before = logged_heads(c.modes).size();
        Translation t = translation_from_reply(http_get(fault_url(c.modes + "%20pipeline")), "pipeline");
        EXPECT_EQ(t.ok, c.ok) << c.modes << ": " << failure_text(t.failure).str();
        EXPECT_EQ(t.failure.kind, c.kind) << c.modes;
        EXPECT_EQ(t.failure.code, c.code) << c.modes;
        // One request whatever came back, none sent again, and no credentials in it for anyone.
        std::vector<std::string> heads = logged_heads(c.modes);
        ASSERT_EQ(heads.size(), before + 1) << c.modes;
        std::string head = heads.back();
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(head.find("\nauthorization:"), std::string::npos) << c.modes << ":\n" << heads.back();
        EXPECT_EQ(head.find("\nproxy-authorization:"), std::string::npos) << c.modes << ":\n" << heads.back();
    }
    Translation refused = translation_from_reply(http_get(service_url("q=x", stand_in().refused_port)), "x");
    EXPECT_EQ(refused.failure.kind, K::cannot_connect);
}

}  // namespace
