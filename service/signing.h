// The signed request URL of one translation.
#pragma once

#include <cstdint>
#include <string_view>

#include "account/account.h"
#include "text/text.h"

// A digest byte's two hex digits: its high nibble (the value shifted right by bits modulo 32, the
// sign copied in) and its low one (a bitwise AND of the two 32-bit values).
std::int32_t shift_right(std::int32_t value, int bits);
std::int32_t bit_and(std::int32_t a, std::int32_t b);

// MD5 of the bytes as 32 lower-case hex digits, high nibble first; empty when the system cannot
// compute it.
Text md5_hex(const ByteBuffer& data);

// Five decimal digits from 32768 to 65535: a draw of a freshly seeded generator.
Text fresh_salt();

// The URL, and whether a digest could be computed for its sign (without one the sign is empty,
// which the service only refuses).
struct SignedUrl {
    Text url;
    bool signed_ok = false;
};
// The query goes after `service_url`; `to` is the target language's code, never "auto"; `from`
// the source's, "auto" for the service to detect; `glossary` asks for the account's 术语库
// (action=1, which the sign does not cover).
SignedUrl sign_request(const Account& account, const Text& service_url, const Text& q, const Text& salt,
                       std::string_view to, std::string_view from = "auto", bool glossary = false);

// The request as it goes out: a GET of the whole URL or, where that URL would make a request line
// (and the Referer line that repeats it) past the 8 KB the service's front ends take (they answer
// 414), a POST of the same parameters in the same order to `service_url`.
struct SentRequest {
    Text url;
    Text form;  // empty for a GET
};
SentRequest as_sent(const SignedUrl& request, const Text& service_url);
