// The signed request URL of one translation.
#pragma once

#include <string_view>

#include "client/account.h"
#include "text/text.h"


// Every byte as "%" and two upper-case hex digits.
Text percent_encode(const Text& text);

// Five decimal digits: 32768 plus a 15-bit draw of a freshly seeded generator, so at most 65535.
Text fresh_salt();

// Signed with this machine's account (read_account) and a fresh salt.
Text build_signed_url(const Text& q);

// The same URL with the account (its service URL too) and salt given, so the pieces can be checked. Without a digest the
// sign is empty, which the service only refuses.
Text build_signed_url(const Account& account, const Text& q, const Text& salt);

// The URL, and whether a digest could be computed for its sign.
struct SignedUrl {
    Text url;
    bool signed_ok = false;
};
// `to` is the target language's code, never "auto".
SignedUrl sign_request(const Account& account, const Text& q, const Text& salt, std::string_view to);
