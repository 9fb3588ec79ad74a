/*
 * Picks the target code: a chosen language passes through, a given source maps Chinese to English
 * and all else to Chinese, and an unknown source is judged by counting Han against letters in the
 * UTF-16 text.
 */
#include "service/target.h"

#include "text/charset.h"
#include "text/unicode.h"

namespace {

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

std::string_view target_for(const Text& source, std::string_view choice, std::string_view from) {
    if (choice != "auto") return choice;
    if (from != "auto") return from == "zh" || from == "cht" || from == "yue" || from == "wyw" ? "en" : "zh";
    std::size_t han = 0, letters = 0;
    const std::u16string units = ansi_to_utf16(source);
    for (std::size_t i = 0; i < units.size();) {
        const char32_t c = next_utf16(units, i);
        // Kana or Hangul marks Japanese or Korean, which goes into Chinese even when Han
        // characters outnumber letters.
        if (is_kana_or_hangul(c)) return "zh";
        han += is_han(c);
        letters += is_other_letter(c);
    }
    // Ties go to English: 3 Han and 3 letters gives "en", while a text with no Han, such as only
    // digits, gives "zh".
    return han > 0 && han >= letters ? "en" : "zh";
}
