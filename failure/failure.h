// Why a translation failed, as a value: the exchange, the reply and the service all end in one, the
// pipeline decides on it, and the user's words are made from it in one place.
#pragma once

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
    cancelled,        // ended early through the cancel token: the program is closing
    certificate,      // the server's certificate did not pass (untrusted, wrong name, expired)
    tls_unsupported,  // the system could not negotiate TLS with the service (an old Windows)
    proxy,            // the system's proxy could not be reached or refused the connection
    service_url,      // the account file's [service] url is not one to use: detail says why
    target_language,  // the account file's [translation] to is not one to use: detail says why
    source_language,  // the account file's [translation] from is not one to use: detail says why
    same_language,    // the source language chosen is the target: detail is its code; nothing sent
};

struct Failure {
    FailureKind kind = FailureKind::cannot_connect;
    int code = 0;              // the service's error code, or the HTTP status
    Text detail{};             // the service's message, or what the kind says
    int piece = 0, pieces = 0; // the piece that failed, when the text went in several
};
