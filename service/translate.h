// The one entry point of the translation service: a text in, its translation or the reason it
// failed out.
#pragma once

#include <functional>

#include "account/account.h"
#include "net/cancel.h"
#include "net/http.h"
#include "reply/reply.h"
#include "text/text.h"

// What bounds each exchange with the service. A real reply is far below the cap: 6000 bytes of
// text come back in well under 200 KB.
inline constexpr HttpLimits exchange_limits{.inactivity_ms = 18000, .deadline_ms = 60000, .body_cap = 8u << 20};

// Where a translation in flight is: piece `at` of `of` on its way, or a wait for the rate limit.
struct Progress {
    int at = 1;
    int of = 1;
    bool waiting = false;
};
using ProgressReport = std::function<void(const Progress&)>;

// A text of any length: in pieces the service takes, each waited out past the rate limit. Runs to
// its end on the calling thread (a worker); a cancel of `token` ends it promptly, failed as
// cancelled; running out of memory fails it as too large. `report` hears of each piece sent and
// each wait, when there are several pieces or a wait, on the calling thread.
Translation translate_text(const Text& source, const Configuration& with, const CancelToken& token,
                           const ProgressReport& report);
