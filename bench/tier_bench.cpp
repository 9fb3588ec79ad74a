// 12,000 characters of English as each tier sends them, against the stand-in as an account of that
// tier (tools/standin.py --tier ...): its pieces (1000 characters in a GET, or up to 6000 with the
// long ones as POST forms) and its pace, through the client's whole pipeline. Prints the requests
// and the time of each.
// Usage: tier_bench STANDARD_PORT ADVANCED_PORT LOG_STANDARD LOG_ADVANCED
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "advice/failure_text.h"
#include "service/signing.h"
#include "service/translate_pieces.h"
#include "tests/long_document.h"
#include "tests/standin.h"

namespace {

std::string whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const char* name, Tier tier, int port, const std::string& log, const Text& source) {
    const std::size_t start = whole_file(log).size();
    const Text service = text_concat({"http://127.0.0.1:", to_text(port), "/api/trans/vip/translate"});
    const auto t0 = std::chrono::steady_clock::now();
    const Translation t = translate_in_pieces(
        source,
        [&](const Text& piece) {
            const SentRequest out = as_sent({redirected_to_stand_in(signed_url(piece), port), true}, service);
            return translation_from_reply(http_request(out.url, CancelToken{}, exchange_limits, out.form), piece);
        },
        CancelToken{}, {}, tier_pacing(tier));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!t.ok) {
        std::printf("%s failed: %s\n", name, failure_text(t.failure).c_str());
        return 1;
    }
    int requests = 0, posts = 0, refused = 0;
    for (const Logged& l : logged_requests(whole_file(log).substr(start))) {
        ++requests;
        posts += l.posted;
        refused += !l.refused.empty();
    }
    std::printf("%s: %d requests (%d as POST, %d refused), %.2f s\n", name, requests, posts, refused, took);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: tier_bench STANDARD_PORT ADVANCED_PORT LOG_STANDARD LOG_ADVANCED\n");
        return 2;
    }
    std::string text;
    for (int i = 0; text.size() < 12000; ++i) text += "Sentence number " + std::to_string(i) + " of a long text. ";
    text.resize(12000);
    const Text source(text);
    return run("standard tier, 1000-character pieces", Tier::standard, std::atoi(argv[1]), argv[3], source) ||
           run("advanced tier, pieces up to 6000", Tier::advanced, std::atoi(argv[2]), argv[4], source);
}
