#include "net/url.h"

namespace {

bool starts_with(const Text& url, std::string_view scheme) {
    return text_compare(text_left(url, static_cast<int>(scheme.size())), Text(scheme)) == 0;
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

// The port written after the host: one to five digits, from 1 to 65535; 0 when there is none, or
// what is written is no such port.
int written_port(const Text& host_and_port) {
    const int colon = text_find(host_and_port, ":");
    if (colon == -1) return 0;
    const std::string_view digits = host_and_port.view().substr(static_cast<std::size_t>(colon));
    if (digits.empty() || digits.size() > 5) return 0;
    int port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : 0;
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
    const int port = written_port(authority(url));
    return port ? port : url_secure(url) ? 443 : 80;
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
    if (url_host(url).empty() || text_find(host_and_port, "@") != -1) return false;
    return text_find(host_and_port, ":") == -1 || written_port(host_and_port) != 0;
}

Text extra_header_block(const Text& url, bool form) {
    return text_concat({
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n",
        "Referer: ",
        url.view(),
        "\r\n",
        "Accept-Language: zh-cn\r\n",
        form ? "Content-Type: application/x-www-form-urlencoded\r\n" : "",
    });
}
