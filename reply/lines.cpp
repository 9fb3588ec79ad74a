/*
 * Splits the source at each LF and marks each line blank or not, then puts the translated lines,
 * in order, into the non-blank slots and joins every slot with CR LF.
 */
#include "reply/lines.h"

#include <algorithm>
#include <string>

Text lines_onto_source(std::string_view source, const std::vector<Text>& lines) {
    std::vector<bool> blank;
    std::size_t filled = 0;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(source.find('\n', at), source.size());
        blank.push_back(is_blank(source.substr(at, end - at)));
        filled += !blank.back();
        if (end == source.size()) break;
        at = end + 1;
    }
    std::string joined;
    std::size_t size = 0;
    for (const Text& line : lines) size += line.size() + 2;
    joined.reserve(size + 2 * blank.size());
    // When the counts differ, each translated line gets its own slot, so `next` stays within
    // `lines`. For example, source "a\n\nb" with two lines gives "A\r\n\r\nB".
    if (lines.size() != filled) blank.assign(lines.size(), false);
    std::size_t next = 0;
    for (std::size_t k = 0; k < blank.size(); ++k) {
        if (k) joined += "\r\n";
        if (!blank[k]) joined += lines[next++].view();
    }
    return Text(std::move(joined));
}
