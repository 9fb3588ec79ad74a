#include "net/url.h"

#include <optional>
#include <string_view>

namespace {

constexpr std::string_view http_scheme = "http://", https_scheme = "https://";
constexpr int http_port = 80, https_port = 443;
constexpr int highest_port = 65535;
constexpr std::size_t port_digits = 5;  // as many as the highest port has

// A URL cut once into its parts, each a view into the URL it was read from.
struct UrlParts {
    bool secure = false;
    // "https://", else as many bytes as "http://" has, whatever they are: every other URL is read as http.
    std::string_view scheme;
    std::string_view authority;            // host and port, up to the path
    std::string_view host;                 // up to the authority's first colon, as written
    std::optional<std::string_view> port;  // after that colon, as written; none without one
    std::string_view path;                 // from the "/" that ends the authority on, query and all; empty when none
};

// Whether the scheme is the one given, ASCII case aside.
bool same_scheme(std::string_view written, std::string_view scheme) {
    return text_compare(Text(written), Text(scheme)) == 0;
}

// The first `c` at or after `from` that starts a character: a byte inside a double-byte character
// is not one, as for text_find.
std::size_t find_character(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t at = from; at < s.size(); at += character_size(s, at))
        if (s[at] == c) return at;
    return std::string_view::npos;
}

UrlParts read_url(std::string_view url) {
    UrlParts parts;
    parts.secure = same_scheme(url.substr(0, https_scheme.size()), https_scheme);
    parts.scheme = url.substr(0, (parts.secure ? https_scheme : http_scheme).size());
    // The path starts at the first "/" after the authority. Looking for the host name from the
    // start of the URL instead would find a short host such as "t" or "http" inside the scheme.
    const std::size_t start = parts.scheme.size(), slash = find_character(url, '/', start);
    parts.authority = slash == std::string_view::npos ? url.substr(start) : url.substr(start, slash - start);
    if (slash != std::string_view::npos) parts.path = url.substr(slash);
    const std::size_t colon = find_character(parts.authority, ':');
    parts.host = parts.authority.substr(0, colon);
    if (colon != std::string_view::npos) parts.port = parts.authority.substr(colon + 1);
    return parts;
}

// The port written after the host: one to five digits, from 1 to 65535; 0 when there is none, or
// what is written is no such port.
int written_port(const UrlParts& parts) {
    if (!parts.port || parts.port->empty() || parts.port->size() > port_digits) return 0;
    int port = 0;
    for (char c : *parts.port) {
        if (c < '0' || c > '9') return 0;
        port = port * 10 + (c - '0');
    }
    return port <= highest_port ? port : 0;
}

}  // namespace

bool url_secure(const Text& url) { return read_url(url).secure; }

Text url_host(const Text& url) { return text_lower(Text(read_url(url).host)); }

int url_port(const Text& url) {
    const UrlParts parts = read_url(url);
    const int port = written_port(parts);
    return port ? port : parts.secure ? https_port : http_port;
}

Text url_path(const Text& url) {
    const std::string_view path = read_url(url).path;
    return path.empty() ? Text("/") : Text(path);
}

bool usable_service_url(const Text& url) {
    const UrlParts parts = read_url(url);
    if (!parts.secure && !same_scheme(parts.scheme, http_scheme)) return false;
    for (char c : url.view())
        if (c <= ' ' || c >= 0x7F || c == '?' || c == '#' || c == '\\') return false;  // a query is ours to add
    if (parts.host.empty() || parts.authority.find('@') != std::string_view::npos) return false;
    return !parts.port || written_port(parts) != 0;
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
