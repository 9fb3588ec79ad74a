#include "ui/account_dialog.h"

const char account_site[] = "https://fanyi-api.baidu.com";
const char account_help[] =
    "翻译需要您自己的 APP ID 和密钥，它们在百度翻译开放平台 "
    "<a href=\"https://fanyi-api.baidu.com\">fanyi-api.baidu.com</a> 的“管理控制台”→“开发者信息”中。"
    "新用户请先在那里注册成为开发者，开通“通用文本翻译”（标准版免费额度 5 万字符/月，以官网为准）。";
const char glossary_caption[] = "使用术语库";
const char glossary_note[] =
    "翻译时按您在管理控制台“术语库”中设定的译法翻译其中的词语；术语库改动后要几分钟才生效。";
const char account_first_use[] = "还没有设置翻译账户：填好 APP ID 和密钥并保存后，刚才的文字随即开始翻译。";
const char account_command_place[] = "输入框右键菜单的“翻译账户…”";
