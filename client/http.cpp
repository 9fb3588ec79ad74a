// The portable half of the HTTP fetch: the limits, and the wait around one exchange.
#include "client/http.h"

#include <cstdlib>
#include <sstream>

#include "text/events.h"

const HttpLimits& http_limits() {
    // Built once on the first call and shared after that; a function-local static is initialized
    // exactly once, even across threads.
    static const HttpLimits limits = [] {
        HttpLimits read;
        std::uint32_t deadline_ms = 0;
        std::size_t body_cap = 0;
        const char* test = std::getenv("QUORVANE_TEST_HTTP_LIMITS");
        // The variable holds two numbers, deadline then cap, such as "500 1024". Unless both
        // parse, neither default changes, and inactivity_ms is never touched.
        if (test && std::istringstream(test) >> deadline_ms >> body_cap) {
            read.deadline_ms = deadline_ms;
            read.body_cap = body_cap;
        }
        return read;
    }();
    return limits;
}

HttpReply http_request(const Text& url) {
    HttpExchange exchange;
    HttpReply reply;
    if (!wait_for_worker([&] { reply = exchange.run(url); }, [&] { exchange.abandon(); }))
        reply.outcome = HttpOutcome::abandoned;
    return reply;
}
