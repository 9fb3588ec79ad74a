// Who may have made a file that the program reads from a folder other users can write in.
#pragma once

#include <windows.h>

// The user this process runs as, an administrator, the system, or the service that installs
// Windows' own files; anyone else could use the file to send the user's texts elsewhere.
bool owner_trusted(PSID owner, PSID user);
