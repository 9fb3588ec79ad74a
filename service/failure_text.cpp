/*
 * Turns a Failure into what the user reads: a pair of sentences, what happened and what to do.
 * words picks the pair by the failure's kind; service errors go through service_words, which picks
 * by the service's code, and the two account-refusing codes ask fix_account for a step that names
 * where the account came from. failure_text ends each sentence with a full-width period and, for a
 * text sent in several pieces, says which piece failed and what was already translated.
 * failure_what keeps only the first sentence.
 */
#include "service/failure_text.h"

namespace {

// What happened and what to do, each a sentence of its own.
struct Words {
    // to_do may be empty (a cancelled translation), and the callers then add no period after it.
    Text happened, to_do;
};

// Where the account that was used came from, as the next step names it.
Text fix_account(const AccountOrigin& account, std::string_view value, std::string_view command) {
    // Any value other than "APP ID" is taken as the key, which picks the environment variable or
    // the word the step names.
    switch (account.kind) {
    case AccountOrigin::Kind::environment:
        return text_concat({"请检查环境变量 ", value == "APP ID" ? "QUORVANE_APP_ID" : "QUORVANE_SECRET_KEY",
                            " 是否与管理控制台中的一致"});
    case AccountOrigin::Kind::file:
        return text_concat({"请在", command, "中填写与管理控制台一致的", value == "APP ID" ? " APP ID" : "密钥",
                            "，或改正 ", account.where});
    case AccountOrigin::Kind::builtin:
    // A built-in account or none at all falls through to the step asking for the user's own APP ID
    // and key.
    case AccountOrigin::Kind::none: break;
    }
    return text_concat({"请在", command, "中填写您自己的 APP ID 和密钥"});
}

// Only f.code is read; any code not listed gets the generic pair.
Words service_words(const Failure& f, const AccountOrigin& account, std::string_view command) {
    switch (f.code) {
    case 52001: return {"翻译服务处理超时", "请稍后再试"};
    case 52002: return {"翻译服务内部出错", "请稍后再试"};
    // Only this code and 54001 make the next step depend on the account's origin and the command.
    case 52003: return {"APP ID 无效，或这个 APP ID 尚未开通通用文本翻译", fix_account(account, "APP ID", command)};
    case 54000: return {"请求缺少必需的内容，或文字过长", "请检查要翻译的文字后再试"};
    case 54001: return {"密钥不正确，或不属于这个 APP ID", fix_account(account, "密钥", command)};
    case 54003:
        return {"请求过于频繁，程序已等候并重试三次", "请稍等片刻再试；如果经常出现，可考虑在管理控制台升级为高级版"};
    case 54004:
        return {"本月的免费字符数已用完，或账户余额不足",
                "免费额度下个月会恢复；在百度翻译开放平台的管理控制台充值后，可立即继续翻译"};
    case 54005: return {"较长的文字发送过于频繁，程序已等候并重试三次", "请稍等几秒再试"};
    case 58000: return {"翻译服务不接受本机的 IP 地址", "请在管理控制台的“开发者信息”中清空“服务器地址”一栏后再试"};
    case 58001: return {"翻译服务不能把这段文字译成所选的语言", "请在输入框右键菜单的“译文语言”中另选一种语言后再试"};
    case 58002: return {"您的 APP ID 尚未开通通用文本翻译，或该服务已停用", "请在管理控制台中开通“通用文本翻译”后再试"};
    case 90107: return {"您的身份认证未通过或尚未生效", "请在管理控制台中查看认证状态；高级版需要先完成实名认证"};
    default: return {"翻译服务返回了错误", "请稍后再试"};
    }
}

// Every FailureKind has a case that returns; the empty Words after the switch is reached only for
// a value outside the enum.
Words words(const Failure& f, const AccountOrigin& account, std::string_view command) {
    switch (f.kind) {
    case FailureKind::cannot_connect: return {"无法连接到翻译服务", "请检查网络连接后再试"};
    case FailureKind::timed_out: return {"翻译服务在规定时间内没有应答", "请稍后再试"};
    case FailureKind::dropped: return {"接收译文时连接中断", "请稍后再试"};
    case FailureKind::redirected:
        return {text_concat({"所在网络把请求转到了别处（HTTP ", to_text(f.code), "），可能要求先登录"}),
                "酒店、机场等处的无线网络常要先登录：请打开浏览器，按页面提示登录后再试"};
    case FailureKind::http_status:
        // A status of 500 or above reads as the service's own trouble; anything lower as a
        // refusal, possibly by the network in between.
        if (f.code >= 500) return {text_concat({"翻译服务暂时出了问题（HTTP ", to_text(f.code), "）"}), "请稍后再试"};
        return {text_concat({"翻译服务拒绝了请求（HTTP ", to_text(f.code), "）"}),
                "请稍后再试；如果一直出现，所在网络可能在拦截或改动请求"};
    case FailureKind::service: {
        Words w = service_words(f, account, command);
        // The code is added here, so the sentences in service_words stay without it.
        w.happened = text_concat({w.happened, "（错误码 ", to_text(f.code), "）"});
        return w;
    }
    case FailureKind::too_large:
        return {"翻译服务返回的数据异常（过大）", "所在网络可能在改动返回的数据，请换一个网络再试"};
    case FailureKind::incomplete: return {"翻译服务返回的数据不完整", "网络可能中断，或在改动返回的数据，请稍后再试"};
    case FailureKind::no_translation: return {"翻译服务返回的数据中没有译文", "请稍后再试"};
    case FailureKind::account:
        return {text_concat({"翻译账户设置有误：", f.detail}),
                text_concat({"请在", command, "中重新填写 APP ID 和密钥"})};
    case FailureKind::signing:
        return {text_concat({"无法计算请求的签名：", f.detail}),
                "请重新启动电脑后再试；如果问题依旧，请重新下载本程序"};
    case FailureKind::missing_library: return {text_concat({"无法打开系统库 ", f.detail}), "请安装这个系统库后再试"};
    // An empty to_do: the text then ends after what happened.
    case FailureKind::cancelled: return {"翻译已取消", ""};
    case FailureKind::certificate:
        return {"与翻译服务的加密连接未能通过证书验证：电脑的日期和时间可能不对，或所在网络在拦截连接",
                "请检查电脑的日期和时间；如果都对，请换一个网络再试"};
    case FailureKind::tls_unsupported:
        return {"本机系统无法与翻译服务建立加密连接，较旧的 Windows 可能不支持 TLS 1.2",
                "请在“Internet 选项”→“高级”中勾选“使用 TLS 1.2”后再试；如果问题依旧，请通过 Windows 更新安装系统更新"};
    case FailureKind::proxy: return {"无法连接代理服务器，或代理服务器拒绝了连接", "请检查系统的代理设置后再试"};
    case FailureKind::service_url:
        return {text_concat({"翻译服务的网址设置有误：", f.detail}), "请改正这一行，或删去它以使用默认的 HTTPS 网址"};
    case FailureKind::target_language:
        return {text_concat({"译文语言设置有误：", f.detail}), "请在输入框右键菜单的“译文语言”中重新选择"};
    }
    return {};
}

}  // namespace

// Neither the account's origin nor the command changes the first sentence, so empty ones are
// passed.
Text failure_what(const Failure& f) { return text_concat({words(f, {}, {}).happened, "。"}); }

Text failure_text(const Failure& f, const AccountOrigin& account, std::string_view account_command) {
    const Words w = words(f, account, account_command);
    // With 5 pieces and piece 3 failed, this says 5 pieces, the first 2 translated, piece 3 not,
    // and that the untranslated part is left in the input box to resume.
    if (f.pieces > 1 && f.piece > 1)  // what came back before is shown, the rest left to translate
        return text_concat({"长文共 ", to_text(f.pieces), " 段，前 ", to_text(f.piece - 1), " 段已译出；第 ", to_text(f.piece),
                            " 段未能译出：", w.happened, "。", w.to_do, w.to_do.empty() ? "" : "。",
                            "输入框中留下了未译的部分，再按“翻译”即可接着翻译。"});
    // Several pieces with the first one failing get only the count and the piece's number; a
    // single piece gets no prefix.
    const Text piece = f.pieces > 1
                           ? text_concat({"长文共 ", to_text(f.pieces), " 段，第 ", to_text(f.piece), " 段未能译出："})
                           : Text();
    return text_concat({piece, w.happened, "。", w.to_do, w.to_do.empty() ? "" : "。"});
}
