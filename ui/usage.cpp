#include "ui/usage.h"

#include <string>

#include "ui/usage_question.h"
#include "usage/usage_file.h"

const char usage_question_title[] = "即将超出免费额度";

namespace {

constexpr std::string_view not_counted = "同一 APP ID 在其他程序或电脑上的用量不计在内，准确数字以管理控制台为准。";

// 12,345: a count is read at a glance.
Text grouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) out += ',';
        out += digits[at];
    }
    return Text(std::move(out));
}

Text month_stands(const MonthUsage& usage) {
    return text_concat({"本月（", to_text(usage.month.month), " 月）经本程序发送约 ", grouped(usage.characters), " 字符"});
}

// " 24%", or "不到 1%" rather than a 0% that would say nothing was sent.
Text share(std::uint64_t characters, std::uint64_t of) {
    const std::uint64_t percent = characters * 100 / of;
    if (characters > 0 && percent == 0) return "不到 1%";
    return text_concat({" ", grouped(percent), "%"});
}

}  // namespace

Text usage_line(const AccountUsage& month, Tier tier) {
    const TierInfo& t = tier_info(tier);
    return text_concat({month_stands(month.usage), "，占", t.name, "每月免费额度（", t.free_shown,
                        "字符，以官网为准）的", share(month.usage.characters, t.free_characters), "。", not_counted,
                        month.kept_per_user ? "程序所在的文件夹不能写入，这个数字记在您自己的用户文件夹中。" : ""});
}

AccountUsage account_usage() {
    const Configuration with = read_configuration();
    return {month_usage(with), with.settings.tier, usage_file_kept(with.usage_file) != with.usage_file};
}

bool send_past_allowance(const MainWindow& owner, const Text& text, const Configuration& with) {
    // With an account or a setting at fault nothing goes out, and nothing is asked.
    if (with.account.app_id.empty() || !with.account.fault.empty() || !with.settings.service_fault.empty() ||
        !with.settings.target_fault.empty())
        return true;
    const MonthUsage usage = month_usage(with);
    const TierInfo& tier = tier_info(with.settings.tier);
    // Asked before the line is crossed, not after.
    if (usage.reminder_off || usage.characters > tier.free_characters) return true;
    const std::uint64_t adds = characters_to_send(text);
    if (usage.characters + adds <= tier.free_characters) return true;
    const Text question = text_concat(
        {"这段文字约 ", grouped(adds), " 字符。", month_stands(usage), "，发送后将超出", tier.name, "每月 ", tier.free_shown,
         "字符的免费额度（以官网为准）。超出的部分翻译服务按字符收费；账户余额不足时，翻译服务会拒绝翻译（错误码 54004）。\r\n\r\n",
         not_counted});
    const UsageAnswer answer = usage_question(owner, question);
    if (answer.send || answer.reminder_off) turn_reminder_off(with, usage.month);
    return answer.send;
}

Text notice_with_usage(const Text& notice, const Failure& failure, const Configuration& sent_with) {
    if (failure.kind != FailureKind::service || failure.code != 54004 || sent_with.account.app_id.empty()) return notice;
    const TierInfo& tier = tier_info(sent_with.settings.tier);
    return text_concat({notice, "\r\n\r\n", month_stands(month_usage(sent_with)), "，", tier.name, "每月免费 ",
                        tier.free_shown, "字符（以官网为准）。", not_counted});
}
