/*
 * Builds the Chinese sentences that report how many characters this month has sent, and decides
 * before a send whether to ask about passing the tier's free allowance. grouped formats counts,
 * month_stands and share build the pieces, and usage_line, send_past_allowance and
 * notice_with_usage join them for the account dialog, the question and the balance notice. Counts
 * come from usage_this_month on a Configuration, and send_past_allowance records the answer
 * through turn_reminder_off.
 */
#include "ui/usage.h"

#include <string>

#include "failure/service_codes.h"
#include "ui/usage_question.h"

const char usage_question_title[] = "即将超出免费额度";

namespace {

constexpr std::string_view not_counted = "仅统计本程序在这台电脑上发送的文字，准确用量以管理控制台为准。";

// 12,345: a count is read at a glance.
Text grouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes before each digit that has a multiple of three digits after it: 12345 has
        // five digits, so the comma falls before index 2, giving "12,345".
        if (at > 0 && (digits.size() - at) % 3 == 0) out += ',';
        out += digits[at];
    }
    return Text(std::move(out));
}

Text month_stands(const MonthUsage& usage) {
    const Text month = text_concat({"本月（", to_text(usage.month.month), " 月）"});
    if (usage.characters == 0) return text_concat({month, "还没有通过本程序发送文字"});
    return text_concat({month, "已通过本程序发送约 ", grouped(usage.characters), " 字符"});
}

// "约占…的 24%", or "不到…的 1%" rather than a 0% that would say nothing was sent.
Text share(std::uint64_t characters, const TierInfo& tier) {
    // Integer division truncates: 240 of 1000 free characters gives 24, and 9 of 1000 gives 0.
    const std::uint64_t percent = characters * 100 / tier.free_characters;
    const Text allowance = text_concat({tier.name, "每月免费额度（", tier.free_shown, "字符）的 "});
    if (percent == 0) return text_concat({"不到", allowance, "1%"});
    return text_concat({"约占", allowance, grouped(percent), "%"});
}

}  // namespace

Text usage_line(const AccountUsage& month, Tier tier) {
    // Empty unless the record sits in the per-user folder.
    const Text where = month.kept_per_user ? "程序所在的文件夹不能写入，这个数字记在您自己的用户文件夹中。" : "";
    // With nothing sent there is no share to give, and no line on what is counted.
    if (month.usage.characters == 0) return text_concat({month_stands(month.usage), "。", where});
    return text_concat({month_stands(month.usage), "，", share(month.usage.characters, tier_info(tier)), "。",
                        not_counted, where});
}

AccountUsage account_usage() {
    const Configuration with = read_configuration();
    // The record is per-user when the usage file actually in use is not the configured one.
    return {usage_this_month(with), with.settings.tier, usage_file_in_use(with) != with.usage_file};
}

bool send_past_allowance(const MainWindow& owner, const Text& text, const Configuration& with) {
    // With an account or a setting at fault nothing goes out, and nothing is asked.
    if (with.account.app_id.empty() || configuration_fault(with)) return true;
    const MonthUsage usage = usage_this_month(with);
    const TierInfo& tier = tier_info(with.settings.tier);
    // Asked before the line is crossed, not after.
    if (usage.reminder_off || usage.characters > tier.free_characters) return true;
    const std::uint64_t adds = characters_to_send(text);
    // For example, 4,990 used of 5,000 plus 10 gives 5,000, which sends without asking; plus 11
    // asks.
    if (usage.characters + adds <= tier.free_characters) return true;
    const Text question = text_concat(
        {"这段文字约 ", grouped(adds), " 字符。", month_stands(usage), "，发送这段文字后将超出", tier.name, "每月 ",
         tier.free_shown, "字符的免费额度。超出的部分从账户余额中按字符扣费；余额不足时，翻译服务会拒绝翻译。", not_counted,
         "\r\n\r\n仍要翻译吗？选“翻译”后，本月不再提醒。"});
    const UsageAnswer answer = usage_question(owner, question);
    // 取消 without the box ticked leaves the reminder on, so the next such send asks again.
    if (answer.send || answer.reminder_off) turn_reminder_off(with, usage.month);
    return answer.send;
}

Text notice_with_usage(const Text& notice, const Failure& failure, const Configuration& sent_with) {
    // Any other failure, or a send without an APP ID, keeps the notice as it was.
    if (!is_service_code(failure, ServiceCode::no_balance) || sent_with.account.app_id.empty()) return notice;
    const Tier tier = sent_with.settings.tier;
    // kept_per_user stays false here, so the line adds no sentence about the folder.
    return text_concat({notice, "\r\n\r\n", usage_line({usage_this_month(sent_with), tier}, tier)});
}
