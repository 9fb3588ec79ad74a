// The language a translation goes into: the user's choice, or for 自动 a rule on the text itself.
// The service takes "auto" as the source only, never as the target.
#pragma once

#include <span>
#include <string_view>

#include "text/text.h"

struct TargetLanguage {
    std::string_view code;  // as the service names it; "auto" for 自动
    std::string_view name;  // as the menu shows it
};

// 自动 first, then the languages of the service's standard tier.
std::span<const TargetLanguage> target_languages();

// Whether the code is one of target_languages().
bool known_target(std::string_view code);

// The code sent for a choice: itself, or for "auto" "en" when the text is mostly Chinese (Han
// characters at least as many as other letters, and no kana or Hangul), else "zh".
std::string_view target_for(const Text& source, std::string_view choice);
