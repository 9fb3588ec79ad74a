// What this program has sent to the service, as a record kept beside the account file: the
// characters of each month per APP ID, the month being the service's (China Standard Time), and the
// months in which the user asked for no reminder. Its form, read and written whole in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct UsageMonth {
    int year = 1970;
    int month = 1;  // 1 to 12
    friend bool operator==(const UsageMonth&, const UsageMonth&) = default;
};

// The month of that instant (milliseconds since 1970-01-01 00:00 UTC) in China Standard Time,
// UTC+8 all year round: the month the service counts a request in.
UsageMonth service_month(std::int64_t utc_ms);

// What the record says was sent with `app_id` in `month`; 0 when it says nothing. A record that
// cannot be read as a whole says nothing: the count starts anew. A UTF-8 BOM before it is no fault.
std::uint64_t characters_sent(std::string_view record, UsageMonth month, std::string_view app_id);

// Whether the user asked for no reminder for `app_id` in `month`.
bool reminder_off(std::string_view record, UsageMonth month, std::string_view app_id);

// The record with `characters` more for `app_id` in `month`. Both writers keep only the counts of
// `month` and of the months either side of it, and the reminders turned off for `month` or the
// month after (a count written late must not wipe the month another copy has begun).
std::string record_with_characters(std::string_view record, UsageMonth month, std::string_view app_id,
                                   std::uint64_t characters);
// The record with the reminder off for `app_id` in `month`.
std::string record_with_reminder_off(std::string_view record, UsageMonth month, std::string_view app_id);
