// The record's file as this system reads it (record_file_posix.cpp, record_file_win32.cpp), and
// whether the record can be kept in a folder at all.
#pragma once

#include <cstddef>
#include <string>

// failed: it is there but could not be read now (no access, a read error, something other than a
// file in its place), which says nothing about what it holds.
enum class RecordRead { absent, failed, read };
// Up to `limit` + 1 bytes of the file: more than `limit` tells a file too large to be a record.
RecordRead read_record_file(const std::string& path, std::size_t limit, std::string& contents);

// Whether this user can make files in `folder` (the record is written anew beside itself and
// renamed over it); true when the folder is yet to be made.
bool files_can_be_made_in(const std::string& folder);
