// What a failure of the system's own parts asks of the user, which differs by system: on Linux the
// package that brings the part, on Windows (where these parts come with the system) a restart first;
// and where the proxy is set, which differs too.
#pragma once

#include <string_view>

// The HTTP library (libcurl, WinInet) could not be opened.
std::string_view http_library_remedy();

// The system's proxy could not be reached or refused: where this build reads the proxy from.
std::string_view proxy_remedy();

// The MD5 digest could not be computed (libcrypto, CryptoAPI).
std::string_view digest_remedy();
