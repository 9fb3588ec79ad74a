// Linux: the XDG per-user configuration folder.
#include <cstdlib>

#include "account/account_file.h"
#include "text/charset.h"

std::vector<AccountFile> account_files() {
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    std::string path = folder + "/quorvane/quorvane.ini";
    // File names here are UTF-8; the program's text is code page 936.
    Text shown = utf8_to_ansi(ByteBuffer(path));
    return {{std::move(path), std::move(shown)}};
}

std::string_view unwritable_advice(const AccountFile&) {
    return "这个文件或它所在的文件夹可能不允许您写入：请检查它们的权限后再试";
}

Text environment_variable(const char* name) { return Text(std::getenv(name)); }
