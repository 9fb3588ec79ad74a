// Fuzz target for the JSON string decoder: any bytes, and what must hold for any of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reply/decode.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string decoded = decode_json_string(input);
    // Nothing decodes to more bytes than it was written with.
    check(decoded.size() <= input.size());
    // Without a backslash there is nothing to decode.
    if (input.find('\\') == std::string_view::npos) check(decoded == input);
    return 0;
}
