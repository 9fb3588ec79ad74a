/*
 * Finds the account file in use by trying each candidate of account_files() in order: a distrusted
 * file is skipped and remembered, and an oversized one counts as unreadable. Edits are written
 * back to that file, or to the last candidate when none exists. Also derives where the usage count
 * goes beside an account file.
 */
#include "account/account_file.h"

namespace {
constexpr std::size_t file_limit = 64 * 1024;  // an account file is a few lines
}

FoundFile find_account_file() {
    FoundFile found;
    for (AccountFile& file : account_files()) {
        found.read = read_small_file(file.path, file_limit, found.contents, file.beside_program);
        if (found.read == FileRead::distrusted) {  // as if it were not there
            found.passed_over = file.shown;
            found.read = FileRead::absent;
            // Cleared so that a distrusted file's text is not returned if no later candidate
            // exists.
            found.contents.clear();
            continue;
        }
        if (found.read == FileRead::too_large) found.read = FileRead::unreadable;  // a few lines, not more
        if (found.read != FileRead::absent) {
            found.file = std::move(file);
            break;
        }
    }
    return found;
}

Text edit_account_file(const std::function<std::string(std::string_view contents)>& edit) {
    const std::vector<AccountFile> files = account_files();
    if (files.empty()) return "找不到保存设置的位置（没有用户文件夹）";
    const FoundFile found = find_account_file();
    // With no file found, contents are empty, so the edit starts from nothing.
    const AccountFile& file = found.read == FileRead::absent ? files.back() : found.file;
    if (found.read == FileRead::unreadable) return text_concat({"无法读取 ", file.shown});
    if (!write_small_file(file.path, edit(found.contents)))
        return text_concat({"无法写入 ", file.shown, "。", unwritable_advice(file)});
    return {};
}

std::string usage_file_beside(const std::string& account_file) {
    if (account_file.empty()) return {};
    // Without a separator, npos + 1 wraps to 0 and only the bare name remains; "/a/quorvane.ini"
    // gives "/a/quorvane-usage.ini".
    return account_file.substr(0, account_file.find_last_of("/\\") + 1) + "quorvane-usage.ini";
}
