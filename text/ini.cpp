/*
 * Reads and rewrites the account file one line at a time. ini_line sorts a single line into blank,
 * section, value or unreadable, and each_line walks the file through each_ini_line while tracking
 * whether the current line lies in the wanted section. ini_value, ini_has_section and
 * ini_with_values all build on that walk. Names compare through text_compare, so only ASCII
 * letters ignore case. ini_with_values copies every line, replacing or dropping the section's
 * matching ones and adding the missing names where the section ends.
 */
#include "text/ini.h"

#include <vector>

#include "text/text.h"

namespace {


std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool ini_names_match(std::string_view a, std::string_view b) {
    // The size check comes first because ASCII case folding never changes length, so names of
    // different byte length can never match.
    return a.size() == b.size() && text_compare(Text(a), Text(b)) == 0;
}

IniLine ini_line(std::string_view raw) {
    // Only the text up to the first newline counts, and trimming drops the CR that CR LF leaves
    // behind.
    const std::string_view line = trim(raw.substr(0, raw.find('\n')));
    if (line.empty() || line.front() == ';' || line.front() == '#') return {};
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        // "[ abc ]" gives close 6 and the name "abc"; with no closing bracket the name is empty.
        return {IniLine::Kind::section, close == std::string_view::npos ? "" : trim(line.substr(1, close - 1)), {}};
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {IniLine::Kind::unreadable, {}, {}};
    std::string_view value = trim(line.substr(equals + 1));
    // Quotes are removed only when they stand at both ends, so a lone quote stays as the value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return {IniLine::Kind::value, trim(line.substr(0, equals)), value};
}

namespace {

// Calls f(raw line with its end, line as read, whether it lies in `section`) for each line, the
// BOM left out.
template <typename F>
void each_line(std::string_view contents, std::string_view section, F f) {
    bool in_section = false;
    each_ini_line(contents, [&](std::string_view raw, const IniLine& line) {
        // Only a section line changes the state, so lines before the first section are outside
        // every section, and the header itself reports whether it matched.
        if (line.kind == IniLine::Kind::section) in_section = ini_names_match(line.name, section);
        f(raw, line, in_section);
        return true;
    });
}

}  // namespace

IniValue ini_value(std::string_view contents, std::string_view section, std::string_view name) {
    IniValue found;
    each_line(contents, section, [&](std::string_view, const IniLine& line, bool in_section) {
        // The found.given check keeps the first occurrence; later repeats are ignored.
        if (!found.given && in_section && line.kind == IniLine::Kind::value && ini_names_match(line.name, name))
            found = {true, line.value};
    });
    return found;
}

bool ini_has_section(std::string_view contents, std::string_view section) {
    bool found = false;
    // A matching header reports itself as in the section, so an empty section is still found.
    each_line(contents, section, [&](std::string_view, const IniLine&, bool in_section) { found |= in_section; });
    return found;
}

std::string ini_with_values(std::string_view contents, std::string_view section,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    // Notepad's line ends stay Notepad's.
    const std::string_view eol = contents.find("\r\n") != std::string_view::npos || contents.empty() ? "\r\n" : "\n";
    // each_line skips the BOM, so it is copied here by hand.
    std::string out = contents.starts_with(ini_bom) ? std::string(ini_bom) : "";
    std::vector<bool> written(values.size(), false);
    bool was_in_section = false, seen_section = false;
    auto line_of = [&](std::string_view name, std::string_view value) {
        out.append(name).append(" = ").append(value).append(eol);
    };
    auto finish_section = [&] {
        std::size_t k = 0;
        for (const auto& [name, value] : values)
            if (!written[k++]) line_of(name, value);
        // After this every name counts as written, so a later section with the same name keeps
        // none of these names' lines.
        written.assign(values.size(), true);
    };
    each_line(contents, section, [&](std::string_view raw, const IniLine& line, bool in_section) {
        if (line.kind == IniLine::Kind::section) {
            if (was_in_section) finish_section();
            was_in_section = in_section;
            seen_section |= in_section;
        } else if (in_section && line.kind == IniLine::Kind::value) {
            std::size_t k = 0;
            for (const auto& [name, value] : values) {
                if (ini_names_match(line.name, name)) break;
                ++k;
            }
            if (k < values.size()) {
                // The first counts when read: it takes the new value, and any repeat goes.
                if (!written[k]) line_of(line.name, std::data(values)[k].second);
                written[k] = true;
                return;
            }
        }
        out += raw;
        // each_ini_line never yields an empty raw line; only the file's last line can lack its
        // '\n'.
        if (raw.back() != '\n') out += eol;  // a last line without its end
    });
    if (was_in_section) finish_section();
    // When the section is absent, its header and every value are appended at the end.
    if (!seen_section) out.append("[").append(section).append("]").append(eol), finish_section();
    return out;
}
