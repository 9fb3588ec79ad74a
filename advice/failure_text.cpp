#include "advice/failure_text.h"

#include "account/settings.h"
#include "advice/system_remedy.h"
#include "failure/service_codes.h"

namespace {

// What happened and what to do, each a sentence of its own. A service code goes right after what
// happened; `then` goes after the code (what the program already did about it).
struct Words {
    Text happened, to_do, then = {};
};

// The first time a notice names the console it says where that is: a message box has no link.
constexpr std::string_view console = "百度翻译开放平台 fanyi-api.baidu.com 的管理控制台";

// An unauthorized APP ID may be one whose service is not opened yet: the same ID typed again never helps.
constexpr std::string_view open_the_service = "请先在管理控制台中开通“通用文本翻译”";

// The menu is where the input box is clicked: said as steps, a menu item is not a place to type in.
constexpr std::string_view right_click = "在左边的框中单击右键，";

// The next step for an account the service refused, by where it came from. A changed environment
// variable reaches the program only when it is started again; while set, the pair wins over the dialog.
Text fix_account(const AccountOrigin& account, ServiceCode code) {
    const bool app_id = code == ServiceCode::unauthorized;
    const Text if_right = app_id ? text_concat({"；如果无误，", open_the_service}) : Text();
    switch (account.kind) {
    case AccountOrigin::Kind::environment:
        return text_concat({"请检查环境变量 ", app_id ? "QUORVANE_APP_ID" : "QUORVANE_SECRET_KEY", " 是否与", console,
                            "中的", app_id ? " APP ID " : "密钥", "一致，改正后重新启动本程序", if_right});
    case AccountOrigin::Kind::file:
        return text_concat({"请", account_command_steps, "，填写", console, "中显示的", app_id ? " APP ID" : "密钥",
                            if_right});
    case AccountOrigin::Kind::builtin:
    case AccountOrigin::Kind::none: break;
    }
    return text_concat({"请", account_command_steps, "，填写您自己的 APP ID 和密钥"});
}

Words service_words(const Failure& f, const AccountOrigin& account) {
    switch (const auto code = static_cast<ServiceCode>(f.code)) {
    case ServiceCode::content_refused:
        return {"翻译服务拒绝翻译这段文字", "同样的文字再试仍会被拒绝；请改写或删去可能引起拒绝的词句后再试"};
    case ServiceCode::timed_out: return {"翻译服务处理超时", "请稍后再试"};
    case ServiceCode::system_error: return {"翻译服务内部出错", "请稍后再试"};
    case ServiceCode::unauthorized:
        return {"APP ID 无效，或这个 APP ID 尚未开通通用文本翻译", fix_account(account, code)};
    // The program never sends an empty text: what is left is a piece longer than the service takes.
    case ServiceCode::missing_parameter:
        return {"翻译服务没有接受这次请求", "如果文字很长，请分成几段分别翻译；否则请稍后再试"};
    case ServiceCode::bad_sign: return {"密钥不正确，或不属于这个 APP ID", fix_account(account, code)};
    case ServiceCode::rate_limited:
        return {"请求过于频繁",
                text_concat({"最常见的原因是同一个 APP ID 正被其他程序或电脑同时使用。请稍等片刻再试；如果经常出现，"
                             "可以在", console, "中完成个人认证，升级为高级版"}),
                "，程序已等候并重试了三次"};
    case ServiceCode::no_balance:
        return {"本月免费额度已用完，且账户余额不足",
                text_concat({"免费额度下月 1 日恢复；在", console, "中充值后，可立即继续翻译"})};
    case ServiceCode::long_queries_too_close:
        return {"较长的文字发送过于频繁", "最常见的原因是同一个 APP ID 正被其他程序或电脑同时使用。请稍等几秒再试",
                "，程序已等候并重试了三次"};
    case ServiceCode::address_refused:
        return {"翻译服务不接受本机的 IP 地址",
                text_concat({"请在", console, "中打开“开发者信息”，清空“服务器地址”一栏后再试"})};
    case ServiceCode::language_unsupported:
        return {"翻译服务不能把这段文字译成所选的语言", text_concat({"请", right_click, "在“译文语言”中另选一种语言后再试"})};
    case ServiceCode::service_closed:
        return {"您的 APP ID 尚未开通通用文本翻译，或该服务已停用",
                text_concat({"请在", console, "中开通“通用文本翻译”后再试"})};
    case ServiceCode::identity_unverified:
        return {"您的身份认证未通过或尚未生效",
                text_concat({"请在", console, "中查看认证状态；高级版需要先完成个人认证"})};
    // A code this table does not know: waiting may not help, and its meaning is on the service's site.
    default:
        return {"翻译服务返回了错误",
                "可以再试一次；如果仍然出现，请记下错误码，在百度翻译开放平台 fanyi-api.baidu.com 的“文档”中查看它的含义"};
    }
}

// A fault of the account itself. The environment's pair wins over the dialog while it is set, so
// saving there would change nothing.
Text fix_account_fault(const AccountOrigin& account) {
    if (account.kind == AccountOrigin::Kind::environment)
        return text_concat({"请改正这个环境变量后重新启动本程序；或者删除 QUORVANE_APP_ID 和 QUORVANE_SECRET_KEY 两个环境变量，"
                            "重新启动本程序后", account_command_steps, "，在其中填写"});
    return text_concat({"请", account_command_steps, "，重新填写 APP ID 和密钥"});
}

Words words(const Failure& f, const AccountOrigin& account) {
    switch (f.kind) {
    case FailureKind::cannot_connect:
        return {"无法连接到翻译服务",
                "请检查网络连接后再试；如果电脑能上网，可能是防火墙或安全软件拦截了 Quorvane，请在其中允许它连接网络"};
    case FailureKind::timed_out: return {"翻译服务在规定时间内没有应答", "请稍后再试"};
    case FailureKind::dropped: return {"接收译文时连接中断", "请稍后再试"};
    case FailureKind::redirected:
        return {text_concat({"当前网络把发往翻译服务的请求转到了别的网页（HTTP ", to_text(f.code), "）"}),
                "酒店、机场等处的无线网络常要求先登录：请打开浏览器，按页面提示登录后再试"};
    case FailureKind::http_status:
        if (f.code >= 500) return {text_concat({"翻译服务暂时出了问题（HTTP ", to_text(f.code), "）"}), "请稍后再试"};
        // Who refused is not known: the service, a proxy or the network's own device.
        return {text_concat({"发往翻译服务的请求被拒绝（HTTP ", to_text(f.code), "）"}),
                "如果您在 quorvane.ini 的 [service] 一节中改过 url，请检查这个网址；否则请稍后再试，一直出现时请换一个网络"};
    case FailureKind::service: {
        Words w = service_words(f, account);
        w.happened = text_concat({w.happened, "（错误码 ", to_text(f.code), "）", w.then});
        return w;
    }
    // Neither came from the service as it sends: most often a network that wants a login first.
    case FailureKind::too_large:
        return {"收到的数据大得异常，不像是翻译服务发来的", "这通常是当前网络的问题，请换一个网络再试"};
    case FailureKind::incomplete:
        return {"收到的数据不完整", "可能是网络连接中断了，请稍后再试；如果一直出现，请换一个网络再试"};
    case FailureKind::no_translation: return {"翻译服务返回的数据中没有译文", "请稍后再试"};
    case FailureKind::account:
        return {text_concat({"翻译账户设置有误：", f.detail}), fix_account_fault(account)};
    case FailureKind::signing: return {text_concat({"无法计算请求的签名：", f.detail}), Text(digest_remedy())};
    case FailureKind::missing_library:
        return {text_concat({"无法打开系统库 ", f.detail}), Text(http_library_remedy())};
    case FailureKind::cancelled: return {"翻译已取消", ""};
    case FailureKind::certificate:
        return {"与翻译服务的加密连接未能通过证书验证：电脑的日期和时间可能不对，或所在网络、安全软件在拦截加密连接",
                "请检查电脑的日期和时间；如果都对，请换一个网络再试，或在安全软件的设置中关闭对加密连接的扫描"};
    case FailureKind::tls_unsupported:  // only WinInet reports it: Windows' words
        return {"这台电脑的 Windows 无法与翻译服务建立加密连接：较旧的 Windows 默认不使用翻译服务要求的 TLS 1.2",
                "请按 Win+R，输入 inetcpl.cpl 并按回车键打开“Internet 选项”，在“高级”中勾选“使用 TLS 1.2”后再试；"
                "如果问题依旧，请通过 Windows 更新安装系统更新"};
    case FailureKind::proxy: return {"无法连接代理服务器，或代理服务器拒绝了连接", Text(proxy_remedy())};
    case FailureKind::service_url:
        return {text_concat({"翻译服务的网址设置有误：", f.detail}), "请改正这一行，或删去它以使用默认的 HTTPS 网址"};
    case FailureKind::target_language:
        return {text_concat({"译文语言设置有误：", f.detail}), text_concat({"请", right_click, "在“译文语言”中重新选择"})};
    case FailureKind::source_language:
        return {text_concat({"原文语言设置有误：", f.detail}), text_concat({"请", right_click, "在“原文语言”中重新选择"})};
    case FailureKind::same_language:
        return {text_concat({"原文语言和译文语言都是", language_name(f.detail.view()), "，不必翻译，文字没有发送"}),
                text_concat({"请", right_click, "在“原文语言”或“译文语言”中改选其中一个"})};
    }
    return {};
}

// "分 7 个部分": the program's pieces, never the user's paragraphs.
Text in_pieces(int pieces) { return text_concat({"文字较长，分 ", to_text(pieces), " 个部分发送，"}); }

}  // namespace

Text failure_what(const Failure& f) { return text_concat({words(f, {}).happened, "。"}); }

Text failure_text(const Failure& f, const AccountOrigin& account) {
    const Words w = words(f, account);
    const Text said = text_concat({w.happened, "。", w.to_do, w.to_do.empty() ? "" : "。"});
    if (f.pieces <= 1) return said;
    if (f.piece <= 1) return text_concat({in_pieces(f.pieces), "第 1 个部分未能译出。", said});
    // What came back before is shown; the rest is left to translate.
    return text_concat({in_pieces(f.pieces), "前 ", to_text(f.piece - 1), " 个部分已译出，第 ", to_text(f.piece),
                        " 个部分未能译出。", said, "其余文字仍在左边的框中，问题解决后再按“翻译”即可接着译。"});
}

Text refused_account_problem(const Failure& f, const AccountOrigin& account) {
    // The built-in account is the program's sample, never the user's own: theirs is asked for.
    if (account.kind != AccountOrigin::Kind::file) return text_concat({failure_what(f), "请填写您自己的 APP ID 和密钥。"});
    const Text fill = text_concat({failure_what(f), "请填写", console, "中显示的 APP ID 和密钥。"});
    if (static_cast<ServiceCode>(f.code) != ServiceCode::unauthorized) return fill;
    return text_concat({fill, "APP ID 无误时，", open_the_service, "：不开通，再填同一个 APP ID 也没有用。"});
}
