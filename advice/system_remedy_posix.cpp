// Linux: each library comes in a Debian package, which apt installs by name.
#include "advice/system_remedy.h"

std::string_view http_library_remedy() { return "请安装 libcurl4 软件包后再试，例如在终端中输入 sudo apt install libcurl4"; }

std::string_view digest_remedy() { return "请安装 libssl3 软件包后再试，例如在终端中输入 sudo apt install libssl3"; }
