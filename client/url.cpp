#include "client/url.h"

#include <charconv>

namespace {

bool starts_with(const Text& url, std::string_view scheme) {
    return text_compare(text_left(url, static_cast<int>(scheme.size())), Text(scheme), false) == 0;
}

// Just after "http://" or "https://".
int authority_start(const Text& url) { return url_secure(url) ? 9 : 8; }

// Position of the "/" that ends the authority, or -1 when the URL has no path.
int path_start(const Text& url) { return text_find(url, "/", authority_start(url)); }

Text authority(const Text& url) {
    const int start = authority_start(url), slash = path_start(url);
    if (slash == -1) return text_mid(url, start, text_length(url));
    return text_mid(url, start, slash - start);
}

}  // namespace

bool url_secure(const Text& url) { return starts_with(url, "https://"); }

Text url_host(const Text& url) {
    Text host = authority(url);
    int colon = text_find(host, ":");
    if (colon != -1) host = text_left(host, colon - 1);
    return text_lower(host);
}

int url_port(const Text& url) {
    Text host_and_port = authority(url);
    int colon = text_find(host_and_port, ":");
    const int fallback = url_secure(url) ? 443 : 80;
    if (colon == -1) return fallback;
    // The leading digits: none, 0 or past 65535 is the default port, as WinInet reads them.
    const std::string_view digits = host_and_port.view().substr(static_cast<std::size_t>(colon));
    int port = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), port).ec != std::errc{}) return fallback;
    return port >= 1 && port <= 65535 ? port : fallback;
}

// The path starts at the first "/" after the authority. Looking for the host name from the start of
// the URL instead would find a short host such as "t" or "http" inside the scheme.
Text url_path(const Text& url) {
    int slash = path_start(url);
    if (slash == -1) return "/";
    return text_mid(url, slash, text_length(url));
}

bool usable_service_url(const Text& url) {
    if (!url_secure(url) && !starts_with(url, "http://")) return false;
    for (char c : url.view())
        if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '\\') return false;  // a query is ours to add
    const Text host_and_port = authority(url);
    const int colon = text_find(host_and_port, ":");
    if (url_host(url).empty() || text_find(host_and_port, "@") != -1) return false;
    if (colon == -1) return true;
    const std::string_view digits = host_and_port.view().substr(static_cast<std::size_t>(colon));
    if (digits.empty() || digits.size() > 5) return false;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + (c - '0');
    }
    return port >= 1 && port <= 65535;
}

Text extra_header_block(const Text& url) {
    return text_concat({
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n",
        "Referer: ",
        url.view(),
        "\r\n",
        "Accept-Language: zh-cn\r\n",
    });
}
