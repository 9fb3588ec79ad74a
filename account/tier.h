// The account's tier at the service, which sets its free characters a month: the user's choice in
// the account dialog, saved as [account] tier.
#pragma once

#include <array>
#include <cstddef>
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
    std::size_t piece_characters;   // the most characters one request takes
    std::size_t piece_utf8;         // the most bytes of UTF-8 in one request's text
    std::uint32_t requests_a_second;
};

// Every tier, the default (标准版) first. The amounts are the service's own words at the time of
// writing; its site decides, and every text that shows them sends the user to its console for the
// exact figures. A no-break space keeps a number on the line of its unit. 标准版's pieces
// also keep a GET's request line under the 8 KB many servers allow; the others' are sent as a POST
// when a GET would be longer.
inline constexpr std::array<TierInfo, 3> tier_table{{
    {Tier::standard, "standard", "标准版", 50'000, "5\u00A0万", 1000, 2500, 1},
    {Tier::advanced, "advanced", "高级版", 1'000'000, "100\u00A0万", 6000, 6000, 10},
    {Tier::premium, "premium", "尊享版", 2'000'000, "200\u00A0万", 6000, 6000, 100},
}};
constexpr std::span<const TierInfo> tiers() { return tier_table; }
constexpr const TierInfo& tier_info(Tier tier) {
    for (const TierInfo& t : tier_table)
        if (t.tier == tier) return t;
    return tier_table.front();
}

// The tier a file's value names; an empty or unknown value is the default.
Tier tier_from_code(std::string_view code);

// Writes the tier into the account file in use beside its account, its other lines kept. Empty when
// saved, else what went wrong, naming the file.
Text save_tier(Tier tier);
