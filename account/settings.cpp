#include "account/settings.h"

#include <algorithm>
#include <array>

#include "account/account_file.h"
#include "account/ini.h"
#include "net/url.h"

namespace {

constexpr std::array<TargetLanguage, 29> languages{{
    {"auto", "自动（中英互译）"}, {"zh", "中文"},     {"en", "英语"},       {"yue", "粤语"},     {"wyw", "文言文"},
    {"jp", "日语"},             {"kor", "韩语"},    {"fra", "法语"},      {"spa", "西班牙语"}, {"th", "泰语"},
    {"ara", "阿拉伯语"},         {"ru", "俄语"},     {"pt", "葡萄牙语"},    {"de", "德语"},      {"it", "意大利语"},
    {"el", "希腊语"},            {"nl", "荷兰语"},   {"pl", "波兰语"},      {"bul", "保加利亚语"}, {"est", "爱沙尼亚语"},
    {"dan", "丹麦语"},           {"fin", "芬兰语"},  {"cs", "捷克语"},      {"rom", "罗马尼亚语"}, {"slo", "斯洛文尼亚语"},
    {"swe", "瑞典语"},           {"hu", "匈牙利语"}, {"cht", "繁体中文"},   {"vie", "越南语"},
}};

// What is wrong with a [service] url that cannot be used, as the user can mend it.
std::string_view service_url_rule(const Text& url) {
    const std::string_view u = url.view();
    const std::size_t scheme_end = u.find("://");
    if (scheme_end != std::string_view::npos && u.substr(scheme_end + 3, 1) == "[")
        return "不能用 IPv6 地址，应写主机名";
    for (char c : u)
        if (static_cast<unsigned char>(c) >= 0x80) return "只能用 ASCII 字符（中文域名请写成 xn-- 开头的形式）";
    return "应为以 http:// 或 https:// 开头、带主机名的网址";
}

}  // namespace

std::span<const TargetLanguage> target_languages() { return languages; }

bool known_target(std::string_view code) {
    return std::any_of(languages.begin(), languages.end(), [&](const TargetLanguage& l) { return l.code == code; });
}

Settings settings_from_ini(std::string_view contents, const Text& file) {
    Settings settings;
    if (const Text url(ini_value(contents, "service", "url").value); !url.empty()) {
        if (usable_service_url(url))
            settings.service_url = url;
        else
            settings.service_fault = text_concat({file, " 中 [service] 的 url ", service_url_rule(url)});
    }
    if (const Text to(ini_value(contents, "translation", "to").value); !to.empty()) {
        if (known_target(to.view()))
            settings.target = to;
        else
            settings.target_fault = text_concat({file, " 中 [translation] 的 to 不是可选的译文语言：", to});
    }
    settings.tier = tier_from_code(ini_value(contents, "account", "tier").value);
    return settings;
}

Text save_target(std::string_view code) {
    if (!known_target(code)) return "不是可选的译文语言";
    return edit_account_file([&](std::string_view contents) { return ini_with_values(contents, "translation", {{"to", code}}); });
}
