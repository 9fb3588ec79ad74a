// Figures of the HTTP fetch against the stand-in service (tools/standin.py) on loopback: the
// time of one complete exchange, its worker included. Usage: http_bench PORT|BASE [EXCHANGES], where
// BASE is a scheme and host such as https://fanyi-api.baidu.com (inside the stand-in's namespace,
// where its test CA is trusted), so that TLS can be set against plain HTTP.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "service/signing.h"
#include "service/translate.h"
#include "tests/resident_memory.h"
#include "tests/standin.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Text url(const std::string& base, const std::string& query) {
    return Text(base + "/api/trans/vip/translate?" + query);
}

// A real signed request for "hello", as the translate command sends it.
std::string hello_query() {
    Text sign = md5_hex(ByteBuffer(std::string("52718364950127384") + "hello" + "32768" + "Hq7ZrW2mTfo9YcNp_Lx3"));
    return "appid=52718364950127384&q=%68%65%6C%6C%6F&from=auto&to=zh&salt=32768&sign=" + sign.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: http_bench PORT|BASE [EXCHANGES]\n");
        return 2;
    }
    const std::string where = argv[1];
    const std::string base = where.starts_with("http") ? where : "http://127.0.0.1:" + where;
    int exchanges = argc > 2 ? std::atoi(argv[2]) : 200;

    Text hello = url(base, hello_query());
    std::vector<double> times;
    int failed = 0;
    for (int i = 0; i < exchanges; ++i) {
        auto start = Clock::now();
        HttpReply reply = http_get(hello);
        times.push_back(ms_between(start, Clock::now()));
        if (reply.failure != std::nullopt || reply.status != 200 || reply.body.empty()) ++failed;
    }
    std::sort(times.begin(), times.end());
    std::printf("peak resident memory before the endless reply: %ld KiB\n", peak_resident_kib());
    auto start = Clock::now();
    HttpReply endless = http_get(url(base, "q=fault:endless"));
    std::printf(
        "endless reply (cap %zu bytes, deadline %u ms): given up after %.0f ms as outcome %d; peak resident "
        "memory %ld KiB\n",
        exchange_limits.body_cap, exchange_limits.deadline_ms, ms_between(start, Clock::now()),
        static_cast<int>(endless.failure.value_or(FailureKind::cannot_connect)), peak_resident_kib());
    std::printf(
        "one exchange with the stand-in at %s, %d runs: median %.3f ms, min %.3f ms, p90 %.3f ms, max %.3f ms"
        " (%d failed)\n",
        base.c_str(), exchanges, times[times.size() / 2], times.front(), times[times.size() * 9 / 10], times.back(),
        failed);
    return failed == 0 ? 0 : 1;
}
