// The language a translation goes into: the user's choice, or for 自动 a rule on the text itself.
// The service takes "auto" as the source only, never as the target.
#pragma once

#include <string_view>

#include "text/text.h"

// The code sent for a choice: itself; for "auto" with the source language given, "en" for a
// Chinese one (简体, 繁体, 粤语, 文言文) and "zh" for any other; for "auto" with the source left to
// the service, "en" when the text is mostly Chinese (Han characters at least as many as other
// letters, and no kana or Hangul), else "zh".
std::string_view target_for(const Text& source, std::string_view choice, std::string_view from = "auto");
