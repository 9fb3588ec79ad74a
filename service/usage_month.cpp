// Where the month stands, read on the window's thread when a click or a dialog needs it: a small
// file read, the lock held only as long.
#include "service/usage.h"
#include "usage/usage_file.h"

MonthUsage month_usage(const Configuration& with) {
    const UsageMonth month = usage_month(wall_clock_ms());
    if (with.usage_file.empty()) return {month};
    const std::string record = read_usage_file(with.usage_file);
    const std::string_view app_id = with.account.app_id.view();
    return {month, characters_sent(record, month, app_id), reminder_off(record, month, app_id)};
}

void turn_reminder_off(const Configuration& with, UsageMonth month) {
    if (with.usage_file.empty()) return;
    change_usage_file(with.usage_file, [&](std::string_view record) {
        return record_with_reminder_off(record, month, with.account.app_id.view());
    });
}
