// The translation service's error codes, each written once: its name, whether the piece goes again,
// whether its characters count toward the month, and whether the account was refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "failure/failure.h"

// By name; the value is the number the service sends.
enum class ServiceCode : int {
    content_refused = 20003,         // the text itself was refused
    timed_out = 52001,               // the service's own time-out
    system_error = 52002,            // the service's internal error
    unauthorized = 52003,            // the APP ID is unknown, or its service is not opened
    missing_parameter = 54000,       // a parameter empty or too long
    bad_sign = 54001,                // the sign did not match: the secret key is wrong
    rate_limited = 54003,            // requests closer together than the tier allows
    no_balance = 54004,              // no free characters left and no balance
    long_queries_too_close = 54005,  // long queries closer together than the service allows
    address_refused = 58000,         // this machine's IP address is not allowed
    language_unsupported = 58001,    // the target language is not offered
    service_closed = 58002,          // the service is not opened, or was stopped
    identity_unverified = 90107,     // the account's identity is not verified
};

enum class Retry {
    never,       // sending it again would not mend it
    once,        // a passing fault: one more try after the wait
    waited_out,  // the service's own limit: tried again after each wait, each twice the last
};

// A limit is waited out this many times; the failure after that stands.
inline constexpr int waited_out_tries = 3;

struct ServiceCodeRule {
    ServiceCode code;
    Retry retry;
    std::uint32_t wait_ms;  // before the next try; after a limit, also the least time between pieces
    bool counted;           // its characters count toward the month's usage
    bool account_refused;   // the APP ID or the key was refused: the account dialog mends it
};

inline constexpr std::array service_codes{
    //              code                                 retry              wait_ms  counted  account_refused
    // The text was read before it was refused.
    ServiceCodeRule{ServiceCode::content_refused,        Retry::never,      0,       true,    false},
    // No translation came of these, and the piece goes again, which would count it twice.
    ServiceCodeRule{ServiceCode::timed_out,              Retry::once,       1000,    false,   false},
    ServiceCodeRule{ServiceCode::system_error,           Retry::once,       1000,    false,   false},
    // Refused before any translation: the same request again gets the same answer.
    ServiceCodeRule{ServiceCode::unauthorized,           Retry::never,      0,       false,   true},
    ServiceCodeRule{ServiceCode::bad_sign,               Retry::never,      0,       false,   true},
    ServiceCodeRule{ServiceCode::missing_parameter,      Retry::never,      0,       false,   false},
    ServiceCodeRule{ServiceCode::address_refused,        Retry::never,      0,       false,   false},
    ServiceCodeRule{ServiceCode::language_unsupported,   Retry::never,      0,       false,   false},
    ServiceCodeRule{ServiceCode::service_closed,         Retry::never,      0,       false,   false},
    ServiceCodeRule{ServiceCode::identity_unverified,    Retry::never,      0,       false,   false},
    // Neither translated nor charged.
    ServiceCodeRule{ServiceCode::no_balance,             Retry::never,      0,       false,   false},
    // The limits, refused before any translation; long queries wait the 3 s the service asks for.
    ServiceCodeRule{ServiceCode::rate_limited,           Retry::waited_out, 1000,    false,   false},
    ServiceCodeRule{ServiceCode::long_queries_too_close, Retry::waited_out, 3000,    false,   false},
};

static_assert(
    [] {
        for (std::size_t i = 0; i < service_codes.size(); ++i)
            for (std::size_t j = i + 1; j < service_codes.size(); ++j)
                if (service_codes[i].code == service_codes[j].code) return false;
        return true;
    }(),
    "a code in the table twice");

// A code not known here: not sent again, and counted, since a count too high only warns early.
inline constexpr ServiceCodeRule unknown_service_code{ServiceCode{}, Retry::never, 0, true, false};

constexpr ServiceCodeRule service_code_rule(int code) {
    for (const ServiceCodeRule& rule : service_codes)
        if (static_cast<int>(rule.code) == code) return rule;
    return unknown_service_code;
}

// The service's own error reply with this code: an HTTP status of the same number is not one.
constexpr bool is_service_code(const Failure& failure, ServiceCode code) {
    return failure.kind == FailureKind::service && failure.code == static_cast<int>(code);
}
