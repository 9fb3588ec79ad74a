// The signed request URL of one translation.
#pragma once

#include <string_view>

#include "client/account.h"
#include "text/text.h"

// Five decimal digits: 32768 plus a 15-bit draw of a freshly seeded generator, so at most 65535.
Text fresh_salt();

// The URL, and whether a digest could be computed for its sign (without one the sign is empty,
// which the service only refuses).
struct SignedUrl {
    Text url;
    bool signed_ok = false;
};
// `to` is the target language's code, never "auto".
SignedUrl sign_request(const Account& account, const Text& q, const Text& salt, std::string_view to);
