// Linked before the client library, this takes the place of its built-in account: none.
#include "client/account.h"

Account builtin_account() { return {}; }
