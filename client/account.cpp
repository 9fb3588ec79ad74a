#include "client/account.h"

#include <cstdlib>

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

// The [account] section's appid and key. Tolerates what Notepad writes (a UTF-8 BOM, CR LF), spaces
// around "=", quotes around a value, and whole-line comments starting with ";" or "#". The first
// of a repeated key counts.
AccountValues parse_account_ini(std::string_view contents) {
    if (contents.substr(0, 3) == "\xEF\xBB\xBF") contents.remove_prefix(3);
    AccountValues found;
    bool app_id_seen = false, key_seen = false, in_account = false;
    while (!contents.empty()) {
        std::size_t end = contents.find('\n');
        std::string_view line = trim(contents.substr(0, end));
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            in_account = close != std::string_view::npos && same_word(trim(line.substr(1, close - 1)), "account");
            continue;
        }
        std::size_t equals = line.find('=');
        if (!in_account || equals == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (same_word(name, "appid") && !app_id_seen) {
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
    bad.fault = text_concat({"账户设置无效：", text_concat(what)});
    return bad;
}

// How the user knows the two values: by file and key, or by environment variable.
struct ValueNames {
    Text missing_app_id, missing_key, app_id, key;
};

// The values' faults, named as the user knows them; the key's value is never repeated.
Account checked(AccountValues values, const ValueNames& names) {
    if (values.app_id.empty()) return invalid({names.missing_app_id});
    if (values.secret_key.empty()) return invalid({names.missing_key});
    if (!all_digits(values.app_id)) return invalid({names.app_id, " 应为数字"});
    if (!key_like(values.secret_key)) return invalid({names.key, " 应为 1 到 64 个字母、数字或下划线"});
    return {std::move(values.app_id), std::move(values.secret_key), {}, {}};
}

Text environment(const char* name) { return environment_variable(name); }

bool environment_set() {
    return !environment("QUORVANE_APP_ID").empty() && !environment("QUORVANE_SECRET_KEY").empty();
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

Account builtin_account() { return {QUORVANE_APP_ID, QUORVANE_SECRET_KEY, {}, {}}; }

Account read_account() {
    if (environment_set()) {
        Account account = checked({environment("QUORVANE_APP_ID"), environment("QUORVANE_SECRET_KEY")},
                                  {{}, {}, "环境变量 QUORVANE_APP_ID", "环境变量 QUORVANE_SECRET_KEY"});
        account.origin.kind = AccountOrigin::Kind::environment;
        return account;
    }
    const std::vector<AccountFile> files = account_files();
    const FoundFile found = first_existing(files);
    if (!found.file) {
        std::string places;
        for (const AccountFile& file : files) {
            if (!places.empty()) places += " 或 ";
            places += file.shown.view();
        }
        Account account = builtin_account();
        account.origin.where = Text(std::move(places));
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
    Account account = checked(parse_account_ini(contents),
                              {text_concat({file, " 中缺少 appid"}), text_concat({file, " 中缺少 key"}),
                               text_concat({file, " 中的 appid"}), text_concat({file, " 中的 key"})});
    account.origin = {AccountOrigin::Kind::file, file};
    return account;
}

Text account_origin_hint(const AccountOrigin& origin) {
    switch (origin.kind) {
    case AccountOrigin::Kind::environment: return "账户读自环境变量 QUORVANE_APP_ID 和 QUORVANE_SECRET_KEY";
    case AccountOrigin::Kind::file: return text_concat({"账户读自 ", origin.where});
    case AccountOrigin::Kind::builtin: break;
    }
    return text_concat({"正在使用内置账户，请把自己的账户写入 ", origin.where});
}
