#include "account/tier.h"

#include <array>

#include "account/account_file.h"
#include "account/ini.h"

namespace {

constexpr std::array<TierInfo, 3> table{{
    {Tier::standard, "standard", "标准版", 50'000, "5 万"},
    {Tier::advanced, "advanced", "高级版", 1'000'000, "100 万"},
    {Tier::premium, "premium", "尊享版", 2'000'000, "200 万"},
}};

}  // namespace

std::span<const TierInfo> tiers() { return table; }

const TierInfo& tier_info(Tier tier) {
    for (const TierInfo& t : table)
        if (t.tier == tier) return t;
    return table.front();
}

Tier tier_from_code(std::string_view code) {
    for (const TierInfo& t : table)
        if (text_compare(Text(code), Text(t.code)) == 0) return t.tier;  // as the reader matches names
    return Tier::standard;
}

Text save_tier(Tier tier) {
    return edit_account_file(
        [&](std::string_view contents) { return ini_with_values(contents, "account", {{"tier", tier_info(tier).code}}); });
}
