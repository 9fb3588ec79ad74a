// The one entry point of the translation service: a text in, its translation or the reason it
// failed out.
#pragma once

#include <functional>
#include <optional>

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

// The first fault of the account or the settings, which keeps any text from going out. Inline, so
// that the window asks it without taking translate_text along (a test of the window replaces that).
inline std::optional<Failure> configuration_fault(const Configuration& with) {
    const Settings& settings = with.settings;
    if (!with.account.fault.empty()) return Failure{FailureKind::account, 0, with.account.fault};
    if (!settings.service_fault.empty()) return Failure{FailureKind::service_url, 0, settings.service_fault};
    if (!settings.target_fault.empty()) return Failure{FailureKind::target_language, 0, settings.target_fault};
    if (!settings.source_fault.empty()) return Failure{FailureKind::source_language, 0, settings.source_fault};
    return std::nullopt;
}

// A text of any length: in pieces the service takes, each waited out past the rate limit. Runs to
// its end on the calling thread (a worker); a cancel of `token` ends it promptly, failed as
// cancelled; running out of memory fails it as too large. `report` hears of each piece sent and
// each wait, when there are several pieces or a wait, on the calling thread.
Translation translate_text(const Text& source, const Configuration& with, const CancelToken& token,
                           const ProgressReport& report);
