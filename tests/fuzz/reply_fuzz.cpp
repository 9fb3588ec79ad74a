// Fuzz target for the whole reply path the network feeds: any body, any status, through the JSON
// check, the value search and the decoding, and the user's words for whatever failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/reply.h"
#include "client/json_check.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

// The exchange is not linked in; its library is named only in a failure text.
const char http_library_name[] = "libcurl.so.4";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the status, so that 200, 3xx, 4xx and 5xx all come by.
    const int statuses[] = {200, 200, 200, 302, 404, 500};
    const int status = size ? statuses[data[0] % 6] : 200;
    const std::string_view body(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
    const HttpReply reply{Text(body), HttpOutcome::completed, status};
    const Translation t = translation_from_reply(reply);
    if (t.ok) {
        // Only a whole JSON object, answered 200, is ever a translation.
        check(status == 200 && is_whole_json_object(reply.body.view()));
        check(t.failure.kind == FailureKind::cannot_connect);  // untouched
    } else {
        check(t.text.empty());
        check(!t.reason().empty());
    }
    return 0;
}
