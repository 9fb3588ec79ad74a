#include "reply/reply_json.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "reply/decode.h"
#include "text/unicode.h"

// jsmn, built here for this file alone: strict JSON primitives, and parent links, which keep
// the tokenizer's work per token bounded by the nesting.
#define JSMN_STATIC
#define JSMN_STRICT
#define JSMN_PARENT_LINKS
#include <jsmn.h>

namespace {

using Tokens = std::vector<jsmntok_t>;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the nesting stays within the limit; strings are stepped over, escapes and all.
bool nesting_within_limit(std::string_view s) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > reply_nesting_limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// How many tokens the whole body holds, without storing one; 0 unless it tokenizes.
std::size_t count_tokens(std::string_view s) {
    jsmn_parser parser;
    jsmn_init(&parser);
    const int count = jsmn_parse(&parser, s.data(), s.size(), nullptr, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// The `count` tokens of the whole body; false unless it is all JSON.
bool tokenize(std::string_view s, std::size_t count, Tokens& tokens) {
    jsmn_parser parser;
    tokens.resize(count);
    jsmn_init(&parser);
    return jsmn_parse(&parser, s.data(), s.size(), tokens.data(), static_cast<unsigned>(count)) == static_cast<int>(count);
}

// A JSON number, true, false or null: the tokenizer takes any printable run.
bool is_primitive(std::string_view p) {
    if (p == "true" || p == "false" || p == "null") return true;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < p.size() && is_digit(p[i])) ++i;
        return i > from;
    };
    if (i < p.size() && p[i] == '-') ++i;
    if (i < p.size() && p[i] == '0') ++i;
    else if (!digits()) return false;
    if (i < p.size() && p[i] == '.' && (++i, !digits())) return false;
    if (i < p.size() && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < p.size() && (p[i] == '+' || p[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == p.size();
}

// The bytes of a string as they stand between its quotes: UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF) without a raw control character. Its escapes the tokenizer has checked.
bool is_string_body(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x20) return false;
        const Utf8Step step = next_utf8(s, i);
        if (!step.valid) return false;
        i += step.length;
    }
    return true;
}

std::size_t outer_start(const jsmntok_t& t) { return t.type == JSMN_STRING ? t.start - 1 : t.start; }
std::size_t outer_end(const jsmntok_t& t) { return t.type == JSMN_STRING ? t.end + 1 : t.end; }

// The bytes between two neighbours: white space, and exactly one `separator` in it (0: none).
bool gap_is(std::string_view s, std::size_t from, std::size_t to, char separator) {
    bool seen = separator == 0;
    for (; from < to; ++from) {
        if (is_space(s[from])) continue;
        if (seen || s[from] != separator) return false;
        seen = true;
    }
    return seen;
}

// The tokenizer lets through what JSON forbids (missing or doubled separators, a value without a
// key); every token is checked against its parent, and every byte between tokens is looked at.
bool is_one_object(std::string_view s, const Tokens& tokens) {
    const jsmntok_t& root = tokens[0];
    if (root.type != JSMN_OBJECT || !gap_is(s, 0, root.start, 0) || !gap_is(s, root.end, s.size(), 0)) return false;
    std::vector<int> last_end(tokens.size(), -1);  // where the last child of each token ended
    auto after_last_child = [&](int p) {
        return last_end[p] >= 0 ? std::size_t(last_end[p]) : tokens[p].start + std::size_t(1);
    };
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const jsmntok_t& t = tokens[i];
        if (t.parent < 0) return false;
        const jsmntok_t& parent = tokens[t.parent];
        char separator = 0;
        if (parent.type == JSMN_OBJECT) {
            if (t.type != JSMN_STRING || t.size != 1) return false;  // a key, with one value
            if (last_end[t.parent] >= 0) separator = ',';
        } else if (parent.type == JSMN_ARRAY) {
            if (last_end[t.parent] >= 0) separator = ',';
        } else if (parent.type == JSMN_STRING) {
            separator = ':';  // a key's value (a string with a child is always a key, checked before)
        } else {
            return false;
        }
        const std::size_t from = parent.type == JSMN_STRING ? outer_end(parent) : after_last_child(t.parent);
        if (!gap_is(s, from, outer_start(t), separator)) return false;
        const std::string_view body = s.substr(t.start, t.end - t.start);
        if (t.type == JSMN_STRING && ((parent.type != JSMN_OBJECT && t.size != 0) || !is_string_body(body)))
            return false;
        if (t.type == JSMN_PRIMITIVE && !is_primitive(body)) return false;
        last_end[t.parent] = static_cast<int>(outer_end(t));
        if (parent.type == JSMN_STRING) last_end[parent.parent] = last_end[t.parent];
    }
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if ((tokens[i].type == JSMN_OBJECT || tokens[i].type == JSMN_ARRAY) &&
            !gap_is(s, after_last_child(static_cast<int>(i)), tokens[i].end - 1, 0))
            return false;
    return true;
}

class Reader {
public:
    Reader(std::string_view s, const Tokens& tokens) : s_(s), t_(tokens) {}

    // A value as shown text.
    std::string text(int i) const { return without_controls(decode_json_string(raw(i))); }
    std::string_view raw(int i) const { return s_.substr(t_[i].start, t_[i].end - t_[i].start); }
    const jsmntok_t& operator[](int i) const { return t_[i]; }

    // Whether key token i is `name`; a key may be written with escapes.
    bool key_is(int i, std::string_view name) const {
        const std::string_view k = raw(i);
        return k.find('\\') == std::string_view::npos ? k == name : decode_json_string(k) == name;
    }

    // Calls f(child) for each child of container c, in order.
    template <typename F> void each_child(int c, F f) const {
        for (int i = c + 1; i < static_cast<int>(t_.size()) && t_[i].start < t_[c].end; ++i)
            if (t_[i].parent == c) f(i);
    }

    // The values of the last of each of `names` among the keys of object c; -1 for one not there.
    template <std::size_t n> std::array<int, n> last_values(int c, const std::array<std::string_view, n>& names) const {
        std::array<int, n> values;
        values.fill(-1);
        each_child(c, [&](int key) {
            for (std::size_t k = 0; k < n; ++k)
                if (key_is(key, names[k])) values[k] = key + 1;
        });
        return values;
    }

private:
    std::string_view s_;
    const Tokens& t_;
};

// Each entry's dst; none unless every entry is an object with a string dst.
std::vector<std::string> dsts_of(const Reader& r, int array) {
    std::vector<std::string> dsts;
    bool each_has_dst = true;
    r.each_child(array, [&](int entry) {
        const int dst = r[entry].type == JSMN_OBJECT ? r.last_values<1>(entry, {"dst"})[0] : -1;
        if (dst < 0 || r[dst].type != JSMN_STRING) {
            each_has_dst = false;
            return;
        }
        if (each_has_dst) dsts.push_back(r.text(dst));
    });
    if (!each_has_dst) dsts.clear();
    return dsts;
}

}  // namespace

ReplyFields read_reply(std::string_view body, std::size_t value_limit) {
    ReplyFields fields;
    if (body.size() > INT_MAX / 2) return fields;  // the tokenizer counts in int
    if (!nesting_within_limit(body)) return fields;
    const std::size_t count = count_tokens(body);
    if (count > value_limit) {
        fields.too_many_values = true;
        return fields;
    }
    Tokens tokens;
    if (count == 0 || !tokenize(body, count, tokens) || !is_one_object(body, tokens)) return fields;
    fields.whole = true;

    const Reader r(body, tokens);
    const auto [code, msg, results] = r.last_values<3>(0, {"error_code", "error_msg", "trans_result"});
    if (code >= 0 && r[code].type != JSMN_OBJECT && r[code].type != JSMN_ARRAY) {
        const std::string_view raw = r.raw(code);
        if (r[code].type == JSMN_STRING) fields.error_code = r.text(code);
        else if (raw != "true" && raw != "false" && raw != "null") fields.error_code = std::string(raw);
    }
    if (msg >= 0 && r[msg].type == JSMN_STRING) fields.error_msg = r.text(msg);
    if (results >= 0 && r[results].type == JSMN_ARRAY) fields.dsts = dsts_of(r, results);
    return fields;
}
