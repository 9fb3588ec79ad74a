// Parts of an absolute "http://" or "https://" URL, and the header lines sent with it.
#pragma once

#include "text/text.h"

// Whether the scheme is https (any case); every other URL is read as http.
bool url_secure(const Text& url);
Text url_host(const Text& url);
// The port written in the URL, else (none, 0 or past 65535) 443 for https and 80 for http.
int url_port(const Text& url);
Text url_path(const Text& url);

// Whether the URL is one the service may be reached at: http:// or https://, a host, at most a port
// of 1 to 65535, and a path without query, fragment, spaces or anything but printable ASCII.
bool usable_service_url(const Text& url);

// Accept, Referer (the URL itself) and Accept-Language lines, each ending in CR LF.
Text extra_header_block(const Text& url);
