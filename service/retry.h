// The service's limits as a policy: which failures are waited out, and for how long.
#pragma once

#include <cstdint>
#include <optional>

#include "failure/failure.h"

// How long to wait before sending the same piece again after its `attempt`-th failure (1 for the
// first); nothing when it is not sent again.
std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt);

// After a failure of this kind, how far apart the pieces that follow go; 0 when it asks for nothing.
std::uint32_t spacing_after(const Failure& failure);
