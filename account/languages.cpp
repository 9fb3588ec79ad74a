// The languages a translation can come from and go into, in a file of their own: the window's menus
// need them without the file reading and writing beside them.
#include <algorithm>
#include <array>

#include "account/settings.h"

namespace {

// The languages of the service's standard tier, as both menus list them after 自动.
constexpr std::array<Language, 28> kLanguages{{
    {"zh", "简体中文"},   {"en", "英语"},         {"yue", "粤语"},     {"wyw", "文言文"},     {"jp", "日语"},
    {"kor", "韩语"},      {"fra", "法语"},        {"spa", "西班牙语"}, {"th", "泰语"},        {"ara", "阿拉伯语"},
    {"ru", "俄语"},       {"pt", "葡萄牙语"},     {"de", "德语"},      {"it", "意大利语"},    {"el", "希腊语"},
    {"nl", "荷兰语"},     {"pl", "波兰语"},       {"bul", "保加利亚语"}, {"est", "爱沙尼亚语"}, {"dan", "丹麦语"},
    {"fin", "芬兰语"},    {"cs", "捷克语"},       {"rom", "罗马尼亚语"}, {"slo", "斯洛文尼亚语"}, {"swe", "瑞典语"},
    {"hu", "匈牙利语"},   {"cht", "繁体中文"},    {"vie", "越南语"},
}};

constexpr std::array<Language, 29> after_auto(std::string_view auto_name) {
    std::array<Language, 29> all{};
    all[0] = {"auto", auto_name};
    std::copy(kLanguages.begin(), kLanguages.end(), all.begin() + 1);
    return all;
}

constexpr std::array<Language, 29> kTargets = after_auto("自动（中文译英文，其他译中文）");
constexpr std::array<Language, 29> kSources = after_auto("自动检测");

bool listed(std::span<const Language> list, std::string_view code) {
    return std::any_of(list.begin(), list.end(), [&](const Language& l) { return l.code == code; });
}

}  // namespace

std::span<const Language> target_languages() { return kTargets; }
std::span<const Language> source_languages() { return kSources; }

bool known_target(std::string_view code) { return listed(kTargets, code); }
bool known_source(std::string_view code) { return listed(kSources, code); }

std::string_view language_name(std::string_view code, std::span<const Language> list) {
    for (const Language& language : list)
        if (language.code == code) return language.name;
    return code;
}
