#include "account/tier.h"

#include "account/account_file.h"
#include "account/ini.h"

Tier tier_from_code(std::string_view code) {
    for (const TierInfo& t : tier_table)
        if (text_compare(Text(code), Text(t.code)) == 0) return t.tier;  // as the reader matches names
    return Tier::standard;
}

Text save_tier(Tier tier) {
    return edit_account_file(
        [&](std::string_view contents) { return ini_with_values(contents, "account", {{"tier", tier_info(tier).code}}); });
}
