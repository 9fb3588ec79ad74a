// One HTTP GET or POST, bounded whatever the other end does: the body read so far, and how it ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "failure/failure.h"
#include "net/cancel.h"
#include "text/text.h"

struct HttpReply {
    ByteBuffer body;  // whatever was read, even on failure
    // Why the exchange ended early: cannot_connect, timed_out, dropped, too_large, cancelled,
    // missing_library, certificate, tls_unsupported or proxy. Nothing when the whole reply was read.
    std::optional<FailureKind> failure = FailureKind::cannot_connect;
    int status = 0;  // HTTP status code, 0 when none was received
};

// What bounds one exchange.
struct HttpLimits {
    std::uint32_t inactivity_ms;  // nothing received, or nothing sent, for this long
    std::uint32_t deadline_ms;    // from the start of the connect to the last byte
    std::size_t body_cap;         // bytes of body
};

// One GET of an http:// or https:// URL, or with `form` given a POST of it as the URL's
// application/x-www-form-urlencoded body, through the system's proxy if one is set, run to its end
// on the calling thread (a worker, never the window's). A cancel of `token` ends it promptly as
// cancelled. Redirects are never followed: a 3xx reply is returned as it came.
HttpReply http_request(const Text& url, const CancelToken& token, const HttpLimits& limits, const Text& form = {});

// The system library the exchange runs on, for the notice when it cannot be opened.
extern const char http_library_name[];
