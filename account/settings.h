// What the account file says beside the account: where the service is ([service] url), the
// languages translations come from and go into ([translation] from, to), whether hard-wrapped lines are joined into
// paragraphs ([translation] join_lines), the account's tier and whether its glossary is used
// ([account] tier, glossary).
#pragma once

#include <span>
#include <string_view>

#include "account/tier.h"
#include "text/text.h"

struct Language {
    std::string_view code;  // as the service names it; "auto" for 自动
    std::string_view name;  // as the menu shows it
};

// 自动 first, then the languages of the service's standard tier; the same languages in the same
// order and words for both, 自动 named for what it does in each.
std::span<const Language> target_languages();
std::span<const Language> source_languages();

// Whether the code is one of target_languages(), or of source_languages().
bool known_target(std::string_view code);
bool known_source(std::string_view code);

// A language as a menu names it (自动 as the target menu, unless given the source menu's list); an
// unknown code as it is.
std::string_view language_name(std::string_view code, std::span<const Language> list = target_languages());

// Where the service is reached unless the file says otherwise.
inline constexpr std::string_view default_service_url = "https://fanyi-api.baidu.com/api/trans/vip/translate";

struct Settings {
    Text service_url = Text(default_service_url);  // the signed query goes after it
    Text service_fault{};  // why the file's [service] url cannot be used; empty when it can
    Text target = "auto";  // a code of target_languages()
    Text target_fault{};   // why the file's [translation] to cannot be used; empty when it can
    Text source = "auto";  // a code of source_languages()
    Text source_fault{};   // why the file's [translation] from cannot be used; empty when it can
    bool join_lines = true;  // an unknown value is the default, without a word: it harms nothing
    Tier tier = Tier::standard;  // only what the month's count is set against: an unknown one is the default
    bool glossary = false;  // [account] glossary: the service's 术语库 applied to every request
};

// The settings an account file's contents give, their faults naming `file`.
Settings settings_from_ini(std::string_view contents, const Text& file);

// Writes the language chosen for translations into the account file in use, its other lines kept.
// Empty when saved, else what went wrong, naming the file.
Text save_target(std::string_view code);
// The same for the language the texts are in.
Text save_source(std::string_view code);

// The same for whether lines are joined into paragraphs, and whether the glossary is used.
Text save_join_lines(bool join);
Text save_glossary(bool use);
