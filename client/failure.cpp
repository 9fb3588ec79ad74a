#include "client/failure.h"

namespace {

// What the user can do about the service's common error codes.
Text service_hint(const Failure& f) {
    static const struct {
        int code;
        const char* hint;
    } hints[] = {
        {52001, "请求超时，请重试"},
        {52002, "翻译服务系统错误，请重试"},
        {52003, "未授权用户，请检查 appid 是否正确"},
        {54000, "必填参数为空"},
        {54001, "签名错误，请检查密钥"},
        {54003, "访问频率受限，请稍后再试"},
        {54004, "账户余额不足"},
        {54005, "长文本请求过于频繁，请稍后再试"},
        {58000, "客户端 IP 不在许可范围内"},
        {58001, "不支持该语言方向"},
        {58002, "翻译服务已关闭"},
    };
    for (const auto& h : hints) {
        if (f.code != h.code) continue;
        // A wrong appid or key: say where the account that was used comes from.
        if (f.code == 52003 || f.code == 54001) return text_concat({h.hint, "；", account_origin_hint(f.account)});
        return h.hint;
    }
    return {};
}

Text what_happened(const Failure& f) {
    switch (f.kind) {
    case FailureKind::cannot_connect: return "无法连接到翻译服务，请检查网络";
    case FailureKind::timed_out: return "翻译服务在规定时间内没有应答";
    case FailureKind::dropped: return "接收译文时连接中断";
    case FailureKind::redirected:
        return text_concat({"网络可能需要先登录，或服务地址已改变（HTTP ", to_text(f.code), "）"});
    case FailureKind::http_status: return text_concat({"翻译服务返回 HTTP 状态 ", to_text(f.code)});
    case FailureKind::service: {
        const Text hint = service_hint(f);
        return text_concat({"错误 ", to_text(f.code), " ", f.detail, hint.empty() ? "" : "（", hint,
                            hint.empty() ? "" : "）"});
    }
    case FailureKind::too_large: return "译文答复过大";
    case FailureKind::incomplete: return "译文答复不完整";
    case FailureKind::no_translation: return "翻译服务的答复中没有译文";
    case FailureKind::account: return f.detail;
    case FailureKind::signing: return text_concat({"无法计算签名：", f.detail});
    case FailureKind::missing_library: return text_concat({"无法打开系统库 ", f.detail});
    case FailureKind::cancelled: return "翻译已取消";
    }
    return {};
}

}  // namespace

std::optional<std::uint32_t> retry_delay(const Failure& failure, int attempt) {
    if (failure.kind != FailureKind::service) return {};
    switch (failure.code) {
    case 54003:  // the rate limit: waited out longer each time, then given up
        if (attempt >= 1 && attempt <= 3) return 1000u << (attempt - 1);
        return {};
    case 54005:  // long queries too close together: the service asks for 3 s
        if (attempt >= 1 && attempt <= 3) return 3000u << (attempt - 1);
        return {};
    case 52001:  // the service's own time-out and system error: one more try
    case 52002:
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

Text failure_text(const Failure& f) {
    if (f.pieces <= 1) return what_happened(f);
    return text_concat({what_happened(f), "（第 ", to_text(f.piece), "/", to_text(f.pieces), " 段）"});
}
