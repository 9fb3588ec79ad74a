// Reading replies of 1 KiB to the 8 MiB cap, from the bytes to the translation: the time should
// grow linearly. Prints the best of several runs for each, in ms. Runs on both builds (under Wine
// for Windows): decode_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/http.h"
#include "reply/reply.h"
#include "reply/reply_json.h"
#include "advice/failure_text.h"

namespace {

constexpr std::size_t any_size = SIZE_MAX;  // no limit but the body's

// A reply as the service sends it: one dst, mostly \uXXXX escapes, some ASCII, a few other escapes.
std::string escaped_reply(std::size_t size) {
    std::string dst;
    const char* pieces[] = {R"(\u4f60\u597d)", R"(\uff0c)", " world ", R"(\"q\")",
                            R"(\u2019s)",      R"(\\)",     R"(\/)",   " 50 "};
    for (std::size_t k = 0; dst.size() < size; ++k) dst += pieces[k % std::size(pieces)];
    return R"({"from":"en","to":"zh","trans_result":[{"src":"hello","dst":")" + dst + R"("}]})";
}

// The same text left raw in UTF-8.
std::string raw_reply(std::size_t size) {
    std::string dst;
    const char* pieces[] = {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xEF\xBC\x8C", " world ", "\xE2\x82\xAC 50 "};
    for (std::size_t k = 0; dst.size() < size; ++k) dst += pieces[k % std::size(pieces)];
    return R"({"from":"en","to":"zh","trans_result":[{"src":"hello","dst":")" + dst + R"("}]})";
}

// Many short entries: a line each, a blank line between every two in the source.
std::string entries_reply(std::size_t size, std::string& source) {
    std::string body = R"({"from":"en","to":"zh","trans_result":[)";
    source.clear();
    for (std::size_t k = 0; body.size() < size; ++k) {
        body += std::string(k ? "," : "") + R"({"src":"hello world","dst":"\u4f60\u597d\uff0c\u4e16\u754c"})";
        source += k ? "\r\n\r\nhello world" : "hello world";
    }
    return body + "]}";
}

// The JSON read alone, before any conversion.
double best_parse_ms(const std::string& body, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const ReplyFields fields = read_reply(body, any_size);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        if (fields.dsts.empty()) std::exit(1);
        best = std::min(best, took.count());
    }
    return best;
}

double best_ms(const std::string& body, const std::string& source, int runs) {
    const HttpReply reply{ByteBuffer(body), std::nullopt, 200};
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const Translation t = translation_from_reply(reply, source);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
        if (!t.ok) {
            std::printf("failed: %s\n", failure_text(t.failure).c_str());
            std::exit(1);
        }
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    // Each column the best of the runs, in ms: the JSON read of the escaped reply, then the whole
    // reading (JSON, conversion, lines) of each kind of reply.
    std::printf("%-10s %12s %12s %12s %12s\n", "size", "parse", "escaped", "raw", "entries");
    for (std::size_t size : {std::size_t(1) << 10, std::size_t(1) << 20, std::size_t(2) << 20, std::size_t(4) << 20,
                              std::size_t(8) << 20}) {
        std::string source;
        const std::string entries = entries_reply(size, source);
        const std::string escaped = escaped_reply(size);
        std::printf("%-10zu %12.2f %12.2f %12.2f %12.2f\n", size, best_parse_ms(escaped, runs),
                    best_ms(escaped, "hello", runs), best_ms(raw_reply(size), "hello", runs),
                    best_ms(entries, source, runs));
    }
}
