#include "account/settings.h"

#include "account/account_file.h"
#include "text/ini.h"
#include "net/url.h"

namespace {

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

// [translation] `name`: a language of the list kept in `value`, any other a fault naming the file.
void read_language(std::string_view contents, std::string_view name, bool (*known)(std::string_view),
                   std::string_view list, const Text& file, Text& value, Text& fault) {
    const Text code(ini_value(contents, "translation", name).value);
    if (code.empty()) return;
    if (known(code.view()))
        value = code;
    else
        fault = text_concat({file, " 中 [translation] 一节的 ", name, " 写的是“", code, "”，不是可选的", list});
}

// One value written into the account file in use, its other lines kept.
Text save_value(std::string_view section, std::string_view name, std::string_view value) {
    return edit_account_file([&](std::string_view contents) { return ini_with_values(contents, section, {{name, value}}); });
}

}  // namespace

Settings settings_from_ini(std::string_view contents, const Text& file) {
    Settings settings;
    if (const Text url(ini_value(contents, "service", "url").value); !url.empty()) {
        if (usable_service_url(url))
            settings.service_url = url;
        else
            settings.service_fault = text_concat({file, " 中 [service] 的 url ", service_url_rule(url)});
    }
    read_language(contents, "to", known_target, "译文语言", file, settings.target, settings.target_fault);
    read_language(contents, "from", known_source, "原文语言", file, settings.source, settings.source_fault);
    // Without case, as names are matched; any other value is the default, which harms nothing.
    if (text_compare(Text(ini_value(contents, "translation", "join_lines").value), "false") == 0)
        settings.join_lines = false;
    if (text_compare(Text(ini_value(contents, "account", "glossary").value), "true") == 0) settings.glossary = true;
    settings.tier = tier_from_code(ini_value(contents, "account", "tier").value);
    return settings;
}

Text save_target(std::string_view code) {
    if (!known_target(code)) return "不是可选的译文语言";
    return save_value("translation", "to", code);
}

Text save_source(std::string_view code) {
    if (!known_source(code)) return "不是可选的原文语言";
    return save_value("translation", "from", code);
}

Text save_join_lines(bool join) { return save_value("translation", "join_lines", join ? "true" : "false"); }

Text save_glossary(bool use) { return save_value("account", "glossary", use ? "true" : "false"); }
