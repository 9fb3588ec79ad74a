// The 12 KB translation of the free-tier tests (tests/long_document.h) against the stand-in as a
// free-tier account (tools/standin.py --tier standard), through the client's whole pipeline, set
// beside the least time the tier allows for the same pieces: one request a second, and a q over
// 1000 bytes of UTF-8 no sooner than 3 s after the previous such q (the spacing the service asks
// for with 54005). That floor is worked out from the pieces the stand-in accepted, read from its log.
// Usage: free_tier_bench PORT LOG [RUNS]   (LOG: the stand-in's request log; Z:/... under Wine)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "advice/failure_text.h"
#include "service/signing.h"
#include "service/translate_pieces.h"
#include "tests/long_document.h"
#include "tests/standin.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double request_spacing_s = 1.0;
constexpr double long_query_spacing_s = 3.0;
constexpr std::size_t long_query_bytes = 1000;

std::string log_from(const std::string& path, std::size_t start) {
    std::ifstream in(path, std::ios::binary);
    std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return start < all.size() ? all.substr(start) : std::string();
}

// Sending the accepted pieces as early as the tier allows: the time from the first to the last.
double least_the_tier_allows(const std::vector<Logged>& accepted) {
    double at = 0, last_long = -long_query_spacing_s;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        const bool long_query = accepted[i].q.size() > long_query_bytes;
        if (i > 0) at += request_spacing_s;
        if (long_query) {
            at = std::max(at, last_long + long_query_spacing_s);
            last_long = at;
        }
    }
    return at;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: free_tier_bench PORT LOG [RUNS]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string log = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const Text source(twelve_kilobytes().text);
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        // Each run starts as a user's first translation would: nothing sent within 3 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        const std::size_t start = log_from(log, 0).size();
        const Clock::time_point t0 = Clock::now();
        const Translation t = translate_in_pieces(
            source,
            [port](const Text& piece) {
                return translation_from_reply(http_get(redirected_to_stand_in(signed_url(piece), port)), piece);
            },
            CancelToken{}, [](const Progress&) {});
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!t.ok) {
            std::printf("run %d failed: %s\n", run + 1, failure_text(t.failure).c_str());
            return 1;
        }
        std::vector<Logged> accepted;
        int refused_54003 = 0, refused_54005 = 0;
        for (const Logged& l : logged_requests(log_from(log, start))) {
            if (l.refused.empty()) accepted.push_back(l);
            refused_54003 += l.refused == "54003";
            refused_54005 += l.refused == "54005";
        }
        std::size_t long_queries = 0;
        for (const Logged& l : accepted) long_queries += l.q.size() > long_query_bytes;
        const double floor = least_the_tier_allows(accepted);
        ratios.push_back(took / floor);
        std::printf("run %d: %zu pieces (%zu over 1000 bytes), refused 54003 x%d, 54005 x%d; %.2f s against the "
                    "tier's least %.2f s: %.3f\n",
                    run + 1, accepted.size(), long_queries, refused_54003, refused_54005, took, floor, took / floor);
        std::fflush(stdout);  // each run as it ends: they take half a minute
    }
    std::printf("12 KB on the free tier: median %.3f x the least the tier allows (goal under 1.2), %d runs\n",
                median(ratios), runs);
}
