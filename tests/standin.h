// Where the stand-in translation service (tools/standin.py) listens for the HTTP tests. ctest starts
// it and it writes "PORT REFUSED_PORT PID" to standin.port in the tests' working directory; nothing
// listens on REFUSED_PORT.
#pragma once

#include <fstream>
#include <string>

#include "account/account.h"
#include "service/signing.h"
#include "service/target.h"
#include "service/translate.h"
#include "text/text.h"

struct StandIn {
    int port = 0;
    int refused_port = 0;
};

inline const StandIn& stand_in() {
    static const StandIn where = [] {
        StandIn read;
        std::ifstream("standin.port") >> read.port >> read.refused_port;
        return read;
    }();
    return where;
}

inline Text service_url(const std::string& query, int port = stand_in().port) {
    return Text("http://127.0.0.1:" + std::to_string(port) + "/api/trans/vip/translate?" + query);
}

// A request that the stand-in answers with the given fault modes, comma separated.
inline Text fault_url(const std::string& modes) {
    return service_url("appid=52718364950127384&q=fault:" + modes + "&from=auto&to=zh&salt=32768&sign=");
}

// The URL the program would send for `q`: this machine's account, a fresh salt, the target it picks.
inline Text signed_url(const Text& q) {
    const Configuration with = read_configuration();
    const std::string_view to = target_for(q, with.settings.target.view());
    return sign_request(with.account, with.settings.service_url, q, fresh_salt(), to).url;
}

// One exchange within the program's own bounds, that nothing cancels.
inline HttpReply http_get(const Text& url) { return http_request(url, CancelToken{}, exchange_limits); }

// A URL built for the service (http or https), sent to the stand-in's plain HTTP instead: the same
// path and query.
inline Text redirected_to_stand_in(const Text& url, int port = stand_in().port) {
    int path = text_find(url, "/", text_find(url, "://") + 3);
    return text_concat({"http://127.0.0.1:", to_text(port), text_mid(url, path, text_length(url))});
}
