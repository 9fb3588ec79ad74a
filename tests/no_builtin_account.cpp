// Linked before the client library, this takes the place of its built-in account: none.
#include "account/account.h"

Account builtin_account() { return {}; }
