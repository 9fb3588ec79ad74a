// Windows: WinInet and CryptoAPI are part of the system, never installed on their own.
#include "advice/system_remedy.h"

std::string_view http_library_remedy() {
    return "请重新启动电脑后再试；如果问题依旧，请通过 Windows 更新安装系统更新";
}

std::string_view digest_remedy() { return "请重新启动电脑后再试；如果问题依旧，请重新下载本程序"; }
