// UTF-8 to and from Windows' UTF-16, for what is kept as UTF-8 but handed to the system wide: file
// names. Every conversion goes through charset_win32.cpp.
#pragma once

#include <string>
#include <string_view>

// Undecodable input becomes U+FFFD.
std::wstring utf8_to_wide(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string wide_to_utf8(std::wstring_view wide);
