#include "service/pieces.h"

#include "text/charset.h"

namespace {

struct Character {
    std::size_t bytes;  // in GB18030
    std::size_t utf8;   // at most, in UTF-8
};

// A double-byte character is at most 3 bytes of UTF-8 (the few that take 2 only make a piece a
// little shorter), a four-byte one at most 4; 0x80 and 0xFF stand alone (the euro sign, or
// something the conversion replaces).
Character character_at(std::string_view s, std::size_t at) {
    const std::size_t bytes = character_size(s, at);
    return {bytes, static_cast<unsigned char>(s[at]) < 0x80 ? 1u : bytes == 4 ? 4u : 3u};
}

bool ends_sentence(std::string_view s, std::size_t start, std::size_t bytes) {
    const std::string_view c = s.substr(start, bytes);
    if (bytes == 2) return c == "。" || c == "！" || c == "？" || c == "；" || c == "…";
    // An ASCII mark ends a sentence only when a space follows; the cut comes after the space. The
    // marks, CR and LF are all below 0x40, so none of them is ever a trail byte.
    return c == " " && start > 0 && std::string_view(".!?;").find(s[start - 1]) != std::string_view::npos;
}

// Where the piece starting at `from` ends, and whether it ends inside a line.
Piece next_piece(std::string_view s, std::size_t from, const PieceLimits& limits) {
    std::size_t at = from, size = 0, characters = 0;
    std::size_t line_end = 0, sentence_end = 0, word_end = 0;  // 0: none yet (a piece never ends at 0)
    while (at < s.size()) {
        const Character c = character_at(s, at);
        if (size + c.utf8 > limits.utf8 || characters == limits.characters) break;
        size += c.utf8;
        ++characters;
        if (s[at] == '\n' && at > from && s[at - 1] == '\r')
            line_end = at + 1;
        else if (at > from && ends_sentence(s, at, c.bytes))  // never a piece of one mark or one space
            sentence_end = at + c.bytes;
        else if (at > from && s[at] == ' ')
            word_end = at + 1;
        at += c.bytes;
    }
    if (at == s.size()) return {s.substr(from), false};
    if (line_end) return {s.substr(from, line_end - from), false};
    // Keep CR LF together: the CR goes on with its LF.
    if (!sentence_end && !word_end && s[at] == '\n' && s[at - 1] == '\r' && at - 1 > from) --at;
    // A word is never cut in two where a space comes before it.
    const std::size_t end = sentence_end ? sentence_end : word_end ? word_end : at;
    // A piece that stops just before a CR LF ends its line all the same.
    return {s.substr(from, end - from), s.substr(end, 2) != "\r\n"};
}

bool is_latin(char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' ' && c != '\r' && c != '\n'; }

// Whether the last character is Latin: stepped through by characters, since a trail byte may look
// like an ASCII letter.
bool ends_latin(std::string_view t) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < t.size(); at += character_at(t, at).bytes) last = at;
    return !t.empty() && last + 1 == t.size() && is_latin(t[last]);
}

}  // namespace

std::size_t character_count(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < s.size(); at += character_at(s, at).bytes) ++count;
    return count;
}

std::vector<Piece> cut_into_pieces(const Text& source, const PieceLimits& limits) {
    const std::string_view s = source.view();
    // UTF-8 takes at least as many bytes as a one- or two-byte character, and three of a four-byte
    // one's four, so only a short text can fit whole.
    if (s.size() * 3 <= limits.utf8 * 4 && character_count(s) <= limits.characters &&
        ansi_to_utf8(source).size() <= limits.utf8)
        return {{s, false}};
    std::vector<Piece> pieces;
    for (std::size_t from = 0; from < s.size(); from += pieces.back().text.size())
        pieces.push_back(next_piece(s, from, limits));
    return pieces;
}

Text rejoin_pieces(const std::vector<Piece>& pieces, const std::vector<Text>& translations) {
    std::string joined;
    std::size_t size = 0;
    for (const Text& t : translations) size += t.size() + 2;
    joined.reserve(size);
    bool latin_before = false;  // the last translation that was not empty ends in a Latin character
    for (std::size_t k = 0; k < translations.size(); ++k) {
        const std::string_view t = translations[k].view();
        const bool same_line = k > 0 && k <= pieces.size() && pieces[k - 1].line_goes_on;
        if (same_line && latin_before && !t.empty() && is_latin(t.front()) && !joined.ends_with('\n')) joined += ' ';
        joined += t;
        if (!t.empty()) latin_before = ends_latin(t);
        // A piece that ends in a line break has a translation that does (its lines are kept), but
        // one joined otherwise may not: its line break is never lost, never doubled.
        if (k + 1 < translations.size() && k < pieces.size() && pieces[k].text.ends_with('\n') && !t.ends_with('\n'))
            joined += "\r\n";
    }
    return Text(std::move(joined));
}

