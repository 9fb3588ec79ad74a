// The account dialog "设置翻译账户": APP ID and 密钥 (masked), 保存 and 取消, modal over the main
// window. 保存 checks the values as the account reader does and saves them (save_account_dialog); a
// problem is shown inside the dialog, which stays open with nothing lost.
#pragma once

#include "account/tier.h"
#include "text/text.h"

struct AccountEntry {
    Text app_id, key;  // what the fields show when the dialog opens
    Text problem;      // said above the fields when the dialog opens; empty: the help line alone
    bool note = false; // the line is news, not a fault: in the dialog's own colour until a save fails
};

class MainWindow;

// Modal over `owner`. True once 保存 has saved an account; false on 取消 (or the window closing).
bool account_dialog(const MainWindow& owner, const AccountEntry& entry);

// The dialog's settings beside the account: as it opened, and as the user leaves them.
struct AccountChoices {
    Tier tier = Tier::standard;
    bool glossary = false;
};

// What 保存 writes (account_dialog_save.cpp): the account, then the tier and the glossary only where
// `chosen` differs from `opened`, so that a file says nothing of a tier never chosen, nor of a
// glossary never switched. Empty when all was saved, else the first fault as the problem line.
Text save_account_dialog(const Text& app_id, const Text& key, AccountChoices chosen, AccountChoices opened);

// Where a new user goes, and the dialog's help line saying so, its address marked as a link
// (<a href="…">), which both builds' link controls read.
extern const char account_site[];
extern const char account_help[];

// The glossary's check box, and the line under it: what it does, and where the glossary is edited.
extern const char glossary_caption[];
extern const char glossary_note[];

// Why the dialog opened by itself at a 翻译 with no account set up, and what comes next.
extern const char account_first_use[];
