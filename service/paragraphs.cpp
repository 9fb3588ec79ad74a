#include "service/paragraphs.h"

#include <algorithm>
#include <string_view>

#include "text/gb18030.h"

namespace {

using std::size_t;
using std::string_view;

// The narrowest wrap worth a join: below it the lines are a poem's, an address's, a table's.
constexpr size_t kLeastWrap = 40;

// What a character is to joining. latin: letters of the alphabets that put spaces between words
// (Latin, Greek, Cyrillic); cjk: Han characters and kana; cjk_mark: the full-width marks written
// with them; hangul; none: digits, spaces, symbols and the marks both kinds of text share (— … “ ”).
enum class Script { none, latin, cjk, cjk_mark, hangul };

unsigned byte_at(string_view s, size_t at) { return static_cast<unsigned char>(s[at]); }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

Script script_of(char32_t c) {
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
        return Script::hangul;
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF))
        return Script::cjk;
    if ((c >= 0x00C0 && c <= 0x024F) || (c >= 0x0370 && c <= 0x052F) || (c >= 0x1E00 && c <= 0x1FFF))
        return Script::latin;
    return Script::none;
}

// By code page 936's rows where it has the character, by Unicode where GB18030 adds it.
Script script_of(string_view s, size_t at, size_t size) {
    if (size == 1) return is_ascii_letter(s[at]) ? Script::latin : Script::none;
    if (size == 4) return script_of(four_byte_character(s.substr(at, 4)));
    const unsigned lead = byte_at(s, at), trail = byte_at(s, at + 1);
    const bool han = (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1) || (lead >= 0x81 && lead <= 0xA0) ||
                     (lead >= 0xAA && trail < 0xA1);
    if (han || lead == 0xA4 || lead == 0xA5) return Script::cjk;  // A4, A5: hiragana, katakana
    if (lead == 0xA6 || lead == 0xA7 || (lead == 0xA8 && trail >= 0xA1 && trail <= 0xC0))
        return Script::latin;  // Greek, Cyrillic, the accented letters of pinyin (é, ü)
    // Row A1's marks but the middle dot, the dashes, the ellipsis and the curly quotes; row A3 is
    // full-width ASCII.
    const bool shared = lead == 0xA1 && (trail == 0xA4 || trail == 0xAA || (trail >= 0xAD && trail <= 0xB1));
    if ((lead == 0xA1 && !shared) || lead == 0xA3) return Script::cjk_mark;
    return Script::none;
}

bool is_cjk(Script s) { return s == Script::cjk || s == Script::cjk_mark; }

// One character as a line's reading needs it.
struct Character {
    size_t size;     // bytes
    size_t columns;  // on screen: the alphabets one, other characters of two or four bytes two, a tab four
    Script script;
    bool space;
};

Character character_at(string_view s, size_t at, size_t end) {
    const unsigned b = byte_at(s, at);
    if (b < 0x80)
        return {1, b == '\t' ? 4u : 1u, is_ascii_letter(static_cast<char>(b)) ? Script::latin : Script::none,
                b == ' ' || b == '\t'};
    const size_t size = std::min(character_size(s, at), end - at);
    const Script script = script_of(s, at, size);
    // A1A1: the ideographic space, which indents a Chinese paragraph.
    return {size, script == Script::latin ? 1u : 2u, script, size == 2 && b == 0xA1 && byte_at(s, at + 1) == 0xA1};
}

// What decides whether a line goes on in the next.
struct Line {
    size_t start = 0, end = 0;            // its bytes, without its line break
    size_t text_start = 0, text_end = 0;  // without the indentation before and the blanks after
    size_t indent = 0;                    // columns
    size_t width = 0;                     // columns up to text_end
    size_t first_word = 0;                // columns of its first word (a Chinese character is one)
    Script script = Script::none;         // its language: the script most of it is in
    Script first = Script::none, last = Script::none;
    bool ends_sentence = false;
    bool starts_item = false;   // a list's mark or number, a section's number
    bool heading = false;       // Markdown's #, or all in capitals
    bool stands_alone = false;  // a table's row, a lone URL, a quoted mail line
    bool starts_upper = false;

    bool blank() const { return text_start == text_end; }
};

// Tables rather than chains of comparisons: the program stays small.
template <std::size_t N>
bool starts_with_any(string_view t, const string_view (&marks)[N]) {
    return std::any_of(std::begin(marks), std::end(marks), [&](string_view m) { return t.starts_with(m); });
}

template <std::size_t N>
bool is_any(string_view c, const string_view (&of)[N]) {
    return std::find(std::begin(of), std::end(of), c) != std::end(of);
}

constexpr string_view kItemMarks[] = {"- ", "* ", "+ ", "•", "·", "‧", "◦", "▪", "■", "□", "●", "○",
                                      "◆", "◇", "★", "☆", "※", "→", "►", "▶", "–", "—"};
constexpr string_view kAfterNumber[] = {")", "、", "．", "）"};
constexpr string_view kCloseBracket[] = {")", "）"};
constexpr string_view kOpenBracket[] = {"(", "（"};
constexpr string_view kSections[] = {"章", "节", "条", "部分", "篇", "回", "讲", "课"};
constexpr string_view kClosers[] = {"\"", "'", ")", "]", "}", "”", "’", "」", "』", "）", "】", "》", "〕", "〉", "］", "｝"};
constexpr string_view kSentenceEnds[] = {".", "!", "?", ":", ";", "。", "！", "？", "…", "：", "；", "．"};

size_t count_leading(string_view t, bool (*is)(char)) {
    size_t n = 0;
    while (n < t.size() && is(t[n])) ++n;
    return n;
}

// 一、 十二、 and 第三章: the bytes of the Chinese numerals `t` starts with.
size_t chinese_numerals(string_view t) {
    static constexpr string_view kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "零"};
    size_t at = 0;
    while (std::find(std::begin(kNumerals), std::end(kNumerals), t.substr(at, 2)) != std::end(kNumerals)) at += 2;
    return at;
}

// A list's item or a numbered section starts here: - • 1. 1) 1、 (1) a) [1] 一、 第一章 ① ...
bool starts_item(string_view t) {
    // Most lines start with a word: only "a)" does of those.
    if (!t.empty() && is_ascii_letter(t[0])) return t.size() >= 2 && t[1] == ')';
    if (starts_with_any(t, kItemMarks)) return true;
    // Code page 936's row of numbering: ⒈ ⑴ ① ㈠ Ⅰ ⅰ.
    if (t.size() >= 2 && byte_at(t, 0) == 0xA2 && byte_at(t, 1) >= 0xA1) return true;
    if (const size_t digits = count_leading(t, is_ascii_digit); digits >= 1 && digits <= 3) {
        const string_view after = t.substr(digits);
        if (starts_with_any(after, kAfterNumber)) return true;
        if (after.starts_with(".")) {
            // 1. Text, or a section's number: 1.2 Text, 1.2.3 Text.
            size_t at = 1;
            while (at < after.size() && (is_ascii_digit(after[at]) || after[at] == '.')) ++at;
            return at == after.size() || after[at] == ' ' || after[at] == '\t' || (at == 1 && byte_at(after, 1) >= 0x80);
        }
    }
    for (string_view open : kOpenBracket) {
        if (!t.starts_with(open)) continue;
        const string_view inner = t.substr(open.size());
        const size_t n = count_leading(inner, [](char c) { return is_ascii_letter(c) || is_ascii_digit(c); });
        if (n >= 1 && n <= 3 && starts_with_any(inner.substr(n), kCloseBracket)) return true;
    }
    if (t.starts_with("[")) {
        const size_t digits = count_leading(t.substr(1), is_ascii_digit);
        if (digits >= 1 && digits <= 3 && t.substr(1 + digits).starts_with("]")) return true;
    }
    if (const size_t n = chinese_numerals(t); n > 0 && t.substr(n).starts_with("、")) return true;
    if (t.starts_with("第")) {
        const string_view after = t.substr(2);
        const size_t n = std::max(count_leading(after, is_ascii_digit), chinese_numerals(after));
        if (n > 0 && starts_with_any(after.substr(n), kSections)) return true;
    }
    return false;
}

// The closing quotes and brackets that may follow a sentence's end, and the sentence's end.
bool is_closer(string_view c) { return is_any(c, kClosers); }
bool is_sentence_end(string_view c) { return is_any(c, kSentenceEnds); }

// Reads one line: its edges, its width, its language and the marks at its start and end.
Line read_line(string_view s, size_t start, size_t end) {
    Line line;
    line.start = line.text_start = start;
    line.end = line.text_end = end;
    // Where its last few characters that are not blanks start: a sentence's end and the quotes and
    // brackets that close after it.
    constexpr size_t kRecent = 4;
    size_t recent[kRecent] = {}, seen = 0;
    size_t han = 0, hangul = 0, words = 0, width = 0, letters = 0, lower = 0;
    bool in_text = false, in_word = false, in_first_word = false, tab_inside = false;
    for (size_t at = start; at < end;) {
        const Character c = character_at(s, at, end);
        width += c.columns;
        if (!in_text && c.space) {
            line.indent = width;
            line.text_start = at + c.size;
        } else if (!c.space) {
            if (!in_text) {
                line.first = c.script;
                line.starts_upper = s[at] >= 'A' && s[at] <= 'Z';
                in_first_word = !is_cjk(c.script);
                line.first_word = c.columns;
            } else if (in_first_word) {
                line.first_word += c.columns;
            }
            in_text = true;
            line.text_end = at + c.size;
            line.width = width;
            line.last = c.script;
            recent[seen++ % kRecent] = at;
        } else {
            in_first_word = false;
            tab_inside |= s[at] == '\t';
        }
        han += c.script == Script::cjk;
        hangul += c.script == Script::hangul;
        words += c.script == Script::latin && !in_word;
        in_word = c.script == Script::latin;
        if (c.size == 1 && is_ascii_letter(s[at])) {
            ++letters;
            lower += is_ascii_lower(s[at]);
        }
        at += c.size;
    }
    if (!in_text) {
        line.text_start = line.text_end = end;
        return line;
    }
    // A Latin word weighs about what two Han characters do.
    const size_t latin = 2 * words;
    if (han > latin && han >= hangul) line.script = Script::cjk;
    else if (hangul > latin && hangul > han) line.script = Script::hangul;
    else if (latin > han && latin > hangul) line.script = Script::latin;

    // The k-th last of the recent characters, k from 1.
    auto last = [&](size_t k) {
        const size_t at = recent[(seen - k) % kRecent];
        return s.substr(at, std::min(character_size(s, at), line.text_end - at));
    };
    size_t k = 1;
    const size_t known = std::min(seen, kRecent);
    while (k < known && is_closer(last(k))) ++k;
    line.ends_sentence = is_sentence_end(last(k));

    const string_view text = s.substr(line.text_start, line.text_end - line.text_start);
    line.starts_item = starts_item(text);
    line.heading = text.starts_with("#") || (line.script == Script::latin && letters >= 2 && lower == 0);
    line.stands_alone = tab_inside || text.starts_with(">") ||
                        (text.find("://") != string_view::npos && text.find(' ') == string_view::npos);
    return line;
}

// The source's lines; CR LF, LF and a lone CR each end one. A text that ends in a line break ends
// in an empty line.
std::vector<Line> read_lines(string_view s) {
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t at = 0;; ++at) {
        if (at == s.size() || s[at] == '\n' || s[at] == '\r') {
            lines.push_back(read_line(s, start, at));
            if (at == s.size()) break;
            if (s[at] == '\r' && at + 1 < s.size() && s[at + 1] == '\n') ++at;
            start = at + 1;
        }
    }
    return lines;
}

// The width most of the long lines share: the upper median of those at least half as wide as the
// widest, so that one long URL or a short last line does not set it.
size_t wrap_width(const std::vector<Line>& lines) {
    size_t widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    std::vector<size_t> long_widths;
    for (const Line& l : lines)
        if (!l.blank() && l.width * 2 >= widest) long_widths.push_back(l.width);
    if (long_widths.empty()) return 0;
    const auto middle = long_widths.begin() + static_cast<std::ptrdiff_t>((long_widths.size() - 1) / 2);
    std::nth_element(long_widths.begin(), middle, long_widths.end(), std::greater<>());
    return *middle;
}

// Verse, or a list of titles: nearly every Latin line starts with a capital.
bool reads_as_verse(const std::vector<Line>& lines) {
    size_t latin = 0, upper = 0;
    for (const Line& l : lines) {
        if (l.script != Script::latin) continue;
        ++latin;
        upper += l.starts_upper;
    }
    return latin >= 3 && upper * 4 >= latin * 3;
}

// Whether line b goes on from line a. `item_indent`: where the item that began a's paragraph
// starts, when one did.
bool goes_on(const Line& a, const Line& b, size_t wrap, bool verse, const size_t* item_indent) {
    if (a.blank() || b.blank() || wrap < kLeastWrap) return false;
    if (a.ends_sentence || a.heading || b.heading || b.starts_item || a.stands_alone || b.stands_alone) return false;
    if (a.script == Script::none || a.script != b.script) return false;
    if (verse && b.starts_upper) return false;
    // Deeper than the line before starts a paragraph, but for an item's text hanging below its mark;
    // a line left of the item's mark ends the item.
    if (item_indent ? b.indent < *item_indent : b.indent > a.indent) return false;
    // Clearly shorter than the wrap ends a paragraph, unless the next line's first word would not
    // have fitted on it (a word, not a run as wide as a line, which fits nowhere).
    return a.width * 4 >= wrap * 3 || (a.width + 1 + b.first_word > wrap && b.first_word * 2 <= wrap);
}

// Words whose hyphen at a line's end is their own: "well-" + "known", "self-" + "aware".
bool hyphen_belongs(string_view before, string_view after) {
    static constexpr string_view kFirst[] = {"self", "well", "non", "ill", "half", "cross"};
    static constexpr string_view kSecond[] = {
        "known", "based", "like", "free", "level", "scale", "time", "term", "wide", "specific", "related",
        "defined", "dependent", "aware", "driven", "oriented", "friendly", "quality", "art", "end", "up",
        "to", "of", "the", "in", "on", "off", "out", "made", "being", "world", "life", "size", "class", "way"};
    auto lower_equal = [](string_view word, string_view of) {
        return word.size() == of.size() &&
               std::equal(word.begin(), word.end(), of.begin(), [](char x, char y) { return (x | 0x20) == y; });
    };
    return std::any_of(std::begin(kFirst), std::end(kFirst), [&](string_view w) { return lower_equal(before, w); }) ||
           std::any_of(std::begin(kSecond), std::end(kSecond), [&](string_view w) { return lower_equal(after, w); });
}

enum class Hyphen { none, dropped, kept };

// A word cut at the line's end by a hyphen: put back whole, or with the hyphen a compound has.
Hyphen hyphen_between(string_view a, string_view b) {
    if (a.size() < 2 || a.back() != '-' || !is_ascii_letter(a[a.size() - 2]) || b.empty()) return Hyphen::none;
    if (!is_ascii_lower(b[0])) return Hyphen::kept;  // COVID-19, Anglo-Saxon
    size_t word = a.size() - 1;
    while (word > 0 && is_ascii_letter(a[word - 1])) --word;
    // Already a compound (state-of-the-art), or a number's.
    if (word > 0 && (a[word - 1] == '-' || is_ascii_digit(a[word - 1]))) return Hyphen::kept;
    const string_view before = a.substr(word, a.size() - 1 - word);
    const string_view after = b.substr(0, count_leading(b, is_ascii_letter));
    return hyphen_belongs(before, after) ? Hyphen::kept : Hyphen::dropped;
}

}  // namespace

JoinedText as_typed(const Text& source) { return {source, {{0, 0, source.size()}}, source.size()}; }

JoinedText join_lines(const Text& source) {
    const string_view s = source.view();
    const std::vector<Line> lines = read_lines(s);
    const size_t wrap = wrap_width(lines);
    const bool verse = reads_as_verse(lines);

    // Whether each line goes on in the next, and what goes between them.
    std::vector<Hyphen> joins(lines.size(), Hyphen::none);
    std::vector<bool> joined(lines.size(), false);
    bool any = false;
    size_t item_indent = 0;
    bool in_item = false;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        const Line &a = lines[k], &b = lines[k + 1];
        if (k == 0 || !joined[k - 1]) {
            in_item = a.starts_item;
            item_indent = a.indent;
        }
        joined[k] = goes_on(a, b, wrap, verse, in_item ? &item_indent : nullptr);
        if (!joined[k]) continue;
        any = true;
        joins[k] = hyphen_between(s.substr(a.text_start, a.text_end - a.text_start), s.substr(b.text_start, b.text_end - b.text_start));
    }
    if (!any) return as_typed(source);

    JoinedText out;
    out.source_size = s.size();
    std::string text;
    text.reserve(s.size() + lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const bool continues = k > 0 && joined[k - 1];
        const bool goes = joined[k];
        size_t from = continues ? line.text_start : line.start;
        size_t to = continues || goes ? line.text_end : line.end;
        if (goes && joins[k] == Hyphen::dropped) --to;
        if (continues) {
            const Line& before = lines[k - 1];
            if (joins[k - 1] == Hyphen::none && !is_cjk(before.last) && !is_cjk(line.first)) text += ' ';
        } else if (k > 0) {
            text += "\r\n";
        }
        out.stretches.push_back({text.size(), from, to - from});
        text.append(s.substr(from, to - from));
    }
    out.text = Text(std::move(text));
    return out;
}

std::size_t source_offset(const JoinedText& joined, std::size_t at) {
    const auto& stretches = joined.stretches;
    auto next = std::upper_bound(stretches.begin(), stretches.end(), at,
                                 [](std::size_t at, const JoinedText::Stretch& s) { return at < s.sent; });
    if (next != stretches.begin()) {
        const JoinedText::Stretch& s = *(next - 1);
        if (at < s.sent + s.size) return s.source + (at - s.sent);
    }
    return next == stretches.end() ? joined.source_size : next->source;
}
