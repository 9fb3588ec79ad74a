// A failure in the user's words: what happened, then what to do.
#pragma once

#include <string_view>

#include "account/account.h"
#include "failure/failure.h"
#include "text/text.h"

// What happened, alone, as a sentence.
Text failure_what(const Failure& failure);

// What the user reads: what happened, then what to do. `account` is where the account came from,
// which the next step of a refused or faulty account follows (the environment's pair is mended there,
// not in the dialog).
Text failure_text(const Failure& failure, const AccountOrigin& account = {});

// How the user opens the account dialog, as steps: other notices send the user there too.
inline constexpr std::string_view account_command_steps = "在左边的框中单击右键，选“翻译账户…”";

// The account dialog's problem line when it opens on an account the service refused (its APP ID or
// its key): what happened, then what to type there.
Text refused_account_problem(const Failure& failure, const AccountOrigin& account);
