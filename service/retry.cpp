#include "service/retry.h"

std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt) {
    if (failure.kind != FailureKind::service) return {};
    switch (failure.code) {
    case 54003:  // the rate limit: waited out longer each time, then given up
        if (attempt >= 1 && attempt <= 3) return 1000u << (attempt - 1);
        return {};
    case 54005:  // long queries too close together: the service asks for 3 s
        if (attempt >= 1 && attempt <= 3) return 3000u << (attempt - 1);
        return {};
    case 52001:  // the service's own time-out and system error: one more try
    case 52002:
        if (attempt == 1) return 1000u;
        return {};
    default: return {};
    }
}

std::uint32_t spacing_after(const Failure& failure) {
    if (failure.kind != FailureKind::service) return 0;
    if (failure.code == 54005) return 3000;
    if (failure.code == 54003) return 1000;
    return 0;
}
