// The month's count where the user sees it: the account dialog's line, the question before a text
// that would take the month past the tier's free allowance, and what the notice of a balance too low to pay adds.
#pragma once

#include "service/translate.h"
#include "service/usage.h"
#include "ui/window.h"


// For the account dialog: the month of the account in force, its tier, and whether the record is
// kept in the per-user folder because the account file's own folder takes no new files.
struct AccountUsage {
    MonthUsage usage;
    Tier tier = Tier::standard;
    bool kept_per_user = false;
};
AccountUsage account_usage();

// The account dialog's line: where the month stands, its share of `tier`'s free characters, that
// only this program's sending is counted, and where the record is when not beside the account file.
Text usage_line(const AccountUsage& month, Tier tier);

// Before `text` goes out with `with`: whether to send it. A text that would take the month from
// within the tier's free characters past them asks first (usage_question), once a month per APP ID
// (翻译 counts as the answer for the month, and so does 本月不再提醒 with 取消).
bool send_past_allowance(const MainWindow& owner, const Text& text, const Configuration& with);

// A failure's notice, with where the month stands when the service refused for want of balance.
Text notice_with_usage(const Text& notice, const Failure& failure, const Configuration& sent_with);
