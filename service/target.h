// The language a translation goes into: the user's choice, or for 自动 a rule on the text itself.
// The service takes "auto" as the source only, never as the target.
#pragma once

#include <string_view>

#include "text/text.h"

// The code sent for a choice: itself, or for "auto" "en" when the text is mostly Chinese (Han
// characters at least as many as other letters, and no kana or Hangul), else "zh".
std::string_view target_for(const Text& source, std::string_view choice);
