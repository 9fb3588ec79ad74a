// HTTP GET through WinInet, synchronous. The calls run on a thread of their own while the caller
// waits for them, for a cancel and for the deadline together: closing the handles ends a blocked
// call on Windows, but not everywhere (Wine; its close may even drain an endless body first), and
// the caller must return all the same. A call given up on is left to end alone, touching only what
// it shares. WinInet is bound on the first exchange, from System32 (system/library_win32.h); its
// header gives only the types and constants.
#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "net/http.h"
#include "net/url.h"
#include "system/library_win32.h"

const char http_library_name[] = "wininet.dll";

namespace {

constexpr DWORD read_size = 512;
// How long a call given up on may take to end before it is left to end alone.
constexpr DWORD grace_ms = 100;

struct WinInet {
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&HttpOpenRequestA) open_request = nullptr;
    decltype(&InternetSetOptionA) set_option = nullptr;
    decltype(&InternetQueryOptionA) query_option = nullptr;
    decltype(&HttpSendRequestA) send_request = nullptr;
    decltype(&InternetReadFile) read_file = nullptr;
    decltype(&HttpQueryInfoA) query_info = nullptr;
    decltype(&InternetCloseHandle) close_handle = nullptr;
};

// WinInet's functions, looked up once; nullptr when the library or one of them is missing.
const WinInet* wininet() {
    static const WinInet* const loaded = []() -> const WinInet* {
        static WinInet api;
        const HMODULE library = open_system_library(L"wininet.dll");
        const bool found = look_up(library, "InternetOpenA", api.open) &&
                           look_up(library, "InternetConnectA", api.connect) &&
                           look_up(library, "HttpOpenRequestA", api.open_request) &&
                           look_up(library, "InternetSetOptionA", api.set_option) &&
                           look_up(library, "InternetQueryOptionA", api.query_option) &&
                           look_up(library, "HttpSendRequestA", api.send_request) &&
                           look_up(library, "InternetReadFile", api.read_file) &&
                           look_up(library, "HttpQueryInfoA", api.query_info) &&
                           look_up(library, "InternetCloseHandle", api.close_handle);
        return found ? &api : nullptr;
    }();
    return loaded;
}

void set_time_outs(const WinInet& api, HINTERNET request, DWORD time_out_ms) {
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
        api.set_option(request, option, &time_out_ms, sizeof time_out_ms);
}

// A numeric header of the reply, or -1 when there is none.
long long number_header(const WinInet& api, HINTERNET request, DWORD query) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!api.query_info(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) return -1;
    return value;
}

// Whether the root handle goes through a proxy: the one set in the system's Internet options.
bool through_proxy(const WinInet& api, HINTERNET root) {
    DWORD size = 0;
    api.query_option(root, INTERNET_OPTION_PROXY, nullptr, &size);
    if (size < sizeof(INTERNET_PROXY_INFO)) return false;
    std::string info(size, '\0');
    if (!api.query_option(root, INTERNET_OPTION_PROXY, info.data(), &size)) return false;
    INTERNET_PROXY_INFO proxy;
    std::memcpy(&proxy, info.data(), sizeof proxy);
    return proxy.dwAccessType == INTERNET_OPEN_TYPE_PROXY;
}

// WinInet reports a connect that timed out and a reply that never came with the same error, so both
// count as timed out here. A certificate that does not pass is a failure like any other: no flag
// ever tells WinInet to overlook one.
std::optional<FailureKind> send_failure(DWORD error, bool proxy) {
    switch (error) {
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_INVALID_CERT: return FailureKind::certificate;
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR: return FailureKind::tls_unsupported;
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return proxy ? FailureKind::proxy : FailureKind::cannot_connect;
    case ERROR_INTERNET_TIMEOUT: return FailureKind::timed_out;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: return FailureKind::dropped;
    default: return FailureKind::cannot_connect;
    }
}

std::optional<FailureKind> read_outcome(DWORD read_error, long long content_length, std::size_t body_size) {
    if (read_error == ERROR_INTERNET_TIMEOUT) return FailureKind::timed_out;
    if (read_error != 0) return FailureKind::dropped;
    // A connection closed before the announced length may still end the reads quietly.
    if (content_length >= 0 && body_size < static_cast<unsigned long long>(content_length)) return FailureKind::dropped;
    return std::nullopt;
}

// What the calling thread shares with the caller. Once the caller has given up, no new handle is
// kept and nothing more is read.
struct Calls {
    Calls(const WinInet& api, const HttpLimits& limits, const Text& form) : api(api), limits(limits), form(form.str()) {}
    const WinInet& api;
    const HttpLimits limits;
    std::string form;  // a POST's body, empty for a GET; here, since the calls may outlive the caller
    std::mutex mutex;
    HINTERNET root = nullptr, connection = nullptr, request = nullptr;
    bool given_up = false;
    HttpReply reply;
    HANDLE replied = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // the reply is in
    HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);    // the handles are closed too

    ~Calls() {
        for (HANDLE event : {replied, ended})
            if (event) CloseHandle(event);
    }

    // Keeps a handle just made; false when there is none or the caller has given up.
    bool keep(HINTERNET& slot, HINTERNET handle) {
        bool kept = false;
        {
            std::lock_guard lock(mutex);
            if (handle && !given_up) slot = handle, kept = true;
        }
        if (handle && !kept) api.close_handle(handle);
        return kept;
    }

    // Closes a handle kept earlier, unless close_all has taken it already.
    void drop(HINTERNET& slot, HINTERNET handle) {
        bool ours = false;
        {
            std::lock_guard lock(mutex);
            if (handle && slot == handle) slot = nullptr, ours = true;
        }
        if (ours) api.close_handle(handle);
    }

    bool still_wanted() {
        std::lock_guard lock(mutex);
        return !given_up;
    }

    // Closes the handles, root, connection, request, outside the lock: Wine's close of a request
    // drains what is left of a chunked body first, which for an endless one never ends.
    void close_all() {
        HINTERNET handles[3];
        {
            std::lock_guard lock(mutex);
            handles[0] = std::exchange(root, nullptr);
            handles[1] = std::exchange(connection, nullptr);
            handles[2] = std::exchange(request, nullptr);
        }
        for (HINTERNET handle : handles)
            if (handle) api.close_handle(handle);
    }
};

// Every request: never redirected (a 3xx reply is the answer, not a road to another host); the URL
// holds the user's text and the reply its translation, so neither goes into the user's Internet
// cache, and no cookie is sent or kept.
constexpr DWORD request_flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES;

// Opens the request, kept in c.request; false when there is none. A company proxy asking for the
// Windows logon (407: Negotiate, NTLM) gets the user's own from WinInet, as the system's browser
// does; a server never gets any, whatever its 401 asks, or a host named in [service] url would get
// the user's NTLM response. SUPPRESS_SERVER_AUTH is just that (Internet Explorer 8 on: every
// Windows we run on); NTLM's handshake needs the connection kept. Where the option is refused
// (Wine), the request is opened again with no logon at all, the proxy's too.
bool open_request(Calls& c, HINTERNET connection, const Text& path, DWORD flags, HINTERNET& request) {
    const WinInet& api = c.api;
    const char* verb = c.form.empty() ? "GET" : "POST";
    auto open = [&](DWORD more) {
        return c.keep(c.request, request = api.open_request(connection, verb, path.c_str(), "HTTP/1.1", nullptr,
                                                            nullptr, flags | more, 0));
    };
    if (!open(INTERNET_FLAG_KEEP_CONNECTION)) return false;
    if (api.set_option(request, INTERNET_OPTION_SUPPRESS_SERVER_AUTH, nullptr, 0)) return true;
    c.drop(c.request, request);
    return open(INTERNET_FLAG_NO_AUTH);
}

// This thread's own copy of each handle: the caller may clear the shared ones at any time.
struct Handles {
    HINTERNET root = nullptr, connection = nullptr, request = nullptr;
};

// The proxy is the system's (PRECONFIG). No user name or password of our own: a proxy's logon is
// then the user's Windows logon, never an empty one.
bool open_root(Calls& c, Handles& h) {
    h.root = c.api.open(http_user_agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return c.keep(c.root, h.root);
}

bool open_connection(Calls& c, Handles& h, const Text& url) {
    h.connection = c.api.connect(h.root, url_host(url).c_str(), static_cast<INTERNET_PORT>(url_port(url)), nullptr,
                                 nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    return c.keep(c.connection, h.connection);
}

// Root, connection and request, each kept as it is made; false at the first that is not.
bool open_handles(Calls& c, Handles& h, const Text& url) {
    if (!open_root(c, h)) return false;
    if (!open_connection(c, h, url)) return false;
    const DWORD flags = request_flags | (url_secure(url) ? INTERNET_FLAG_SECURE : 0);
    return open_request(c, h.connection, url_path(url), flags, h.request);
}

// The request itself, every step on this thread.
void make_calls(const std::shared_ptr<Calls>& calls, const Text& url) {
    Calls& c = *calls;
    const WinInet& api = c.api;
    HttpReply reply;
    std::string body;
    Handles handles;
    if (open_handles(c, handles, url)) {
        const HINTERNET root = handles.root, request = handles.request;
        set_time_outs(api, request, c.limits.inactivity_ms);
        Text headers = extra_header_block(url, !c.form.empty());
        bool sent = api.send_request(request, headers.c_str(), static_cast<DWORD>(headers.size()), c.form.data(),
                                     static_cast<DWORD>(c.form.size()));
        DWORD send_error = sent ? 0 : GetLastError();

        // Reads stop at the first one that brings nothing, at the end of the body or on failure, or
        // once the body would pass the cap.
        DWORD read_error = 0;
        bool too_large = false;
        for (DWORD count = 1; count > 0 && !too_large && c.still_wanted();) {
            char buffer[read_size] = {};
            count = 0;
            if (!api.read_file(request, buffer, read_size, &count)) read_error = GetLastError();
            too_large = body.size() + count > c.limits.body_cap;
            if (!too_large) body.append(buffer, count);
        }
        long long status = number_header(api, request, HTTP_QUERY_STATUS_CODE);
        reply.status = status > 0 ? static_cast<int>(status) : 0;
        const bool proxy = through_proxy(api, root);
        reply.failure = too_large ? FailureKind::too_large
                        : sent
                            ? read_outcome(read_error, number_header(api, request, HTTP_QUERY_CONTENT_LENGTH), body.size())
                            : send_failure(send_error, proxy);
        // The proxy's own refusal: the user's logon was not enough, or it asks for a password.
        if (proxy && reply.status == HTTP_STATUS_PROXY_AUTH_REQ) reply.failure = FailureKind::proxy;
    }
    if (reply.failure != FailureKind::too_large) reply.body = ByteBuffer(std::move(body));  // never half a reply
    c.reply = std::move(reply);
    SetEvent(c.replied);
    c.close_all();
    SetEvent(c.ended);
}

}  // namespace

HttpReply http_request(const Text& url, const CancelToken& token, const HttpLimits& limits, const Text& form) {
    const WinInet* api = wininet();
    if (!api) return {{}, FailureKind::missing_library, 0};
    auto calls = std::make_shared<Calls>(*api, limits, form);
    const HANDLE cancelled = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!calls->replied || !calls->ended || !cancelled) {
        if (cancelled) CloseHandle(cancelled);
        return {};
    }
    std::thread caller;
    try {
        caller = std::thread(make_calls, calls, url);
    } catch (const std::system_error&) {
        CloseHandle(cancelled);
        return {};
    }
    DWORD woken;
    {
        const CancelToken::Watch watch(token, [cancelled] { SetEvent(cancelled); });
        const HANDLE wake[] = {calls->replied, cancelled};
        woken = WaitForMultipleObjects(2, wake, FALSE, limits.deadline_ms);
    }
    CloseHandle(cancelled);
    if (woken != WAIT_OBJECT_0) {
        {
            std::lock_guard lock(calls->mutex);
            calls->given_up = true;
        }
        calls->close_all();
    }
    if (WaitForSingleObject(calls->ended, grace_ms) == WAIT_OBJECT_0)
        caller.join();
    else
        caller.detach();
    if (woken == WAIT_OBJECT_0) return std::move(calls->reply);  // written before the event was set
    return {{}, woken == WAIT_OBJECT_0 + 1 ? FailureKind::cancelled : FailureKind::timed_out, 0};
}
