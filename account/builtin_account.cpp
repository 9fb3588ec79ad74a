/*
 * The compile-time account, with no fault and the default builtin origin.
 */
#include "account/account.h"

Account builtin_account() { return {QUORVANE_APP_ID, QUORVANE_SECRET_KEY, {}, {}}; }
