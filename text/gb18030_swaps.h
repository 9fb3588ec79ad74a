// The two-byte codes that the system's converter reads as another character than GB18030 does,
// and the program's way round them. Code page 936 (Windows) reads 100 of them as private-use
// characters where GB18030 has standard ones (CJK radicals, vertical forms, U+1E3F...); glibc reads
// six as characters beyond the Basic Multilingual Plane where GB18030 keeps code page 936's
// private-use ones. Either way every character keeps one code, the same on both builds. All here,
// in the header, so that each build's converter needs nothing more to link.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/gb18030.h"
#include "text/text.h"
#include "text/unicode.h"

struct TwoByteSwap {
    std::uint16_t code;      // lead * 256 + trail
    char32_t glibc;          // what glibc's GB18030 reads
    char32_t code_page_936;  // what Windows' code page 936 reads
};

// Every two-byte code the two read differently, by code: generated once by comparing all 23940,
// glibc 2.36's iconv "GB18030" against the code page 936 table of Wine 8, which is Windows' own.
inline constexpr TwoByteSwap kTwoByteSwaps[] = {
    {0xA2E3, 0x20AC, 0xE76C}, {0xA6D9, 0xFE10, 0xE78D}, {0xA6DA, 0xFE12, 0xE78E}, {0xA6DB, 0xFE11, 0xE78F},
    {0xA6DC, 0xFE13, 0xE790}, {0xA6DD, 0xFE14, 0xE791}, {0xA6DE, 0xFE15, 0xE792}, {0xA6DF, 0xFE16, 0xE793},
    {0xA6EC, 0xFE17, 0xE794}, {0xA6ED, 0xFE18, 0xE795}, {0xA6F3, 0xFE19, 0xE796}, {0xA8BC, 0x1E3F, 0xE7C7},
    {0xA8BF, 0x01F9, 0xE7C8}, {0xA989, 0x303E, 0xE7E7}, {0xA98A, 0x2FF0, 0xE7E8}, {0xA98B, 0x2FF1, 0xE7E9},
    {0xA98C, 0x2FF2, 0xE7EA}, {0xA98D, 0x2FF3, 0xE7EB}, {0xA98E, 0x2FF4, 0xE7EC}, {0xA98F, 0x2FF5, 0xE7ED},
    {0xA990, 0x2FF6, 0xE7EE}, {0xA991, 0x2FF7, 0xE7EF}, {0xA992, 0x2FF8, 0xE7F0}, {0xA993, 0x2FF9, 0xE7F1},
    {0xA994, 0x2FFA, 0xE7F2}, {0xA995, 0x2FFB, 0xE7F3}, {0xFE50, 0x2E81, 0xE815}, {0xFE51, 0x20087, 0xE816},
    {0xFE52, 0x20089, 0xE817}, {0xFE53, 0x200CC, 0xE818}, {0xFE54, 0x2E84, 0xE819}, {0xFE55, 0x3473, 0xE81A},
    {0xFE56, 0x3447, 0xE81B}, {0xFE57, 0x2E88, 0xE81C}, {0xFE58, 0x2E8B, 0xE81D}, {0xFE59, 0x9FB4, 0xE81E},
    {0xFE5A, 0x359E, 0xE81F}, {0xFE5B, 0x361A, 0xE820}, {0xFE5C, 0x360E, 0xE821}, {0xFE5D, 0x2E8C, 0xE822},
    {0xFE5E, 0x2E97, 0xE823}, {0xFE5F, 0x396E, 0xE824}, {0xFE60, 0x3918, 0xE825}, {0xFE61, 0x9FB5, 0xE826},
    {0xFE62, 0x39CF, 0xE827}, {0xFE63, 0x39DF, 0xE828}, {0xFE64, 0x3A73, 0xE829}, {0xFE65, 0x39D0, 0xE82A},
    {0xFE66, 0x9FB6, 0xE82B}, {0xFE67, 0x9FB7, 0xE82C}, {0xFE68, 0x3B4E, 0xE82D}, {0xFE69, 0x3C6E, 0xE82E},
    {0xFE6A, 0x3CE0, 0xE82F}, {0xFE6B, 0x2EA7, 0xE830}, {0xFE6C, 0x215D7, 0xE831}, {0xFE6D, 0x9FB8, 0xE832},
    {0xFE6E, 0x2EAA, 0xE833}, {0xFE6F, 0x4056, 0xE834}, {0xFE70, 0x415F, 0xE835}, {0xFE71, 0x2EAE, 0xE836},
    {0xFE72, 0x4337, 0xE837}, {0xFE73, 0x2EB3, 0xE838}, {0xFE74, 0x2EB6, 0xE839}, {0xFE75, 0x2EB7, 0xE83A},
    {0xFE76, 0x2298F, 0xE83B}, {0xFE77, 0x43B1, 0xE83C}, {0xFE78, 0x43AC, 0xE83D}, {0xFE79, 0x2EBB, 0xE83E},
    {0xFE7A, 0x43DD, 0xE83F}, {0xFE7B, 0x44D6, 0xE840}, {0xFE7C, 0x4661, 0xE841}, {0xFE7D, 0x464C, 0xE842},
    {0xFE7E, 0x9FB9, 0xE843}, {0xFE80, 0x4723, 0xE844}, {0xFE81, 0x4729, 0xE845}, {0xFE82, 0x477C, 0xE846},
    {0xFE83, 0x478D, 0xE847}, {0xFE84, 0x2ECA, 0xE848}, {0xFE85, 0x4947, 0xE849}, {0xFE86, 0x497A, 0xE84A},
    {0xFE87, 0x497D, 0xE84B}, {0xFE88, 0x4982, 0xE84C}, {0xFE89, 0x4983, 0xE84D}, {0xFE8A, 0x4985, 0xE84E},
    {0xFE8B, 0x4986, 0xE84F}, {0xFE8C, 0x499F, 0xE850}, {0xFE8D, 0x499B, 0xE851}, {0xFE8E, 0x49B7, 0xE852},
    {0xFE8F, 0x49B6, 0xE853}, {0xFE90, 0x9FBA, 0xE854}, {0xFE91, 0x241FE, 0xE855}, {0xFE92, 0x4CA3, 0xE856},
    {0xFE93, 0x4C9F, 0xE857}, {0xFE94, 0x4CA0, 0xE858}, {0xFE95, 0x4CA1, 0xE859}, {0xFE96, 0x4C77, 0xE85A},
    {0xFE97, 0x4CA2, 0xE85B}, {0xFE98, 0x4D13, 0xE85C}, {0xFE99, 0x4D14, 0xE85D}, {0xFE9A, 0x4D15, 0xE85E},
    {0xFE9B, 0x4D16, 0xE85F}, {0xFE9C, 0x4D17, 0xE860}, {0xFE9D, 0x4D18, 0xE861}, {0xFE9E, 0x4D19, 0xE862},
    {0xFE9F, 0x4DAE, 0xE863}, {0xFEA0, 0x9FBB, 0xE864},
};

// GB18030's reading of a swapped code: glibc's, but for its six beyond the plane, where GB18030
// keeps code page 936's private-use characters and writes glibc's in four bytes, as all there.
constexpr char32_t gb18030_reading(const TwoByteSwap& s) { return s.glibc > 0xFFFF ? s.code_page_936 : s.glibc; }

// This build's converter's reading.
#ifdef _WIN32
constexpr char32_t system_reading(const TwoByteSwap& s) { return s.code_page_936; }
#else
constexpr char32_t system_reading(const TwoByteSwap& s) { return s.glibc; }
#endif

constexpr bool system_differs(const TwoByteSwap& s) { return system_reading(s) != gb18030_reading(s); }

// The codes this build's converter reads otherwise, as (character, code) sorted by character: once
// by the converter's reading, once by GB18030's.
struct SwapEntry {
    char32_t c;
    std::uint16_t code;
};
inline constexpr std::size_t kSystemDiffers =
    std::count_if(std::begin(kTwoByteSwaps), std::end(kTwoByteSwaps), system_differs);
constexpr std::array<SwapEntry, kSystemDiffers> swap_index(char32_t (*reading)(const TwoByteSwap&)) {
    std::array<SwapEntry, kSystemDiffers> index{};
    std::size_t n = 0;
    for (const TwoByteSwap& s : kTwoByteSwaps)
        if (system_differs(s)) index[n++] = {reading(s), s.code};
    std::sort(index.begin(), index.end(), [](SwapEntry a, SwapEntry b) { return a.c < b.c; });
    return index;
}
inline constexpr auto kMisplaced = swap_index(system_reading);
inline constexpr auto kOwnCodes = swap_index(gb18030_reading);

// Whether a byte leads one of those codes, and the bytes that do, for a quick look at text that
// holds none.
constexpr std::array<bool, 256> swap_leads() {
    std::array<bool, 256> is{};
    for (const TwoByteSwap& s : kTwoByteSwaps)
        if (system_differs(s)) is[s.code >> 8] = true;
    return is;
}
inline constexpr auto kSwapLeads = swap_leads();
inline constexpr std::size_t kSwapLeadCount = std::count(kSwapLeads.begin(), kSwapLeads.end(), true);
constexpr std::array<char, kSwapLeadCount> swap_lead_bytes() {
    std::array<char, kSwapLeadCount> bytes{};
    for (std::size_t b = 0, n = 0; b < 256; ++b)
        if (kSwapLeads[b]) bytes[n++] = char(b);
    return bytes;
}
inline constexpr auto kSwapLeadBytes = swap_lead_bytes();

inline const SwapEntry* find_swap(const std::array<SwapEntry, kSystemDiffers>& index, char32_t c) {
    if (c < index.front().c || c > index.back().c) return nullptr;
    const auto it = std::lower_bound(index.begin(), index.end(), c, [](SwapEntry e, char32_t v) { return e.c < v; });
    return it != index.end() && it->c == c ? &*it : nullptr;
}

// GB18030's reading of the two bytes `two`, where the system's converter reads another; 0 elsewhere.
inline char32_t own_reading(std::string_view two) {
    if (two.size() != 2 || !kSwapLeads[static_cast<unsigned char>(two[0])]) return 0;
    const auto code = std::uint16_t(static_cast<unsigned char>(two[0]) << 8 | static_cast<unsigned char>(two[1]));
    const auto* s = std::lower_bound(std::begin(kTwoByteSwaps), std::end(kTwoByteSwaps), code,
                                     [](const TwoByteSwap& x, std::uint16_t v) { return x.code < v; });
    return s != std::end(kTwoByteSwaps) && s->code == code && system_differs(*s) ? gb18030_reading(*s) : 0;
}

// Whether the system's converter writes c as two bytes that GB18030 reads as another character.
inline bool system_misplaces(char32_t c) { return find_swap(kMisplaced, c) != nullptr; }

// The code for c (lead * 256 + trail, or one byte) given the system converter's (0 for none): 0 for
// one it misplaces, which takes its four-byte sequence; GB18030's two bytes for one it lacks.
inline std::uint16_t own_code(char32_t c, std::uint16_t system_code) {
    if (system_misplaces(c)) return 0;
    if (system_code) return system_code;
    const SwapEntry* own = find_swap(kOwnCodes, c);
    return own ? own->code : 0;
}

// Appends GB18030's code for c where the system's converter lacks or misplaces it (its two bytes
// or four-byte sequence) and returns true; false, appending nothing, when c has no code at all.
inline bool append_own_code(char32_t c, std::string& out) {
    if (const std::uint16_t code = own_code(c, 0)) {
        out += {char(code >> 8), char(code & 0xFF)};
        return true;
    }
    return append_four_bytes(c, out);
}

// Calls stretch(s) for every stretch of s the system's converter reads as GB18030 does, and
// own(c) for each two-byte code between them that it reads otherwise, in order.
template <class Stretch, class Own>
void split_at_swaps(std::string_view s, Stretch stretch, Own own) {
    // Most text holds none of those lead bytes: one stretch, after one quick search.
    const std::string_view leads(kSwapLeadBytes.data(), kSwapLeadBytes.size());
    if ((leads.size() == 1 ? s.find(leads[0]) : s.find_first_of(leads)) == s.npos) {
        stretch(s);
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = 0, size; at < s.size(); at += size) {
        size = character_size(s, at);
        if (const char32_t c = size == 2 ? own_reading(s.substr(at, 2)) : 0) {
            stretch(s.substr(from, at - from));
            own(c);
            from = at + 2;
        }
    }
    stretch(s.substr(from));
}
