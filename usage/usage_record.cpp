#include "usage/usage_record.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "text/ini.h"

namespace {

// Far beyond any month's use, and far from overflowing.
constexpr std::uint64_t most_characters = 999'999'999'999'999;
constexpr std::string_view reminder_section = "reminder off";

// "2026-12"
std::string month_key(UsageMonth m) {
    std::string key = "0000-00";
    for (int i = 3, year = m.year; i >= 0; --i, year /= 10) key[i] = static_cast<char>('0' + year % 10);
    key[5] = static_cast<char>('0' + m.month / 10);
    key[6] = static_cast<char>('0' + m.month % 10);
    return key;
}

UsageMonth month_before(UsageMonth m) { return m.month == 1 ? UsageMonth{m.year - 1, 12} : UsageMonth{m.year, m.month - 1}; }
UsageMonth month_after(UsageMonth m) { return m.month == 12 ? UsageMonth{m.year + 1, 1} : UsageMonth{m.year, m.month + 1}; }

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

// One "APP ID = value" line of a month's section (the count) or of the reminders' (the month).
struct Entry {
    std::string section, app_id, value;
};

// The entries in the file's order, or nothing when any line is not one the writer writes: a
// damaged count is never taken for a true one. Of a repeated APP ID in one section the first counts.
std::optional<std::vector<Entry>> read_record(std::string_view contents) {
    std::vector<Entry> record;
    std::string_view section;
    const bool whole = each_ini_line(contents, [&](std::string_view, const IniLine& line) {
        switch (line.kind) {
        case IniLine::Kind::blank: return true;
        case IniLine::Kind::unreadable: return false;
        case IniLine::Kind::section:
            section = line.name;
            return is_month_key(line.name) || line.name == reminder_section;
        case IniLine::Kind::value: break;
        }
        const bool reminder = section == reminder_section;
        if (section.empty() || !all_digits(line.name, 64) ||
            !(reminder ? is_month_key(line.value) : all_digits(line.value, 15)))
            return false;
        record.push_back({std::string(section), std::string(line.name), std::string(line.value)});
        return true;
    });
    if (!whole) return std::nullopt;
    return record;
}

const Entry* find(const std::vector<Entry>& record, std::string_view section, std::string_view app_id) {
    const auto found = std::find_if(record.begin(), record.end(),
                                    [&](const Entry& e) { return e.section == section && e.app_id == app_id; });
    return found == record.end() ? nullptr : &*found;
}

// The record as the writer writes it: `month`'s counts and the month before's, and the reminders
// turned off for `month`, each section's APP IDs in order. The month after's are kept too: a count
// written late (kept while the file was busy, or a piece sent before midnight and answered after
// it) must not wipe the month another copy has begun meanwhile.
std::string written(std::vector<Entry> record, UsageMonth month) {
    // Sorted with the file's order kept among equals, so the first of a repeat is the one kept.
    std::stable_sort(record.begin(), record.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.section, a.app_id) < std::tie(b.section, b.app_id);
    });
    std::string out =
        "; Characters Quorvane sent to the translation service, a month (UTC+8) per APP ID; written by the\r\n"
        "; program. Other programs and computers are not counted: the service's console has the exact figures.\r\n";
    auto section = [&](std::string_view name, auto keep) {
        const Entry* last = nullptr;
        for (const Entry& e : record) {
            if (e.section != name || !keep(e) || (last && last->app_id == e.app_id)) continue;
            if (!last) out.append("[").append(name).append("]\r\n");
            out.append(e.app_id).append(" = ").append(e.value).append("\r\n");
            last = &e;
        }
    };
    const std::string next = month_key(month_after(month));
    section(next, [](const Entry&) { return true; });
    section(month_key(month), [](const Entry&) { return true; });
    section(month_key(month_before(month)), [](const Entry&) { return true; });
    section(reminder_section, [&](const Entry& e) { return e.value == month_key(month) || e.value == next; });
    return out;
}

}  // namespace

UsageMonth service_month(std::int64_t utc_ms) {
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
    const auto record = read_record(contents);
    const Entry* count = record ? find(*record, month_key(month), app_id) : nullptr;
    return count ? number(count->value) : 0;
}

bool reminder_off(std::string_view contents, UsageMonth month, std::string_view app_id) {
    const auto record = read_record(contents);
    const Entry* off = record ? find(*record, reminder_section, app_id) : nullptr;
    return off && off->value == month_key(month);
}

std::string record_with_characters(std::string_view contents, UsageMonth month, std::string_view app_id,
                                   std::uint64_t characters) {
    if (!all_digits(app_id, 64)) return std::string(contents);  // never a line the reader would refuse
    std::vector<Entry> record = read_record(contents).value_or(std::vector<Entry>{});
    const std::string key = month_key(month);
    const Entry* count = find(record, key, app_id);
    const std::uint64_t sum = std::min(most_characters, (count ? number(count->value) : 0) + std::min(characters, most_characters));
    // Put first, so that it is the one kept.
    record.insert(record.begin(), {key, std::string(app_id), std::to_string(sum)});
    return written(std::move(record), month);
}

std::string record_with_reminder_off(std::string_view contents, UsageMonth month, std::string_view app_id) {
    if (!all_digits(app_id, 64)) return std::string(contents);
    std::vector<Entry> record = read_record(contents).value_or(std::vector<Entry>{});
    record.insert(record.begin(), {std::string(reminder_section), std::string(app_id), month_key(month)});
    return written(std::move(record), month);
}
