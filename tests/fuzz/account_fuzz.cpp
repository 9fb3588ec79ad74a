// Fuzz target for the account file reader: any contents give an account or a fault, and a fault
// never repeats the key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "account/account.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    const Account a = configuration_from_ini(contents, "quorvane.ini").account;
    check(a.origin.kind == AccountOrigin::Kind::file);
    if (a.fault.empty()) {
        check(!a.app_id.empty() && !a.secret_key.empty());
        for (char c : a.app_id.view()) check(c >= '0' && c <= '9');
        check(a.secret_key.size() <= 64);
    } else {
        // Made of fixed words and the file's name alone: nothing of the contents, the key least of all.
        static const Text faults[] = {"quorvane.ini 中缺少 appid", "quorvane.ini 中缺少 key", "quorvane.ini 中的 appid 应为数字",
                                      "quorvane.ini 中的 key 应为 1 到 64 个字母、数字或下划线"};
        bool known = false;
        for (const Text& f : faults) known |= a.fault == f;
        check(known);
    }
    return 0;
}
