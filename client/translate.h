// The one entry point of the client: a text in, its translation or the reason it failed out.
#pragma once

#include <functional>

#include "client/http.h"
#include "text/text.h"

struct Translation {
    bool ok = false;
    Text text{};             // the translation, when ok
    Text reason{};           // why it failed, for the user, when not ok
    Text service_code{};     // the service's error code, when it refused
    bool abandoned = false;  // the program is closing: nothing more may be sent or waited for
};

// Where a translation in flight is: piece `at` of `of` on its way, or a wait for the rate limit.
struct Progress {
    int at = 1;
    int of = 1;
    bool waiting = false;
};
using ProgressReport = std::function<void(const Progress&)>;

// A text of any length: in pieces the service takes, each waited out past the rate limit.
// `report` hears of each piece sent and each wait, when there are several pieces or a wait.
Translation translate_text(const Text& source, const ProgressReport& report = {});

// The translation a reply carries: every dst in order, joined by CR LF; or the reason there is none.
Translation translation_from_reply(const HttpReply& reply);
