// Fuzz target for the account file writer: whatever file it is given, reading what it wrote gives
// the new values, and every line but the account's values comes through in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "account/account.h"
#include "text/ini.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool names_a_value(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const Text name(trim(line.substr(0, equals)));
    return text_compare(name, "appid") == 0 || text_compare(name, "key") == 0;
}

// The lines, without their ends (CRs read as the reader does), leaving out any that sets an appid or a key anywhere and any
// [account] header: what the writer must keep as it was.
std::vector<std::string_view> other_lines(std::string_view contents) {
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") contents.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a last line gets its end
        const std::string_view bare = trim(line);
        if (names_a_value(bare) || text_compare(Text(bare), "[account]") == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the values, so that their lengths vary too; the rest is the file.
    const std::string app_id = std::to_string(20240000 + data[0]);
    const std::string key = std::string(1 + data[0] % 64, 'k');
    const std::string_view contents(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string written = ini_with_values(contents, "account", {{"appid", app_id}, {"key", key}});

    const Account read = configuration_from_ini(written, "quorvane.ini").account;
    check(read.fault.empty() && read.app_id == Text(app_id) && read.secret_key == Text(key));
    check(other_lines(written) == other_lines(contents));
    check((written.substr(0, 3) == "\xEF\xBB\xBF") == (contents.substr(0, 3) == "\xEF\xBB\xBF"));
    return 0;
}
