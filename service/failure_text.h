// A failure in the user's words: what happened, then what to do.
#pragma once

#include <string_view>

#include "account/account.h"
#include "failure/failure.h"
#include "text/text.h"

// What happened, alone, as a sentence.
Text failure_what(const Failure& failure);

// What the user reads: what happened, then what to do. `account` is where the account that was sent
// came from, which a refused account's next step names; `account_command` is where the account
// dialog's menu item is.
Text failure_text(const Failure& failure, const AccountOrigin& account = {},
                  std::string_view account_command = "“翻译账户…”");
