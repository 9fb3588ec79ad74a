// The one rule of reading a small file, for both systems' private_file: read to one byte past the
// limit, which tells a file too large from one that fits.
#pragma once

#include <cstddef>
#include <string>

#include "system/private_file.h"

// `read_some(buffer, room)` gives the bytes it read, 0 at the end, or less than 0 on a failure.
template <typename ReadSome>
FileRead read_within(std::size_t limit, std::string& contents, ReadSome read_some) {
    contents.resize(limit + 1);
    std::size_t have = 0;
    FileRead result = FileRead::unreadable;
    for (;;) {
        const long long got = read_some(contents.data() + have, contents.size() - have);
        if (got < 0) break;
        have += static_cast<std::size_t>(got);
        if (got == 0 || have == contents.size()) {
            result = have > limit ? FileRead::too_large : FileRead::read;
            break;
        }
    }
    contents.resize(result == FileRead::read ? have : 0);
    return result;
}
