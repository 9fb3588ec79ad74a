// The one entry point of the client: a text in, its translation or the reason it failed out.
#pragma once

#include <functional>

#include "client/account.h"
#include "client/cancel.h"
#include "client/reply.h"
#include "text/text.h"

// Where a translation in flight is: piece `at` of `of` on its way, or a wait for the rate limit.
struct Progress {
    int at = 1;
    int of = 1;
    bool waiting = false;
};
using ProgressReport = std::function<void(const Progress&)>;

// A text of any length: in pieces the service takes, each waited out past the rate limit. Runs to
// its end on the calling thread (a worker); a cancel of `token` ends it promptly, failed as
// cancelled. `report` hears of each piece sent and each wait, when there are several pieces or a
// wait, on the calling thread.
Translation translate_text(const Text& source, const Account& account, const CancelToken& token,
                           const ProgressReport& report);
