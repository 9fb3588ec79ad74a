// Where the month stands, read on the window's thread when a click or a dialog needs it: a small
// file read without the lock (a count a moment old is good enough to ask by), and what counts keep
// in memory meanwhile.
#include "service/usage.h"
#include "usage/usage_file.h"

namespace {

// On the window's thread: a copy holding the lock longer than this leaves the reminder on, which
// is then asked again.
constexpr LockWait reminder_wait{100, 100};

}  // namespace

MonthUsage usage_this_month(const Configuration& with) {
    const UsageMonth month = service_month(wall_clock_ms());
    if (with.usage_file.empty()) return {month};
    const std::string file = usage_file_in_use(with);
    const std::string record = read_usage_file(file);
    const std::string_view app_id = with.account.app_id.view();
    return {month, characters_sent(record, month, app_id) + characters_kept(file, app_id, month),
            reminder_off(record, month, app_id)};
}

void turn_reminder_off(const Configuration& with, UsageMonth month) {
    if (with.usage_file.empty()) return;
    change_usage_file(usage_file_in_use(with), [&](std::string_view record) {
        return record_with_reminder_off(record, month, with.account.app_id.view());
    }, reminder_wait);
}
