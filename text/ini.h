// The account file's grammar, read and written in one place: [section] lines, "name = value"
// lines, whole-line comments starting with ";" or "#", and what Notepad adds (a UTF-8 BOM, CR LF).
// Names of sections and values match without ASCII case; of a repeated name the first counts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// One line as the grammar reads it (its end, if any, left out by the caller or ignored).
struct IniLine {
    // blank: empty or a comment; unreadable: neither a section nor "name = value".
    enum class Kind { blank, section, value, unreadable } kind = Kind::blank;
    std::string_view name;   // the section's, or the value's
    std::string_view value;  // spaces and quotes around it removed
};
IniLine ini_line(std::string_view line);

// Calls f(raw line with its end, the line as read) for each line in order, Notepad's UTF-8 BOM left
// out, until f returns false. False when f stopped it.
inline constexpr std::string_view ini_bom = "\xEF\xBB\xBF";
template <typename F>
bool each_ini_line(std::string_view contents, F&& f) {
    if (contents.starts_with(ini_bom)) contents.remove_prefix(ini_bom.size());
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view raw = contents.substr(0, end == std::string_view::npos ? contents.size() : end + 1);
        contents.remove_prefix(raw.size());
        if (!f(raw, ini_line(raw))) return false;
    }
    return true;
}

// Whether two names of sections or values are the same: without ASCII case.
bool ini_names_match(std::string_view a, std::string_view b);

// The value of `name` in `section`, spaces around it and quotes around it removed; nothing when
// the file does not give it.
struct IniValue {
    bool given = false;
    std::string_view value;
};
IniValue ini_value(std::string_view contents, std::string_view section, std::string_view name);

// Whether the file has that section, even an empty one.
bool ini_has_section(std::string_view contents, std::string_view section);

// The contents with these names of `section` set to these values (the section added at the end
// when missing), every other line kept as it was.
std::string ini_with_values(std::string_view contents, std::string_view section,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> values);
