#include "ui/account_dialog.h"

const char account_site[] = "https://fanyi-api.baidu.com";
const char account_help[] =
    "APP ID 和密钥在百度翻译开放平台 <a href=\"https://fanyi-api.baidu.com\">fanyi-api.baidu.com</a> 的"
    "“管理控制台”→“开发者信息”中。新用户请先在那里开通“通用文本翻译”（标准版免费）。";
const char account_command_place[] = "输入框右键菜单的“翻译账户…”";
