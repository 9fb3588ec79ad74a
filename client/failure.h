// Why a translation failed, as a value: the pipeline decides on it, and the user's words are made
// from it in one place.
#pragma once

#include <cstdint>
#include <optional>

#include "client/account.h"
#include "text/text.h"

enum class FailureKind {
    cannot_connect,   // no connection was made (refused, host unknown, no network)
    timed_out,        // nothing moved for too long, or the exchange outlasted its deadline
    dropped,          // the connection broke while the reply came in
    redirected,       // a 3xx, never followed
    http_status,      // a status other than 200 without the service's error reply
    service,          // the service's own error reply: code and message
    too_large,        // the reply passed the cap
    incomplete,       // not one whole JSON object
    no_translation,   // a whole reply without a dst
    account,          // the account set up here cannot be used: detail says why
    signing,          // no MD5 digest: detail says why
    missing_library,  // the system's HTTP library could not be opened: detail names it
    cancelled,        // the program is closing
    certificate,      // the service's certificate did not pass: the network may be intercepting
    tls_unsupported,  // the system could not negotiate TLS with the service (an old Windows)
    proxy,            // the system's proxy could not be reached or refused the connection
    service_url,      // the account file's [service] url is not one to use: detail says why
    target_language,  // the account file's [translation] to is not one to use: detail says why
};

struct Failure {
    FailureKind kind = FailureKind::cannot_connect;
    int code = 0;              // the service's error code, or the HTTP status
    Text detail{};             // the service's message, or what the kind says
    AccountOrigin account{};   // where the account the service refused came from
    int piece = 0, pieces = 0; // the piece that failed, when the text went in several
};

// How long to wait before sending the same piece again after its `attempt`-th failure (1 for the
// first); nothing when it is not sent again.
std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt);

// After a failure of this kind, how far apart the pieces that follow go; 0 when it asks for nothing.
std::uint32_t spacing_after(const Failure& failure);

// What happened, alone, as a sentence.
Text failure_what(const Failure& failure);

// What the user reads: what happened, then what to do. `account_command` is where the account
// dialog's menu item is, as the next step names it.
Text failure_text(const Failure& failure, std::string_view account_command = "“翻译账户…”");
