// Small files that are the user's alone: read whole within a limit, written anew in one step (never
// half of it) in a folder made on the way, and kept private. The account file and the month's
// record both live in such files; one implementation per system (private_file_posix.cpp,
// private_file_win32.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// unreadable: it is there but could not be read now (no access, a read error, something other than
// a file in its place), which says nothing about what it holds. too_large: more than the limit.
// distrusted: read with check_owner, and not a plain file that the user, an administrator or the
// system made, so not read at all.
enum class FileRead { absent, unreadable, read, too_large, distrusted };

// The file at `path` (UTF-8), when it holds no more than `limit` bytes; `contents` is empty unless
// read. Never waits on a pipe or a device in the file's place. check_owner: for a folder where
// other users may write (beside the program on Windows; the per-user folders are the user's own,
// so only Windows checks), the file is opened once, without following a link, and read only when
// trusted.
FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents, bool check_owner = false);

// Writes the whole file anew (never half of it), making its folder first, private to the user;
// false when it cannot.
bool write_small_file(const std::string& path, std::string_view contents);

// Makes a file that holds a key the user's alone, as a save would (0600; an owner-only access
// list), when others may read it: a file the user wrote by hand. Only a plain file the user owns,
// never one a link leads to; quietly nothing where that cannot be done (a file of another user, a
// FAT drive, a read-only medium).
void keep_private(const std::string& path);

// Whether this user can make files in `folder` (a file is written anew beside itself and renamed
// over it); true when the folder is yet to be made.
bool files_can_be_made_in(const std::string& folder);

// Makes the folder the file goes in, and every one above it, as write_small_file does; true when
// it is there.
bool make_folder_for(const std::string& path);
