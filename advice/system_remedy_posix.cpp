// Linux: each library comes in a Debian package, which apt installs by name.
#include "advice/system_remedy.h"

std::string_view http_library_remedy() { return "请安装 libcurl4 软件包后再试，例如在终端中输入 sudo apt install libcurl4"; }

std::string_view digest_remedy() { return "请安装 libssl3 软件包后再试，例如在终端中输入 sudo apt install libssl3"; }

// libcurl reads the proxy from the environment alone, never from the desktop's settings.
std::string_view proxy_remedy() {
    return "本程序使用环境变量 https_proxy 中的代理服务器：请检查它的值，不需要代理时删除它，然后重新启动本程序";
}
