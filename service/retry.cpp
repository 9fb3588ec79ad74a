/*
 * Turns a failure's service-code rule into timing: retry_delay gives the wait before resending a
 * piece after its nth failure, and spacing_after the gap kept between later pieces.
 */
#include "service/retry.h"

#include "failure/service_codes.h"

std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt) {
    if (failure.kind != FailureKind::service || attempt < 1) return {};
    const ServiceCodeRule rule = service_code_rule(failure.code);
    switch (rule.retry) {
    case Retry::once:
        if (attempt == 1) return rule.wait_ms;
        return {};
    case Retry::waited_out:  // longer each time, then given up
        // Doubles each try: a 500 ms rule waits 500, then 1000, then 2000 ms.
        if (attempt <= waited_out_tries) return rule.wait_ms << (attempt - 1);
        return {};
    case Retry::never: return {};
    }
    return {};
}

std::uint32_t spacing_after(const Failure& failure) {
    if (failure.kind != FailureKind::service) return 0;
    const ServiceCodeRule rule = service_code_rule(failure.code);
    return rule.retry == Retry::waited_out ? rule.wait_ms : 0;
}
