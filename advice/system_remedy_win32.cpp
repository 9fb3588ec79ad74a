// Windows: WinInet and CryptoAPI are part of the system, never installed on their own.
#include "advice/system_remedy.h"

std::string_view http_library_remedy() {
    return "请重新启动电脑后再试；如果问题依旧，请通过 Windows 更新安装系统更新";
}

std::string_view digest_remedy() { return "请重新启动电脑后再试；如果问题依旧，请重新下载本程序"; }

// WinInet takes the system's proxy, which a closed accelerator or proxy program often leaves on.
std::string_view proxy_remedy() {
    return "常见的原因是加速器或代理软件退出后没有关闭系统代理：请按 Win+R，输入 inetcpl.cpl 并按回车键，"
           "在“连接”→“局域网设置”中取消勾选“为 LAN 使用代理服务器”后再试；公司网络中请询问网络管理员";
}
