/*
 * Holds the menu's fixed list of target languages and picks the code actually sent. target_for
 * keeps any explicit choice. For "auto" it converts the text to UTF-16, rebuilds code points from
 * surrogate pairs, and counts Han characters against alphabetic letters, with any kana or Hangul
 * deciding at once.
 */
#include "client/target.h"

#include <algorithm>
#include <array>

#include "text/charset.h"

namespace {

// The order is the menu's, automatic first; the count 29 must equal the number of entries.
constexpr std::array<TargetLanguage, 29> languages{{
    {"auto", "自动（中英互译）"}, {"zh", "中文"},     {"en", "英语"},       {"yue", "粤语"},     {"wyw", "文言文"},
    {"jp", "日语"},             {"kor", "韩语"},    {"fra", "法语"},      {"spa", "西班牙语"}, {"th", "泰语"},
    {"ara", "阿拉伯语"},         {"ru", "俄语"},     {"pt", "葡萄牙语"},    {"de", "德语"},      {"it", "意大利语"},
    {"el", "希腊语"},            {"nl", "荷兰语"},   {"pl", "波兰语"},      {"bul", "保加利亚语"}, {"est", "爱沙尼亚语"},
    {"dan", "丹麦语"},           {"fin", "芬兰语"},  {"cs", "捷克语"},      {"rom", "罗马尼亚语"}, {"slo", "斯洛文尼亚语"},
    {"swe", "瑞典语"},           {"hu", "匈牙利语"}, {"cht", "繁体中文"},   {"vie", "越南语"},
}};

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool is_han(char32_t c) {
    return in(c, 0x4E00, 0x9FFF) || in(c, 0x3400, 0x4DBF) || in(c, 0xF900, 0xFAFF) || in(c, 0x20000, 0x3FFFF);
}

bool is_kana_or_hangul(char32_t c) {
    return in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9F) ||  // kana
           in(c, 0xAC00, 0xD7AF) || in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F);   // Hangul
}

// Letters of the alphabetic scripts: Latin (full-width too), Greek, Cyrillic and the rest of the
// alphabets below the general punctuation block.
bool is_other_letter(char32_t c) {
    return in(c, 'A', 'Z') || in(c, 'a', 'z') || (in(c, 0xC0, 0x1FFF) && c != 0xD7 && c != 0xF7) ||
           in(c, 0xFF21, 0xFF3A) || in(c, 0xFF41, 0xFF5A);
}

}  // namespace

std::span<const TargetLanguage> target_languages() { return languages; }

bool known_target(std::string_view code) {
    return std::any_of(languages.begin(), languages.end(), [&](const TargetLanguage& l) { return l.code == code; });
}

std::string_view target_for(const Text& source, std::string_view choice) {
    if (choice != "auto") return choice;
    std::size_t han = 0, letters = 0;
    const std::u16string units = ansi_to_utf16(source);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high surrogate followed by a low one becomes one code point: D840 DC00 gives 0x20000,
        // which counts as Han. An unpaired surrogate stays as itself and falls in no range.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        // Japanese or Korean text goes into Chinese at once, whatever else it holds.
        if (is_kana_or_hangul(c)) return "zh";
        han += is_han(c);
        letters += is_other_letter(c);
    }
    // Ties go to English, so 3 Han and 3 letters give "en". Text with no Han at all, such as
    // digits only or nothing, gives "zh".
    return han > 0 && han >= letters ? "en" : "zh";
}
