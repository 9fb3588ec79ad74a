// Apart from the dialog's texts: only the dialogs save, and a test of the window that links those
// texts replaces the account file's reading.
#include "account/account.h"
#include "account/settings.h"
#include "ui/account_dialog.h"

Text save_account_dialog(const Text& app_id, const Text& key, AccountChoices chosen, AccountChoices opened) {
    Text fault = save_account(app_id, key);
    if (fault.empty() && chosen.tier != opened.tier) fault = save_tier(chosen.tier);
    if (fault.empty() && chosen.glossary != opened.glossary) fault = save_glossary(chosen.glossary);
    return fault.empty() ? fault : text_concat({fault, "。"});
}
