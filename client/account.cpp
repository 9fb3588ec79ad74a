#include "client/account.h"

#include <cstdlib>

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
    Text service_url{};  // [service] url, empty when not given
};

// The [account] section's appid and key, and the [service] section's url. Tolerates what Notepad
// writes (a UTF-8 BOM, CR LF), spaces around "=", quotes around a value, and whole-line comments
// starting with ";" or "#". The first of a repeated key counts.
AccountValues parse_account_ini(std::string_view contents) {
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") contents.remove_prefix(3);
    AccountValues found;
    bool app_id_seen = false, key_seen = false, url_seen = false, in_account = false, in_service = false;
    while (!contents.empty()) {
        std::size_t end = contents.find('\n');
        std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            const std::string_view section = close == std::string_view::npos ? "" : trim(line.substr(1, close - 1));
            in_account = same_word(section, "account");
            in_service = same_word(section, "service");
            continue;
        }
        std::size_t equals = line.find('=');
        if (!(in_account || in_service) || equals == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (in_service) {
            if (same_word(name, "url") && !url_seen) found.service_url = Text(value), url_seen = true;
        } else if (same_word(name, "appid") && !app_id_seen) {
            found.app_id = Text(value), app_id_seen = true;
        } else if (same_word(name, "key") && !key_seen) {
            found.secret_key = Text(value), key_seen = true;
        }
    }
    return found;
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

// The values' faults, named as the user knows them; the key's value is never repeated.
Account checked(AccountValues values, const ValueNames& names) {
    if (values.app_id.empty()) return invalid({names.missing_app_id});
    if (values.secret_key.empty()) return invalid({names.missing_key});
    if (!all_digits(values.app_id)) return invalid({names.app_id, " 应为数字"});
    if (!key_like(values.secret_key)) return invalid({names.key, names.key_rule});
    return {std::move(values.app_id), std::move(values.secret_key), {}, {}};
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

// The [service] url of the file, when there is one.
void take_service_url(Account& account, const Text& url, const Text& file) {
    if (url.empty()) return;
    if (usable_service_url(url))
        account.service_url = url;
    else
        account.service_fault = text_concat({file, " 中 [service] 的 url ", service_url_rule(url)});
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
            take_service_url(account, parse_account_ini(found.contents).service_url, found.file->shown);
        return account;
    }
    const std::vector<AccountFile> files = account_files();
    const FoundFile found = first_existing(files);
    if (!found.file) {
        Account account = builtin_account();
        if (account.app_id.empty() || account.secret_key.empty()) account.origin.kind = AccountOrigin::Kind::none;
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
    AccountValues values = parse_account_ini(contents);
    const Text url = values.service_url;
    Account account = checked(std::move(values),
                              {text_concat({file, " 中缺少 appid"}), text_concat({file, " 中缺少 key"}),
                               text_concat({file, " 中的 appid"}), text_concat({file, " 中的 key"})});
    account.origin = {AccountOrigin::Kind::file, file};
    take_service_url(account, url, file);
    return account;
}

Text account_values_fault(const Text& app_id, const Text& key) {
    return checked({app_id, key}, {"请填写 APP ID", "请填写密钥", "APP ID", "密钥", "应为 1 到 64 个字母、数字或下划线"})
        .fault;
}

std::string ini_with_account(std::string_view contents, std::string_view app_id, std::string_view key) {
    const bool bom = contents.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) contents.remove_prefix(3);
    // Notepad's line ends stay Notepad's.
    const std::string_view eol = contents.find("\r\n") != std::string_view::npos || contents.empty() ? "\r\n" : "\n";
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    bool in_account = false, seen_account = false, app_id_written = false, key_written = false;
    auto finish_section = [&] {
        if (!app_id_written) out += std::string("appid = ") + std::string(app_id) + std::string(eol);
        if (!key_written) out += std::string("key = ") + std::string(key) + std::string(eol);
        app_id_written = key_written = true;
    };
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view raw = contents.substr(0, end == std::string_view::npos ? contents.size() : end + 1);
        contents.remove_prefix(raw.size());
        const std::string_view line = trim(raw.substr(0, raw.find('\n')));
        if (!line.empty() && line.front() == '[') {
            if (in_account) finish_section();
            const std::size_t close = line.find(']');
            in_account = close != std::string_view::npos && same_word(trim(line.substr(1, close - 1)), "account");
            seen_account |= in_account;
        } else if (in_account && !line.empty() && line.front() != ';' && line.front() != '#') {
            const std::string_view name = trim(line.substr(0, line.find('=')));
            if (line.find('=') != std::string_view::npos && (same_word(name, "appid") || same_word(name, "key"))) {
                bool& written = same_word(name, "appid") ? app_id_written : key_written;
                // The first counts when read: it takes the new value, and any repeat goes.
                if (!written) out += std::string(name) + " = " + std::string(same_word(name, "appid") ? app_id : key) +
                                     std::string(eol);
                written = true;
                continue;
            }
        }
        out += raw;
        if (raw.back() != '\n') out += eol;  // a last line without its end
    }
    if (in_account) finish_section();
    if (!seen_account) out += std::string("[account]") + std::string(eol), finish_section();
    return out;
}

Text save_account(const Text& app_id, const Text& key) {
    if (Text fault = account_values_fault(app_id, key); !fault.empty()) return fault;
    const std::vector<AccountFile> files = account_files();
    if (files.empty()) return "找不到保存账户的位置（没有用户文件夹）";
    const FoundFile found = first_existing(files);
    const AccountFile& file = found.file ? *found.file : files.back();
    if (found.read == FileRead::unreadable) return text_concat({"无法读取 ", file.shown});
    if (!write_small_file(file.path, ini_with_account(found.contents, app_id.view(), key.view())))
        return text_concat({"无法写入 ", file.shown});
    return {};
}
