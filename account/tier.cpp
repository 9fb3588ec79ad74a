#include "account/tier.h"

#include "account/account_file.h"
#include "text/ini.h"

// Names match as ini names match, so "Advanced" gives Tier::advanced; unmatched gives standard.
Tier tier_from_code(std::string_view code) {
    for (const TierInfo& t : tier_table)
        if (ini_names_match(code, t.code)) return t.tier;
    return Tier::standard;
}

Text save_tier(Tier tier) {
    return edit_account_file(
        [&](std::string_view contents) { return ini_with_values(contents, "account", {{"tier", tier_info(tier).code}}); });
}
