/*
 * Turns a Failure value into what the user reads, one sentence for what happened and one for what
 * to do, and decides for the service's own error codes whether to resend a piece, after how long,
 * and how far apart later pieces go. words() switches on the kind. For service errors it hands off
 * to service_words(), which picks sentences by code and, for the two account codes, asks
 * fix_account() to name where the account came from; the code is then appended. failure_text()
 * adds the piece position in front when the text went in several pieces.
 */
#include "client/failure.h"

namespace {

// What happened and what to do, each a sentence of its own.
struct Words {
    // to_do may be empty, as for a cancelled translation; failure_text then leaves out the full
    // stop that would follow it.
    Text happened, to_do;
};

// Where the account that was used came from, as the next step names it.
Text fix_account(const Failure& f, std::string_view value, std::string_view command) {
    // value picks the wording: exactly "APP ID" selects the app-id variable or field, and any
    // other value the key one. A built-in or absent account falls through to asking the user to
    // enter their own pair.
    switch (f.account.kind) {
    case AccountOrigin::Kind::environment:
        return text_concat({"请检查环境变量 ", value == "APP ID" ? "QUORVANE_APP_ID" : "QUORVANE_SECRET_KEY",
                            " 是否与管理控制台中的一致"});
    case AccountOrigin::Kind::file:
        return text_concat({"请在", command, "中填写与管理控制台一致的", value == "APP ID" ? " APP ID" : "密钥", "，或改正 ",
                            f.account.where});
    case AccountOrigin::Kind::builtin:
    case AccountOrigin::Kind::none: break;
    }
    return text_concat({"请在", command, "中填写您自己的 APP ID 和密钥"});
}

// command is passed on only for codes 52003 and 54001. Every code not listed gets a generic retry
// sentence.
Words service_words(const Failure& f, std::string_view command) {
    switch (f.code) {
    case 52001: return {"翻译服务处理超时", "请稍后再试"};
    case 52002: return {"翻译服务内部出错", "请稍后再试"};
    case 52003: return {"翻译服务不认识这个 APP ID", fix_account(f, "APP ID", command)};
    case 54000: return {"翻译服务认为请求缺少内容或文字过长", "请检查要翻译的文字后再试"};
    case 54001: return {"签名不对，密钥与 APP ID 不匹配", fix_account(f, "密钥", command)};
    // The sentences for 54003 and 54005 say three retries were made, which matches the attempt
    // limit of 3 in retry_delay below; change them together.
    case 54003:
        return {"请求过于频繁，程序已等候并重试三次", "请稍等片刻再试；经常如此时，可考虑升级服务版本"};
    case 54004:
        return {"免费额度已用完或账户余额不足", "请登录百度翻译开放平台的管理控制台，查看用量和余额"};
    case 54005: return {"较长的文字发送过于频繁，程序已等候并重试三次", "请稍等几秒再试"};
    case 58000:
        return {"翻译服务不接受本机的 IP 地址", "请在管理控制台的应用信息中清空“服务器地址”一栏后再试"};
    case 58001: return {"翻译服务不支持这个语言方向", "请换一段文字再试"};
    case 58002:
        return {"您的账号尚未开通或已停用通用文本翻译", "请在管理控制台中开通“通用文本翻译”后再试"};
    case 90107: return {"您的账号认证未通过或尚未生效", "请在管理控制台中查看认证状态"};
    default: return {"翻译服务返回了错误", "请稍后再试"};
    }
}

Words words(const Failure& f, std::string_view command) {
    switch (f.kind) {
    case FailureKind::cannot_connect: return {"无法连接到翻译服务", "请检查网络连接后再试"};
    case FailureKind::timed_out: return {"翻译服务在规定时间内没有应答", "请稍后再试"};
    case FailureKind::dropped: return {"接收译文时连接中断", "请稍后再试"};
    case FailureKind::redirected:
        return {text_concat({"网络把请求转到了别处（HTTP ", to_text(f.code), "）"}),
                "公共场所的网络常要求先在浏览器中登录，登录后请再试"};
    case FailureKind::http_status:
        // Statuses of 500 and up read as trouble on the service's side; anything lower, say 403,
        // reads as a refusal that a network in between may cause.
        if (f.code >= 500)
            return {text_concat({"翻译服务暂时出了问题（HTTP ", to_text(f.code), "）"}), "请稍后再试"};
        return {text_concat({"翻译服务拒绝了请求（HTTP ", to_text(f.code), "）"}),
                "请稍后再试；一直如此时，网络可能在拦截或改动请求"};
    case FailureKind::service: {
        Words w = service_words(f, command);
        // The code follows the sentence so the user can quote it; 54004, for example, ends in
        // "（错误码 54004）".
        w.happened = text_concat({w.happened, "（错误码 ", to_text(f.code), "）"});
        return w;
    }
    case FailureKind::too_large: return {"翻译服务的答复大得不像译文", "网络可能在改动答复，请换一个网络再试"};
    case FailureKind::incomplete: return {"翻译服务的答复不完整", "网络可能中断或在改动答复，请稍后再试"};
    case FailureKind::no_translation: return {"翻译服务的答复中没有译文", "请稍后再试"};
    case FailureKind::account:
        return {text_concat({"翻译账户设置有误：", f.detail}),
                text_concat({"请在", command, "中重新填写 APP ID 和密钥"})};
    case FailureKind::signing:
        return {text_concat({"无法计算请求的签名：", f.detail}), "请重新启动电脑后再试，仍然如此时请重新安装程序"};
    case FailureKind::missing_library:
        return {text_concat({"无法打开系统库 ", f.detail}), "请安装这个系统库后再试"};
    case FailureKind::cancelled: return {"翻译已取消", ""};
    case FailureKind::certificate:
        return {"与翻译服务的加密连接未能通过证书验证，所在网络可能在拦截连接", "请换一个网络再试"};
    case FailureKind::tls_unsupported:
        return {"本机系统无法与翻译服务建立加密连接，较旧的 Windows 可能不支持 TLS 1.2",
                "请通过 Windows 更新安装启用 TLS 1.2 的系统更新后再试"};
    case FailureKind::proxy: return {"无法连接代理服务器，或代理服务器拒绝了连接", "请检查系统的代理设置后再试"};
    case FailureKind::service_url:
        return {text_concat({"翻译服务的网址设置有误：", f.detail}), "请改正这一行，或删去它以使用默认的 HTTPS 网址"};
    }
    // Reached for any kind without a case above; both sentences are then empty.
    return {};
}

}  // namespace

std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt) {
    if (failure.kind != FailureKind::service) return {};
    switch (failure.code) {
    case 54003:  // the rate limit: waited out longer each time, then given up
        // Doubles each time: attempts 1, 2 and 3 wait 1000, 2000 and 4000 ms. A fourth failure
        // gets nothing, so the piece is given up.
        if (attempt >= 1 && attempt <= 3) return 1000u << (attempt - 1);
        return {};
    case 54005:  // long queries too close together: the service asks for 3 s
        // Attempts 1, 2 and 3 wait 3000, 6000 and 12000 ms.
        if (attempt >= 1 && attempt <= 3) return 3000u << (attempt - 1);
        return {};
    case 52001:  // the service's own time-out and system error: one more try
    case 52002:
        // Only the first failure is retried; a second one of these codes is final.
        if (attempt == 1) return 1000u;
        return {};
    default: return {};
    }
}

std::uint32_t spacing_after(const Failure& failure) {
    if (failure.kind != FailureKind::service) return 0;
    if (failure.code == 54005) return 3000;
    if (failure.code == 54003) return 1000;
    return 0;
}

// The empty command only reaches fix_account for the account codes, whose hint then names no menu
// item.
Text failure_what(const Failure& f) { return text_concat({words(f, {}).happened, "。"}); }

Text failure_text(const Failure& f, std::string_view account_command) {
    const Words w = words(f, account_command);
    // With pieces 5 and piece 2 the prefix reads "长文共 5 段，第 2 段未能译出："; a text sent whole gets
    // none.
    const Text piece = f.pieces > 1 ? text_concat({"长文共 ", to_text(f.pieces), " 段，第 ", to_text(f.piece),
                                                   " 段未能译出："})
                                    : Text();
    return text_concat({piece, w.happened, "。", w.to_do, w.to_do.empty() ? "" : "。"});
}
