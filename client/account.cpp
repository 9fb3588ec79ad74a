#include "client/account.h"

#include <cstdlib>

#include "client/target.h"
#include "client/url.h"

namespace {

constexpr std::size_t file_limit = 64 * 1024;  // an account file is a few lines

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text_compare(Text(a), Text(b), false) == 0;
}

struct AccountValues {
    Text app_id, secret_key;
};

// What else the file says, beside the account.
struct FileSettings {
    bool has_account = false;      // an [account] section, even an empty one
    bool has_translation = false;  // a [translation] section
    Text service_url{};        // [service] url, empty when not given
    Text target{};             // [translation] to, empty when not given
};

struct ParsedIni {
    AccountValues account;
    FileSettings settings;
};

// The [account] section's appid and key, the [service] section's url and the [translation]
// section's to. Tolerates what Notepad writes (a UTF-8 BOM, CR LF), spaces around "=", quotes around
// a value, and whole-line comments starting with ";" or "#". The first of a repeated key counts.
ParsedIni parse_account_ini(std::string_view contents) {
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") contents.remove_prefix(3);
    AccountValues found;
    FileSettings seen;
    bool app_id_seen = false, key_seen = false, url_seen = false, to_seen = false;
    enum class Section { other, account, service, translation } section = Section::other;
    while (!contents.empty()) {
        std::size_t end = contents.find('\n');
        std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            const std::string_view name = close == std::string_view::npos ? "" : trim(line.substr(1, close - 1));
            section = same_word(name, "account")       ? Section::account
                      : same_word(name, "service")     ? Section::service
                      : same_word(name, "translation") ? Section::translation
                                                       : Section::other;
            seen.has_account |= section == Section::account;
            seen.has_translation |= section == Section::translation;
            continue;
        }
        std::size_t equals = line.find('=');
        if (section == Section::other || equals == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (section == Section::service) {
            if (same_word(name, "url") && !url_seen) seen.service_url = Text(value), url_seen = true;
        } else if (section == Section::translation) {
            if (same_word(name, "to") && !to_seen) seen.target = Text(value), to_seen = true;
        } else if (same_word(name, "appid") && !app_id_seen) {
            found.app_id = Text(value), app_id_seen = true;
        } else if (same_word(name, "key") && !key_seen) {
            found.secret_key = Text(value), key_seen = true;
        }
    }
    return {std::move(found), std::move(seen)};
}

bool all_digits(const Text& s) {
    if (s.empty()) return false;
    for (char c : s.view())
        if (c < '0' || c > '9') return false;
    return true;
}

bool key_like(const Text& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s.view())
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    return true;
}

Account invalid(std::initializer_list<std::string_view> what) {
    Account bad;
    bad.fault = text_concat(what);
    return bad;
}

// How the user knows the two values: by file and key, or by environment variable.
struct ValueNames {
    Text missing_app_id, missing_key, app_id, key;
    Text key_rule = " 应为 1 到 64 个字母、数字或下划线";
};

// The values' faults, named as the user knows them; the key's value is never repeated. A faulty
// account keeps its values, so that the account dialog can show them for mending; it is never sent.
Account checked(AccountValues values, const ValueNames& names) {
    Account account;
    if (values.app_id.empty())
        account = invalid({names.missing_app_id});
    else if (values.secret_key.empty())
        account = invalid({names.missing_key});
    else if (!all_digits(values.app_id))
        account = invalid({names.app_id, " 应为数字"});
    else if (!key_like(values.secret_key))
        account = invalid({names.key, names.key_rule});
    account.app_id = std::move(values.app_id);
    account.secret_key = std::move(values.secret_key);
    return account;
}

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

// What the file says beside the account: where the service is, and the language to translate into.
void take_settings(Account& account, const FileSettings& settings, const Text& file) {
    if (!settings.service_url.empty()) {
        if (usable_service_url(settings.service_url))
            account.service_url = settings.service_url;
        else
            account.service_fault = text_concat({file, " 中 [service] 的 url ", service_url_rule(settings.service_url)});
    }
    if (!settings.target.empty()) {
        if (known_target(settings.target.view()))
            account.target = settings.target;
        else
            account.target_fault = text_concat({file, " 中 [translation] 的 to 不是可选的译文语言：", settings.target});
    }
}

bool environment_set() {
    return !environment_variable("QUORVANE_APP_ID").empty() && !environment_variable("QUORVANE_SECRET_KEY").empty();
}

// The account file that is used: the first one that exists.
struct FoundFile {
    const AccountFile* file = nullptr;
    FileRead read = FileRead::absent;
    std::string contents;
};

FoundFile first_existing(const std::vector<AccountFile>& files) {
    FoundFile found;
    for (const AccountFile& file : files) {
        found.read = read_small_file(file.path, file_limit, found.contents);
        if (found.read != FileRead::absent) {
            found.file = &file;
            break;
        }
    }
    return found;
}

}  // namespace


Account read_account() {
    if (environment_set()) {
        Account account = checked({environment_variable("QUORVANE_APP_ID"), environment_variable("QUORVANE_SECRET_KEY")},
                                  {{}, {}, "环境变量 QUORVANE_APP_ID", "环境变量 QUORVANE_SECRET_KEY"});
        account.origin.kind = AccountOrigin::Kind::environment;
        // The file still says where the service is.
        const std::vector<AccountFile> files = account_files();
        if (const FoundFile found = first_existing(files); found.read == FileRead::read)
            take_settings(account, parse_account_ini(found.contents).settings, found.file->shown);
        return account;
    }
    const std::vector<AccountFile> files = account_files();
    const FoundFile found = first_existing(files);
    // A file with the language chosen and no [account] section leaves the account to the built-in
    // one, as if there were no file: no account was written yet.
    const FileSettings settings = found.read == FileRead::read ? parse_account_ini(found.contents).settings : FileSettings{};
    const bool no_account_section = settings.has_translation && !settings.has_account;
    if (!found.file || no_account_section) {
        Account account = builtin_account();
        if (account.app_id.empty() || account.secret_key.empty()) account.origin.kind = AccountOrigin::Kind::none;
        if (no_account_section) take_settings(account, settings, found.file->shown);
        return account;
    }
    const Text& file = found.file->shown;
    if (found.read == FileRead::unreadable) {
        Account account = invalid({"无法读取 ", file});
        account.origin = {AccountOrigin::Kind::file, file};
        return account;
    }
    return account_from_ini(found.contents, file);
}

Account account_from_ini(std::string_view contents, const Text& file) {
    ParsedIni ini = parse_account_ini(contents);
    Account account = checked(std::move(ini.account),
                              {text_concat({file, " 中缺少 appid"}), text_concat({file, " 中缺少 key"}),
                               text_concat({file, " 中的 appid"}), text_concat({file, " 中的 key"})});
    account.origin = {AccountOrigin::Kind::file, file};
    take_settings(account, ini.settings, file);
    return account;
}

Text account_values_fault(const Text& app_id, const Text& key) {
    return checked({app_id, key}, {"请填写 APP ID", "请填写密钥", "APP ID", "密钥", "应为 1 到 64 个字母、数字或下划线"})
        .fault;
}

std::string ini_with_values(std::string_view contents, std::string_view section,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    const bool bom = contents.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) contents.remove_prefix(3);
    // Notepad's line ends stay Notepad's.
    const std::string_view eol = contents.find("\r\n") != std::string_view::npos || contents.empty() ? "\r\n" : "\n";
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    std::vector<bool> written(values.size(), false);
    bool in_section = false, seen_section = false;
    auto line_of = [&](std::string_view name, std::string_view value) {
        out.append(name).append(" = ").append(value).append(eol);
    };
    auto finish_section = [&] {
        std::size_t k = 0;
        for (const auto& [name, value] : values)
            if (!written[k++]) line_of(name, value);
        written.assign(values.size(), true);
    };
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view raw = contents.substr(0, end == std::string_view::npos ? contents.size() : end + 1);
        contents.remove_prefix(raw.size());
        const std::string_view line = trim(raw.substr(0, raw.find('\n')));
        if (!line.empty() && line.front() == '[') {
            if (in_section) finish_section();
            const std::size_t close = line.find(']');
            in_section = close != std::string_view::npos && same_word(trim(line.substr(1, close - 1)), section);
            seen_section |= in_section;
        } else if (in_section && !line.empty() && line.front() != ';' && line.front() != '#' &&
                   line.find('=') != std::string_view::npos) {
            const std::string_view name = trim(line.substr(0, line.find('=')));
            std::size_t k = 0;
            for (const auto& [key, value] : values) {
                if (same_word(name, key)) break;
                ++k;
            }
            if (k < values.size()) {
                // The first counts when read: it takes the new value, and any repeat goes.
                if (!written[k]) line_of(name, std::data(values)[k].second);
                written[k] = true;
                continue;
            }
        }
        out += raw;
        if (raw.back() != '\n') out += eol;  // a last line without its end
    }
    if (in_section) finish_section();
    if (!seen_section) out.append("[").append(section).append("]").append(eol), finish_section();
    return out;
}

std::string ini_with_account(std::string_view contents, std::string_view app_id, std::string_view key) {
    return ini_with_values(contents, "account", {{"appid", app_id}, {"key", key}});
}

namespace {

// Writes the file the program reads first with `edit` applied to what it holds now: the existing
// account file, else the per-user one. Empty when saved, else what went wrong, naming the file.
template <typename Edit>
Text edit_account_file(Edit edit) {
    const std::vector<AccountFile> files = account_files();
    if (files.empty()) return "找不到保存设置的位置（没有用户文件夹）";
    const FoundFile found = first_existing(files);
    const AccountFile& file = found.file ? *found.file : files.back();
    if (found.read == FileRead::unreadable) return text_concat({"无法读取 ", file.shown});
    if (!write_small_file(file.path, edit(found.contents))) return text_concat({"无法写入 ", file.shown});
    return {};
}

}  // namespace

namespace {

// A typed value without the blanks around it: spaces, tabs, line breaks and the ideographic space
// that pasting from a web page brings along. Stepped by characters: a trail byte may look like one.
Text trim_typed(std::string_view s) {
    constexpr std::string_view ideographic_space = "\xA1\xA1";
    std::size_t first = std::string_view::npos, end = 0;
    for (std::size_t at = 0; at < s.size();) {
        const auto b = static_cast<unsigned char>(s[at]);
        const std::size_t n = b < 0x81 || at + 1 >= s.size()                             ? 1
                              : s[at + 1] >= '0' && s[at + 1] <= '9' && at + 3 < s.size() ? 4
                                                                                            : 2;
        const std::string_view c = s.substr(at, n);
        if (!(c == " " || c == "\t" || c == "\r" || c == "\n" || c == ideographic_space)) {
            if (first == std::string_view::npos) first = at;
            end = at + n;
        }
        at += n;
    }
    return first == std::string_view::npos ? Text() : Text(s.substr(first, end - first));
}

}  // namespace

Text save_account(const Text& typed_app_id, const Text& typed_key) {
    const Text app_id = trim_typed(typed_app_id.view()), key = trim_typed(typed_key.view());
    if (Text fault = account_values_fault(app_id, key); !fault.empty()) return fault;
    return edit_account_file([&](std::string_view contents) { return ini_with_account(contents, app_id.view(), key.view()); });
}

Text save_target(std::string_view code) {
    if (!known_target(code)) return "不是可选的译文语言";
    return edit_account_file([&](std::string_view contents) { return ini_with_values(contents, "translation", {{"to", code}}); });
}
