#include "usage/usage_record.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

// Far beyond any month's use, and far from overflowing.
constexpr std::uint64_t most_characters = 999'999'999'999'999;
constexpr std::string_view reminder_section = "reminder off";

std::string month_key(UsageMonth m) {
    char key[16];
    std::snprintf(key, sizeof key, "%04d-%02d", m.year, m.month);
    return key;
}

UsageMonth month_before(UsageMonth m) { return m.month == 1 ? UsageMonth{m.year - 1, 12} : UsageMonth{m.year, m.month - 1}; }

bool all_digits(std::string_view s, std::size_t most) {
    return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_month_key(std::string_view s) {
    return s.size() == 7 && all_digits(s.substr(0, 4), 4) && s[4] == '-' && all_digits(s.substr(5), 2) &&
           s.substr(5) >= "01" && s.substr(5) <= "12";
}

std::uint64_t number(std::string_view digits) {
    std::uint64_t n = 0;
    for (char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Record {
    std::map<std::string, std::map<std::string, std::uint64_t>> counts;  // by month key, then APP ID
    std::map<std::string, std::string> reminder_off;                    // APP ID: the month key
};

// The whole record, or nothing when any line is not one the writer writes: a damaged count is
// never taken for a true one.
std::optional<Record> read_record(std::string_view contents) {
    Record record;
    std::string section;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            if (!is_month_key(section) && section != reminder_section) return std::nullopt;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || section.empty()) return std::nullopt;
        const std::string app_id(trim(line.substr(0, equals)));
        const std::string_view value = trim(line.substr(equals + 1));
        if (!all_digits(app_id, 64)) return std::nullopt;
        if (section == reminder_section) {
            if (!is_month_key(value)) return std::nullopt;
            record.reminder_off.emplace(app_id, value);
        } else {
            if (!all_digits(value, 15)) return std::nullopt;
            record.counts[section].emplace(app_id, number(value));
        }
    }
    return record;
}

std::string written(const Record& record, UsageMonth month) {
    std::string out =
        "; Characters Quorvane sent to the translation service, a month (UTC+8) per APP ID; written by the\r\n"
        "; program. Other programs and computers are not counted: the service's console has the exact figures.\r\n";
    for (const UsageMonth m : {month, month_before(month)}) {
        const auto counts = record.counts.find(month_key(m));
        if (counts == record.counts.end() || counts->second.empty()) continue;
        out += "[" + month_key(m) + "]\r\n";
        for (const auto& [app_id, characters] : counts->second) out += app_id + " = " + std::to_string(characters) + "\r\n";
    }
    std::string reminders;
    for (const auto& [app_id, off] : record.reminder_off)
        if (off == month_key(month)) reminders += app_id + " = " + off + "\r\n";
    if (!reminders.empty()) out += "[" + std::string(reminder_section) + "]\r\n" + reminders;
    return out;
}

}  // namespace

UsageMonth usage_month(std::int64_t utc_ms) {
    // Days since 1970-01-01 in UTC+8, floored for instants before it too.
    constexpr std::int64_t day_ms = 86'400'000, offset_ms = 8 * 3'600'000;
    std::int64_t local = utc_ms + offset_ms;
    std::int64_t days = local / day_ms - (local % day_ms < 0 ? 1 : 0);
    // The civil date of that day (Howard Hinnant's civil_from_days).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
    const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month};
}

std::uint64_t characters_sent(std::string_view contents, UsageMonth month, std::string_view app_id) {
    const std::optional<Record> record = read_record(contents);
    if (!record) return 0;
    const auto counts = record->counts.find(month_key(month));
    if (counts == record->counts.end()) return 0;
    const auto found = counts->second.find(std::string(app_id));
    return found == counts->second.end() ? 0 : found->second;
}

bool reminder_off(std::string_view contents, UsageMonth month, std::string_view app_id) {
    const std::optional<Record> record = read_record(contents);
    if (!record) return false;
    const auto found = record->reminder_off.find(std::string(app_id));
    return found != record->reminder_off.end() && found->second == month_key(month);
}

std::string record_with_characters(std::string_view contents, UsageMonth month, std::string_view app_id,
                                   std::uint64_t characters) {
    if (!all_digits(app_id, 64)) return std::string(contents);  // never a line the reader would refuse
    Record record = read_record(contents).value_or(Record{});
    std::uint64_t& count = record.counts[month_key(month)][std::string(app_id)];
    count = std::min(most_characters, count + std::min(characters, most_characters));
    return written(record, month);
}

std::string record_with_reminder_off(std::string_view contents, UsageMonth month, std::string_view app_id) {
    if (!all_digits(app_id, 64)) return std::string(contents);
    Record record = read_record(contents).value_or(Record{});
    record.reminder_off[std::string(app_id)] = month_key(month);
    return written(record, month);
}
