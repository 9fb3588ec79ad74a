// The account's tier at the service, which sets its free characters a month: the user's choice in
// the account dialog, saved as [account] tier.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/text.h"

enum class Tier { standard, advanced, premium };

struct TierInfo {
    Tier tier;
    std::string_view code;          // as the file spells it
    std::string_view name;          // as the dialog shows it
    std::uint64_t free_characters;  // a month, as the service's price page gave it
    std::string_view free_shown;    // the same, as a reader says it
};

// Every tier, the default (标准版) first. The amounts are the service's own words at the time of
// writing; its site decides (以官网为准), and every text that shows them says so.
std::span<const TierInfo> tiers();
const TierInfo& tier_info(Tier tier);

// The tier a file's value names; an empty or unknown value is the default.
Tier tier_from_code(std::string_view code);

// Writes the tier into the account file in use beside its account, its other lines kept. Empty when
// saved, else what went wrong, naming the file.
Text save_tier(Tier tier);
