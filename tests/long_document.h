// The long-text tests' documents (50 KB of 300 lines, 12 KB of 160), with what the stand-in makes
// of them, and the stand-in's request log read back: each request's q, whether it was refused,
// and its longest line.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct Document {
    std::string text, translation;  // lines joined by CR LF
};

// English and Chinese sentences a line, short and long, one far longer than a piece (cut after its 。): the
// stand-in gives words it does not know back as they are, so most lines come back unchanged.
inline Document fifty_kilobytes() {
    Document d;
    for (int i = 0; i < 300; ++i) {
        std::string line, translated;
        if (i % 3 == 0) {
            line = i % 2 ? "hello" : "你好";
            translated = i % 2 ? "你好" : "Hello";
        } else if (i == 150) {
            for (int k = 0; k < 1500; ++k) line += "第" + std::to_string(k) + "句。";
        } else {
            const std::string word =
                i % 3 == 1 ? "line" + std::to_string(i) + "-lorem" : "第" + std::to_string(i) + "行文字";
            for (int k = 0; k < 3 + i % 37; ++k) line += word;
            line += i % 3 == 1 ? "." : "。";  // a sentence a line: the lines stay lines
        }
        if (translated.empty()) translated = line;
        d.text += (i ? "\r\n" : "") + line;
        d.translation += (i ? "\r\n" : "") + translated;
    }
    return d;
}

// 12 KB of 160 lines, English and Chinese in turn, none of which the stand-in knows: the free
// tier's case, where most pieces are long queries.
inline Document twelve_kilobytes() {
    Document d;
    for (int i = 0; i < 160; ++i) {
        std::string line;
        if (i % 2 == 0) {
            line = "Line " + std::to_string(i) + ":";
            while (line.size() < 70) line += " lorem ipsum";
        } else {
            line = "第" + std::to_string(i) + "行";
            while (line.size() < 70) line += "中文文字";
        }
        d.text += (i ? "\r\n" : "") + line;
    }
    d.translation = d.text;
    return d;
}

struct Logged {
    std::string q;                     // as sent: UTF-8
    std::string refused;               // the error code the stand-in refused it with, or empty
    std::size_t longest_line = 0;      // the request line or header line, whichever is longer
    bool posted = false;               // a POST, its parameters in its body
};

inline std::string percent_decoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

// The requests in a stretch of the stand-in's log, in order.
inline std::vector<Logged> logged_requests(std::string_view log) {
    std::vector<Logged> entries;
    std::size_t longest = 0;  // of the request being read, up to its query line
    bool posted = false;
    for (std::size_t at = 0; at < log.size();) {
        std::size_t end = log.find('\n', at);
        if (end == std::string_view::npos) end = log.size();
        std::string_view line = log.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        at = end + 1;
        if (line.starts_with("--- ")) {
            longest = 0;
            posted = false;
        } else if (line.starts_with("query: ")) {
            const std::size_t q = line.find("&q="), q_end = line.find('&', q + 3);
            const std::string_view sent = q == std::string_view::npos ? "" : line.substr(q + 3, q_end - q - 3);
            entries.push_back({percent_decoded(sent), {}, longest, posted});
        } else {
            posted = posted || line.starts_with("POST ");
            longest = std::max(longest, line.size());
        }
        if (line.starts_with("refused: ") && !entries.empty()) entries.back().refused = line.substr(9);
    }
    return entries;
}
