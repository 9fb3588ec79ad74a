// Texts longer than the service takes in one request, as pieces it does take, and their
// translations put back together as one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "account/tier.h"
#include "text/text.h"

// How large a piece may be: characters as the service counts them (a double-byte or four-byte
// character, an ASCII byte, a CR and an LF one each), and bytes of UTF-8.
struct PieceLimits {
    std::size_t characters;
    std::size_t utf8;
};
constexpr PieceLimits piece_limits(Tier tier) {
    const TierInfo& t = tier_info(tier);
    return {t.piece_characters, t.piece_utf8};
}

struct Piece {
    std::string_view text;      // a stretch of the source, its bytes as they are
    bool line_goes_on = false;  // cut inside a line: the next piece carries on the same line
};

// The source in order as pieces within both limits, together exactly the source: one piece when
// it fits whole. Cut after the last CR LF that fits, else after the last
// sentence end, else after the last space, else at the last character that fits; never inside a
// character.
std::vector<Piece> cut_into_pieces(const Text& source, const PieceLimits& limits = piece_limits(Tier::standard));
std::vector<Piece> cut_into_pieces(const Text&& source, const PieceLimits& limits = {}) = delete;  // the pieces would outlive it

// The pieces' translations as one, each piece's lines kept as its translation has them (blank lines
// included): the parts of one cut line on one line, and a piece that ends its line ends in CR LF.
Text rejoin_pieces(const std::vector<Piece>& pieces, const std::vector<Text>& translations);

// Characters, as the service counts them: one each, whatever its script or its bytes, a CR and an
// LF one each.
std::size_t character_count(std::string_view s);

