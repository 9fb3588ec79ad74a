#include "advice/failure_text.h"

#include "account/settings.h"
#include "advice/system_remedy.h"

namespace {

// What happened and what to do, each a sentence of its own.
struct Words {
    Text happened, to_do;
};

// 52003 also answers an APP ID whose service is not opened yet: the same ID typed again never helps.
constexpr std::string_view open_the_service = "请先在管理控制台中开通“通用文本翻译”";

// The next step for an account the service refused, by where it came from. A changed environment
// variable reaches the program only when it is started again; while set, the pair wins over the dialog.
Text fix_account(const AccountOrigin& account, int code, std::string_view command) {
    const bool app_id = code == 52003;
    const Text if_right = app_id ? text_concat({"；如果无误，", open_the_service}) : Text();
    switch (account.kind) {
    case AccountOrigin::Kind::environment:
        return text_concat({"请检查环境变量 ", app_id ? "QUORVANE_APP_ID 是否与管理控制台中的 APP ID 一致"
                                                      : "QUORVANE_SECRET_KEY 是否与管理控制台中的密钥一致",
                            "，改正后重新启动本程序", if_right});
    case AccountOrigin::Kind::file:
        return text_concat({"请在", command, "中填写与管理控制台一致的", app_id ? " APP ID" : "密钥", if_right});
    case AccountOrigin::Kind::builtin:
    case AccountOrigin::Kind::none: break;
    }
    return text_concat({"请在", command, "中填写您自己的 APP ID 和密钥"});
}

Words service_words(const Failure& f, const AccountOrigin& account, std::string_view command) {
    switch (f.code) {
    case 20003: return {"翻译服务拒绝翻译这段文字", "原样再试也不会译出；改写或删去其中可能被拒绝的词句后，也许可以译出"};
    case 52001: return {"翻译服务处理超时", "请稍后再试"};
    case 52002: return {"翻译服务内部出错", "请稍后再试"};
    case 52003: return {"APP ID 无效，或这个 APP ID 尚未开通通用文本翻译", fix_account(account, f.code, command)};
    case 54000: return {"请求缺少必需的内容，或文字过长", "请检查要翻译的文字后再试"};
    case 54001: return {"密钥不正确，或不属于这个 APP ID", fix_account(account, f.code, command)};
    case 54003:
        return {"请求过于频繁，程序已等候并重试三次", "请稍等片刻再试；如果经常出现，可考虑在管理控制台升级为高级版"};
    case 54004:
        return {"本月的免费额度已用完，或账户余额不足",
                "免费额度下个月会恢复；在百度翻译开放平台的管理控制台充值后，可立即继续翻译"};
    case 54005: return {"较长的文字发送过于频繁，程序已等候并重试三次", "请稍等几秒再试"};
    case 58000: return {"翻译服务不接受本机的 IP 地址", "请在管理控制台的“开发者信息”中清空“服务器地址”一栏后再试"};
    case 58001: return {"翻译服务不能把这段文字译成所选的语言", "请在输入框右键菜单的“译文语言”中另选一种语言后再试"};
    case 58002: return {"您的 APP ID 尚未开通通用文本翻译，或该服务已停用", "请在管理控制台中开通“通用文本翻译”后再试"};
    case 90107: return {"您的身份认证未通过或尚未生效", "请在管理控制台中查看认证状态；高级版需要先完成实名认证"};
    // A code this table does not know: waiting may not help, and its meaning is on the service's site.
    default:
        return {"翻译服务返回了错误", "可以再试一次；如果仍然出现，请记下错误码，在百度翻译开放平台查看它的含义"};
    }
}

// A fault of the account itself. The environment's pair wins over the dialog while it is set, so
// saving there would change nothing.
Text fix_account_fault(const AccountOrigin& account, std::string_view command) {
    if (account.kind == AccountOrigin::Kind::environment)
        return text_concat({"请改正这个环境变量后重新启动本程序；或者删除 QUORVANE_APP_ID 和 QUORVANE_SECRET_KEY 两个环境变量，"
                            "重新启动本程序后在", command, "中填写"});
    return text_concat({"请在", command, "中重新填写 APP ID 和密钥"});
}

Words words(const Failure& f, const AccountOrigin& account, std::string_view command) {
    switch (f.kind) {
    case FailureKind::cannot_connect:
        return {"无法连接到翻译服务",
                "请检查网络连接后再试；如果电脑能上网，可能是防火墙或安全软件拦截了 Quorvane，请在其中允许它连接网络"};
    case FailureKind::timed_out: return {"翻译服务在规定时间内没有应答", "请稍后再试"};
    case FailureKind::dropped: return {"接收译文时连接中断", "请稍后再试"};
    case FailureKind::redirected:
        return {text_concat({"所在网络把请求转到了别处（HTTP ", to_text(f.code), "），可能要求先登录"}),
                "酒店、机场等处的无线网络常要先登录：请打开浏览器，按页面提示登录后再试"};
    case FailureKind::http_status:
        if (f.code >= 500) return {text_concat({"翻译服务暂时出了问题（HTTP ", to_text(f.code), "）"}), "请稍后再试"};
        // Who refused is not known: the service, a proxy or the network's own device.
        return {text_concat({"发往翻译服务的请求被拒绝（HTTP ", to_text(f.code), "）"}),
                "如果您在 quorvane.ini 的 [service] 一节中改过 url，请检查这个网址；否则请稍后再试，一直出现时请换一个网络"};
    case FailureKind::service: {
        Words w = service_words(f, account, command);
        w.happened = text_concat({w.happened, "（错误码 ", to_text(f.code), "）"});
        return w;
    }
    case FailureKind::too_large:
        return {"翻译服务返回的数据异常（过大）", "所在网络可能在改动返回的数据，请换一个网络再试"};
    case FailureKind::incomplete: return {"翻译服务返回的数据不完整", "网络可能中断，或在改动返回的数据，请稍后再试"};
    case FailureKind::no_translation: return {"翻译服务返回的数据中没有译文", "请稍后再试"};
    case FailureKind::account:
        return {text_concat({"翻译账户设置有误：", f.detail}), fix_account_fault(account, command)};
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
    case FailureKind::proxy: return {"无法连接代理服务器，或代理服务器拒绝了连接", "请检查系统的代理设置后再试"};
    case FailureKind::service_url:
        return {text_concat({"翻译服务的网址设置有误：", f.detail}), "请改正这一行，或删去它以使用默认的 HTTPS 网址"};
    case FailureKind::target_language:
        return {text_concat({"译文语言设置有误：", f.detail}), "请在输入框右键菜单的“译文语言”中重新选择"};
    case FailureKind::source_language:
        return {text_concat({"原文语言设置有误：", f.detail}), "请在输入框右键菜单的“原文语言”中重新选择"};
    case FailureKind::same_language:
        return {text_concat({"原文语言和译文语言都是", language_name(f.detail.view()), "，不必翻译，文字没有发送"}),
                "请在输入框右键菜单的“原文语言”或“译文语言”中改选其中一个"};
    }
    return {};
}

// "长文共 7 部分": the program's pieces, never the user's paragraphs.
Text pieces_count(int pieces) { return text_concat({"长文共 ", to_text(pieces), " 部分，"}); }

}  // namespace

Text failure_what(const Failure& f) { return text_concat({words(f, {}, {}).happened, "。"}); }

Text failure_text(const Failure& f, const AccountOrigin& account, std::string_view account_command) {
    const Words w = words(f, account, account_command);
    const Text to_do = w.to_do.empty() ? Text() : text_concat({w.to_do, "。"});
    if (f.pieces > 1 && f.piece > 1)  // what came back before is shown, the rest left to translate
        return text_concat({pieces_count(f.pieces), "前 ", to_text(f.piece - 1), " 部分已译出；第 ", to_text(f.piece),
                            " 部分未能译出：", w.happened, "。", to_do,
                            "未译的文字留在输入框中，处理好后，再按“翻译”可接着译其余部分。"});
    const Text piece =
        f.pieces > 1 ? text_concat({pieces_count(f.pieces), "第 ", to_text(f.piece), " 部分未能译出："}) : Text();
    return text_concat({piece, w.happened, "。", to_do});
}

Text refused_account_problem(const Failure& f, const AccountOrigin& account) {
    // The built-in account is the program's sample, never the user's own: theirs is asked for.
    if (account.kind != AccountOrigin::Kind::file) return text_concat({failure_what(f), "请填写您自己的 APP ID 和密钥。"});
    const Text fill = text_concat({failure_what(f), "请填写与管理控制台中一致的 APP ID 和密钥。"});
    if (f.code != 52003) return fill;
    return text_concat({fill, "APP ID 无误时，", open_the_service, "：不开通，再填同一个 APP ID 也没有用。"});
}
