// HTTP GET through libcurl's multi interface, run to its end on the calling thread (a worker):
// it sleeps in curl_multi_poll until a socket is ready or a limit is due, and a cancel wakes it.
// libcurl is opened on the first exchange (system/library_posix.h); its header gives only the types
// and constants.
#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "net/http.h"
#include "net/url.h"
#include "system/clock.h"
#include "system/library_posix.h"

const char http_library_name[] = "libcurl.so.4";

namespace {

// Header lines that never end are as endless as a body. curl itself gives up past 300 KiB of
// them with a plain receive error; stopping first lets the reason say what happened.
constexpr std::size_t header_cap = 256 << 10;

struct Curl {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// libcurl's functions, looked up once; nullptr when the library or one of them is missing.
const Curl* libcurl() {
    static const Curl* const loaded = []() -> const Curl* {
        static Curl curl;
        void* library = open_library(http_library_name);
        bool found = look_up(library, "curl_easy_init", curl.easy_init) &&
                     look_up(library, "curl_easy_setopt", curl.easy_setopt) &&
                     look_up(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     look_up(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     look_up(library, "curl_multi_init", curl.multi_init) &&
                     look_up(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                     look_up(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                     look_up(library, "curl_multi_perform", curl.multi_perform) &&
                     look_up(library, "curl_multi_poll", curl.multi_poll) &&
                     look_up(library, "curl_multi_wakeup", curl.multi_wakeup) &&
                     look_up(library, "curl_multi_info_read", curl.multi_info_read) &&
                     look_up(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                     look_up(library, "curl_slist_append", curl.slist_append) &&
                     look_up(library, "curl_slist_free_all", curl.slist_free_all);
        return found ? &curl : nullptr;
    }();
    return loaded;
}

// Idle multi handles, one taken for each exchange and given back after it. curl keeps the CA store
// it has read in the multi handle (CURLOPT_CA_CACHE_TIMEOUT, a day by default): reading the system's
// store anew is most of the cost of a TLS exchange. Connections are never kept (CURLOPT_FORBID_REUSE).
struct IdleMultis {
    std::mutex mutex;
    std::vector<CURLM*> handles;
};

IdleMultis& idle_multis() {
    static auto* idle = new IdleMultis;  // never destroyed: an exchange may still end during exit
    return *idle;
}

CURLM* take_multi(const Curl& curl) {
    IdleMultis& idle = idle_multis();
    {
        std::lock_guard lock(idle.mutex);
        if (!idle.handles.empty()) {
            CURLM* multi = idle.handles.back();
            idle.handles.pop_back();
            return multi;
        }
    }
    return curl.multi_init();
}

void give_back(CURLM* multi) {
    IdleMultis& idle = idle_multis();
    std::lock_guard lock(idle.mutex);
    idle.handles.push_back(multi);
}

// What the callbacks gather, and what they saw.
struct Transfer {
    const HttpLimits& limits;
    std::string body{};
    std::size_t header_bytes = 0;
    std::int32_t last_activity = uptime_ms();
    bool too_large = false;

    bool take(std::size_t header, std::size_t body_bytes) {
        last_activity = uptime_ms();
        header_bytes += header;
        too_large = header_bytes > header_cap || body.size() + body_bytes > limits.body_cap;
        return !too_large;
    }
};

// Returning less than was given makes curl give the transfer up.
size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->take(0, size * count)) return 0;
    transfer->body.append(data, size * count);
    return size * count;
}

size_t on_header(char*, size_t size, size_t count, void* user) {
    return static_cast<Transfer*>(user)->take(size * count, 0) ? size * count : 0;
}

bool connected(const Curl& curl, CURL* easy) {
    curl_off_t connect_time = 0;
    return curl.easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connect_time) == CURLE_OK && connect_time > 0;
}

// One curl header entry per CR LF terminated line of the block.
curl_slist* header_list(const Curl& curl, const Text& block) {
    curl_slist* list = nullptr;
    std::string_view rest = block.view();
    for (auto end = rest.find("\r\n"); end != std::string_view::npos; end = rest.find("\r\n")) {
        if (curl_slist* longer = curl.slist_append(list, std::string(rest.substr(0, end)).c_str())) list = longer;
        rest.remove_prefix(end + 2);
    }
    return list;
}

// The URL as curl reads it: the scheme, the host and a port in range, then the path and query as
// they are (CURLOPT_PATH_AS_IS). A proxy of the environment gets this whole URL for plain http.
std::string request_url(const Text& url) {
    const bool secure = url_secure(url);
    const int port = url_port(url);
    return text_concat({secure ? "https://" : "http://", url_host(url), ":", to_text(port), url_path(url)}).str();
}

// Whether the environment names a proxy that curl will use for this URL, as curl reads it (its
// variable names; no_proxy by host name). Only to tell a proxy that is down from a service that is.
bool proxy_in_environment(const Text& url) {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const bool named = url_secure(url) ? set("https_proxy") || set("HTTPS_PROXY") || set("all_proxy") || set("ALL_PROXY")
                                       : set("http_proxy") || set("all_proxy") || set("ALL_PROXY");
    if (!named) return false;
    const char* no_proxy = std::getenv("no_proxy") ? std::getenv("no_proxy") : std::getenv("NO_PROXY");
    if (!no_proxy) return true;
    const std::string bypass = no_proxy;
    return bypass != "*" && bypass.find(url_host(url).str()) == std::string::npos;
}

void configure(const Curl& curl, CURL* easy, const std::string& address, curl_slist* headers, Transfer& transfer) {
    curl.easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl.easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);  // the path and query go out byte for byte
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // TLS 1.2 at the least, whatever the distribution's policy allows.
    curl.easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl.easy_setopt(easy, CURLOPT_USERAGENT, http_user_agent);
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);  // its Accept replaces curl's own
    // No CURLOPT_PROXY: curl takes https_proxy, http_proxy and no_proxy from the environment. The
    // certificate is checked against the system's CA store, curl's default.
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a 3xx is an answer, never a road elsewhere
    // No logon, ever: curl logs on only with credentials, and it gets none (a URL with a user part is
    // refused by the settings, and no .netrc is read).
    curl.easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);  // each exchange on a connection of its own
    // A cancel during the name lookup ends the exchange at once: the cleanup leaves the resolver's
    // thread to end alone rather than wait for a nameserver that may never answer.
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // The system's CA bundle alone, when curl has one by default: with a CA folder beside it curl
    // caches no store, and reading the system's store anew costs far more than the handshake.
    char* bundle = nullptr;
    if (curl.easy_getinfo(easy, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle && *bundle)
        curl.easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.limits.inactivity_ms));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
}

CURLcode transfer_result(const Curl& curl, CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    return CURLE_RECV_ERROR;
}

std::optional<FailureKind> outcome_of(const Curl& curl, CURL* easy, CURLcode result, const Text& url) {
    if (result == CURLE_OK) return std::nullopt;
    switch (result) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return FailureKind::certificate;
    case CURLE_COULDNT_RESOLVE_PROXY: return FailureKind::proxy;
    default: break;
    }
    long tunnel = 0;  // the proxy's answer to CONNECT; anything but 200 is a refusal
    if (curl.easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &tunnel) == CURLE_OK && tunnel != 0 && tunnel != 200)
        return FailureKind::proxy;
    if (result == CURLE_COULDNT_CONNECT && proxy_in_environment(url)) return FailureKind::proxy;
    if (!connected(curl, easy)) return FailureKind::cannot_connect;
    if (result == CURLE_OPERATION_TIMEDOUT) return FailureKind::timed_out;
    return FailureKind::dropped;
}

}  // namespace

HttpReply http_request(const Text& url, const CancelToken& token, const HttpLimits& limits, const Text& form) {
    const Curl* library = libcurl();
    if (!library) return {{}, FailureKind::missing_library, 0};
    const Curl& curl = *library;
    CURL* easy = curl.easy_init();
    CURLM* multi = take_multi(curl);
    if (!easy || !multi) {
        if (easy) curl.easy_cleanup(easy);
        if (multi) give_back(multi);
        return {};
    }
    Transfer transfer{limits};
    const std::string address = request_url(url);
    // A form goes at once: no "Expect: 100-continue" and the second it may wait for an answer.
    curl_slist* headers =
        header_list(curl, form.empty() ? extra_header_block(url) : text_concat({extra_header_block(url, true), "Expect:\r\n"}));
    configure(curl, easy, address, headers, transfer);
    if (!form.empty()) {
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
    }
    curl.multi_add_handle(multi, easy);
    std::optional<FailureKind> outcome;
    {
        const CancelToken::Watch watch(token, [&] { curl.multi_wakeup(multi); });

        // The inactivity clock runs from the start, not only once connected, in case curl reports a
        // connect that took no measurable time; any socket found ready counts as activity, so a
        // header that comes a byte at a time keeps the exchange alive as a body would.
        const std::int32_t start = uptime_ms();
        for (;;) {
            int running = 0;
            const bool performed = curl.multi_perform(multi, &running) == CURLM_OK;
            if (transfer.too_large) {
                outcome = FailureKind::too_large;
                break;
            }
            if (!performed || running == 0) {
                outcome = outcome_of(curl, easy, transfer_result(curl, multi), url);
                break;
            }
            if (token.cancelled()) {
                outcome = FailureKind::cancelled;
                break;
            }
            const std::uint32_t idle = ms_since(transfer.last_activity), elapsed = ms_since(start);
            if (idle >= limits.inactivity_ms || elapsed >= limits.deadline_ms) {
                outcome = connected(curl, easy) ? FailureKind::timed_out : FailureKind::cannot_connect;
                break;
            }
            int ready = 0;
            curl.multi_poll(multi, nullptr, 0,
                            static_cast<int>(std::min(limits.inactivity_ms - idle, limits.deadline_ms - elapsed)), &ready);
            if (ready > 0) transfer.last_activity = uptime_ms();
        }
    }
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A plain-HTTP proxy's own refusal, asking for credentials the program does not have.
    if (outcome == std::nullopt && status == 407 && proxy_in_environment(url)) outcome = FailureKind::proxy;

    curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    give_back(multi);
    curl.slist_free_all(headers);
    if (outcome == FailureKind::too_large) transfer.body.clear();  // never half a reply passed on as one
    return {ByteBuffer(std::move(transfer.body)), outcome, static_cast<int>(status)};
}
