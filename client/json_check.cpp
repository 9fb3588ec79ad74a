/*
 * Checks, without building anything, that a reply is exactly one complete JSON object. A Scanner
 * walks a string_view with a single position, and each method either steps past one token or
 * returns false. is_whole_json_object drives it with an explicit stack of the closing brackets
 * still owed, so nesting depth grows a vector instead of the call stack. Members are checked for
 * key, colon and comma placement, and leaf values go to scalar().
 */
#include "client/json_check.h"

#include <cstring>
#include <vector>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Steps over one piece of JSON at a time; each step is false when the piece is not there.
struct Scanner {
    std::string_view s;
    std::size_t p = 0;

    void space() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\r')) ++p;
    }
    bool eat(char c) {
        if (p >= s.size() || s[p] != c) return false;
        ++p;
        return true;
    }
    bool word(std::string_view w) {
        if (s.substr(p, w.size()) != w) return false;
        p += w.size();
        return true;
    }
    bool digits() {
        const std::size_t from = p;
        while (p < s.size() && is_digit(s[p])) ++p;
        return p > from;
    }
    bool string() {
        if (!eat('"')) return false;
        while (p < s.size()) {
            // Raw control bytes below 0x20 end the check; bytes from 0x80 up pass unexamined, so
            // UTF-8 is not validated here.
            const auto c = static_cast<unsigned char>(s[p++]);
            if (c == '"') return true;
            if (c < 0x20 || (c == '\\' && !escape())) return false;
        }
        return false;
    }
    bool escape() {
        if (p >= s.size()) return false;
        const char e = s[p++];
        // The e != '\0' test is needed because strchr also matches the terminating zero of its
        // string.
        if (e != 'u') return e != '\0' && std::strchr("\"\\/bfnrt", e);
        for (int i = 0; i < 4; ++i)
            if (p >= s.size() || !is_hex(s[p++])) return false;
        return true;
    }
    bool number() {
        eat('-');
        // A leading zero is taken alone: in "012" the scan stops after 0, and the 1 then fails the
        // comma test in the caller.
        if (!eat('0') && !digits()) return false;
        if (eat('.') && !digits()) return false;
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            if (!digits()) return false;
        }
        return true;
    }
    bool scalar() {
        if (p >= s.size()) return false;
        switch (s[p]) {
        case '"': return string();
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return number();
        }
    }
};

}  // namespace

bool is_whole_json_object(std::string_view json) {
    Scanner in{json};
    in.space();
    if (!in.eat('{')) return false;
    std::vector<char> open{'}'};  // the closing bracket each container still waits for
    bool empty = true;            // nothing yet in the innermost container
    while (!open.empty()) {
        in.space();
        if (in.eat(open.back())) {
            open.pop_back();
            empty = false;
            continue;
        }
        // Every value after the first in a container needs a comma, so "[1 2]" fails. "[1,]" fails
        // as well, because a value must follow the comma.
        if (!empty && !in.eat(',')) return false;
        in.space();
        if (open.back() == '}') {
            if (!in.string()) return false;
            in.space();
            if (!in.eat(':')) return false;
            in.space();
        }
        if (in.eat('{') || in.eat('[')) {
            // in.p - 1 is the bracket just eaten.
            open.push_back(in.s[in.p - 1] == '{' ? '}' : ']');
            empty = true;
            continue;
        }
        if (!in.scalar()) return false;
        empty = false;
    }
    in.space();
    // Bytes after the closing brace, as in "{}x", make the reply false.
    return in.p == json.size();
}
