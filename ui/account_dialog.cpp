#include "ui/account_dialog.h"

// "5 万": a no-break space keeps a number on the line of its unit.
const char account_site[] = "https://fanyi-api.baidu.com";
const char account_help[] =
    "翻译要用您自己的 APP ID 和密钥。还没有的话，请在百度翻译开放平台 "
    "<a href=\"https://fanyi-api.baidu.com\">fanyi-api.baidu.com</a> 注册成为开发者，并开通“通用文本翻译”："
    "选标准版（每月 5\u00A0万字符以内免费），“服务器地址”一栏留空。"
    "开通后，APP ID 和密钥在“管理控制台”→“开发者信息”中。";
const char glossary_caption[] = "使用术语库";
const char glossary_note[] =
    "翻译时按您在管理控制台“术语库”中设定的译法翻译其中的词语；术语库改动后要几分钟才生效。";
const char account_first_use[] = "首次使用请先设置翻译账户。填好 APP ID 和密钥并按“保存”后，会立即翻译刚才输入的文字。";
