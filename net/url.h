// Parts of an absolute "http://" or "https://" URL, and the header lines sent with it.
#pragma once

#include "text/text.h"

// Whether the scheme is https (any case); every other URL is read as http.
bool url_secure(const Text& url);
Text url_host(const Text& url);
// The port written in the URL, else (none, or no port from 1 to 65535) 443 for https and 80 for http.
int url_port(const Text& url);
Text url_path(const Text& url);

// Whether the URL is one the service may be reached at: http:// or https://, a host, at most a port
// of 1 to 65535, and a path without query, fragment, spaces or anything but printable ASCII.
bool usable_service_url(const Text& url);

// What both builds send beside the URL: the user agent, and Accept, Referer (the URL itself) and
// Accept-Language lines, and for a form its Content-Type, each ending in CR LF. A browser's request, as old Internet Explorer wrote
// it: the request the service has answered for years.
inline constexpr char http_user_agent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
Text extra_header_block(const Text& url, bool form = false);
