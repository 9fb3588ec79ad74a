#include "account/account.h"

#include <optional>

#include "account/account_file.h"
#include "text/ini.h"

namespace {

struct AccountValues {
    Text app_id, secret_key;
};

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

bool environment_set() {
    return !environment_variable("QUORVANE_APP_ID").empty() && !environment_variable("QUORVANE_SECRET_KEY").empty();
}

Account account_in_ini(std::string_view contents, const Text& file) {
    AccountValues values{Text(ini_value(contents, "account", "appid").value), Text(ini_value(contents, "account", "key").value)};
    Account account = checked(std::move(values),
                              {text_concat({file, " 中缺少 appid"}), text_concat({file, " 中缺少 key"}),
                               text_concat({file, " 中的 appid"}), text_concat({file, " 中的 key"})});
    account.origin = {AccountOrigin::Kind::file, file};
    return account;
}

// A typed value without the blanks around it: spaces, tabs, line breaks and the ideographic space
// that pasting from a web page brings along. Stepped by characters: a trail byte may look like one.
Text trim_typed(std::string_view s) {
    constexpr std::string_view ideographic_space = "\xA1\xA1";
    std::size_t first = std::string_view::npos, end = 0;
    for (std::size_t at = 0, n = 0; at < s.size(); at += n) {
        n = character_size(s, at);
        const std::string_view c = s.substr(at, n);
        if (!(c == " " || c == "\t" || c == "\r" || c == "\n" || c == ideographic_space)) {
            if (first == std::string_view::npos) first = at;
            end = at + n;
        }
    }
    return first == std::string_view::npos ? Text() : Text(s.substr(first, end - first));
}

// Where what is sent is counted whatever the account's origin: beside the file in use, else where
// the dialog would save one.
std::string file_in_use(const FoundFile& found) {
    if (found.read != FileRead::absent) return found.file.path;
    const std::vector<AccountFile> files = account_files();
    return files.empty() ? std::string() : files.back().path;
}

}  // namespace

namespace {

// The account in force when it is not the file's: the environment's, the built-in one, or the fault
// of a file that could not be read. Nothing when the file's own account is in force.
std::optional<Account> account_not_from_file(const FoundFile& found, std::string_view contents) {
    if (environment_set()) {
        Account account = checked({environment_variable("QUORVANE_APP_ID"), environment_variable("QUORVANE_SECRET_KEY")},
                                  {{}, {}, "环境变量 QUORVANE_APP_ID", "环境变量 QUORVANE_SECRET_KEY"});
        account.origin.kind = AccountOrigin::Kind::environment;
        return account;  // the file still says where the service is
    }
    // A file with the language chosen and no [account] section leaves the account to the built-in
    // one, as if there were no file: no account was written yet.
    const bool no_account_section = ini_has_section(contents, "translation") && !ini_has_section(contents, "account");
    if (found.read == FileRead::absent || no_account_section) {
        Account account = builtin_account();
        if (account.app_id.empty() || account.secret_key.empty()) account.origin.kind = AccountOrigin::Kind::none;
        return account;
    }
    if (found.read == FileRead::unreadable) {
        Account account = invalid({"无法读取 ", found.file.shown});
        account.origin = {AccountOrigin::Kind::file, found.file.shown};
        return account;
    }
    return std::nullopt;
}

}  // namespace

Configuration read_configuration() {
    const FoundFile found = find_account_file();
    const std::string_view contents = found.read == FileRead::read ? std::string_view(found.contents) : "";
    // A key in the file is kept private whichever account is in force.
    if (!ini_value(contents, "account", "key").value.empty()) keep_private(found.file.path);
    Configuration with = configuration_from_ini(contents, found.file.shown);
    if (std::optional<Account> account = account_not_from_file(found, contents)) with.account = std::move(*account);
    with.usage_file = usage_file_beside(file_in_use(found));
    with.passed_over = found.passed_over;
    if (const std::vector<AccountFile> files = account_files(); !files.empty())
        with.per_user_usage_file = usage_file_beside(files.back().path);
    return with;
}

Configuration configuration_from_ini(std::string_view contents, const Text& file) {
    return {account_in_ini(contents, file), settings_from_ini(contents, file)};
}

Text account_values_fault(const Text& app_id, const Text& key) {
    return checked({app_id, key}, {"请填写 APP ID", "请填写密钥", "APP ID", "密钥", "应为 1 到 64 个字母、数字或下划线"})
        .fault;
}

Text save_account(const Text& typed_app_id, const Text& typed_key) {
    const Text app_id = trim_typed(typed_app_id.view()), key = trim_typed(typed_key.view());
    if (Text fault = account_values_fault(app_id, key); !fault.empty()) return fault;
    return edit_account_file([&](std::string_view contents) {
        return ini_with_values(contents, "account", {{"appid", app_id.view()}, {"key", key.view()}});
    });
}
