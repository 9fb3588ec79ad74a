// Small files that are the user's alone: read whole within a limit, written anew in one step (never
// half of it) in a folder made on the way, and kept private. The account file and the month's
// record both live in such files; one implementation per system (private_file_posix.cpp,
// private_file_win32.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// distrusted: read with check_owner, and not a plain file that the user, an administrator or the
// system made, so not read at all.
enum class FileRead { absent, unreadable, read, distrusted };

// Up to `limit` bytes of the file at `path` (UTF-8); a larger file is unreadable. check_owner: for
// a folder where other users may write (beside the program on Windows; the per-user folders are
// the user's own, so only Windows checks), the file is opened once, without following a link, and
// read only when trusted.
FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents, bool check_owner = false);

// Writes the whole file anew (never half of it), making its folder first, private to the user;
// false when it cannot.
bool write_small_file(const std::string& path, std::string_view contents);

// Makes a file that holds a key the user's alone, as a save would (0600; an owner-only access
// list), when others may read it: a file the user wrote by hand. Only a plain file the user owns,
// never one a link leads to; quietly nothing where that cannot be done (a file of another user, a
// FAT drive, a read-only medium).
void keep_private(const std::string& path);

// Makes the folder the file goes in, and every one above it, as write_small_file does; true when
// it is there.
bool make_folder_for(const std::string& path);
