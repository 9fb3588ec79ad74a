// The languages a translation can go into, in a file of their own: the window's menus need them
// without the file reading and writing beside them.
#include <algorithm>
#include <array>

#include "account/settings.h"

namespace {

constexpr std::array<TargetLanguage, 29> languages{{
    {"auto", "自动（中文译英文，其他译中文）"},
    {"zh", "简体中文"},   {"en", "英语"},         {"yue", "粤语"},     {"wyw", "文言文"},     {"jp", "日语"},
    {"kor", "韩语"},      {"fra", "法语"},        {"spa", "西班牙语"}, {"th", "泰语"},        {"ara", "阿拉伯语"},
    {"ru", "俄语"},       {"pt", "葡萄牙语"},     {"de", "德语"},      {"it", "意大利语"},    {"el", "希腊语"},
    {"nl", "荷兰语"},     {"pl", "波兰语"},       {"bul", "保加利亚语"}, {"est", "爱沙尼亚语"}, {"dan", "丹麦语"},
    {"fin", "芬兰语"},    {"cs", "捷克语"},       {"rom", "罗马尼亚语"}, {"slo", "斯洛文尼亚语"}, {"swe", "瑞典语"},
    {"hu", "匈牙利语"},   {"cht", "繁体中文"},    {"vie", "越南语"},
}};

}  // namespace

std::span<const TargetLanguage> target_languages() { return languages; }

bool known_target(std::string_view code) {
    return std::any_of(languages.begin(), languages.end(), [&](const TargetLanguage& l) { return l.code == code; });
}
