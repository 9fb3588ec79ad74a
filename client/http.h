// One HTTP GET; the body read so far, and how the exchange ended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/cancel.h"
#include "text/text.h"

enum class HttpOutcome {
    completed,        // the whole reply was read
    cannot_connect,   // no connection was made (refused, host unknown, no network)
    timed_out,        // nothing moved for the inactivity time-out, or the whole exchange outlasted its deadline
    dropped,          // the connection broke while the reply was coming in
    too_large,        // the body passed the cap and was given up
    cancelled,        // ended early through the token: the program is closing
    missing_library,  // the system's HTTP library could not be opened
    certificate,      // the server's certificate did not pass (untrusted, wrong name, expired)
    tls_unsupported,  // no TLS could be negotiated: the system's TLS is too old for the server
    proxy,            // the proxy could not be reached or refused the tunnel
};

struct HttpReply {
    Text body;  // up to the first zero byte; whatever was read, even on failure
    HttpOutcome outcome = HttpOutcome::cannot_connect;
    int status = 0;  // HTTP status code, 0 when none was received
};

// What bounds one exchange, whatever the other end does. A real reply is far below the cap: 6000
// bytes of text come back in well under 200 KB.
struct HttpLimits {
    std::uint32_t inactivity_ms = 18000;  // nothing received, or nothing sent, for this long
    std::uint32_t deadline_ms = 60000;    // from the start of the connect to the last byte
    std::size_t body_cap = 8u << 20;      // bytes of body
};

// One GET of an http:// or https:// URL, through the system's proxy if one is set, run to its end on the calling thread (a worker, never the window's). A cancel of `token`
// ends it promptly with HttpOutcome::cancelled. Redirects are never followed: a 3xx reply is
// returned as it came.
HttpReply http_request(const Text& url, const CancelToken& token = CancelToken::never(),
                       const HttpLimits& limits = {});

// What both builds call themselves on the wire: the browser the service has always seen.
inline constexpr char http_user_agent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The system library the exchange runs on, for the notice when it cannot be opened.
extern const char http_library_name[];
