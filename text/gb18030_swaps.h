// The two-byte codes that the system's converter reads as another character than GB18030 does,
// and the program's way round them. Code page 936 (Windows) reads 100 of them as private-use
// characters where GB18030 has standard ones (CJK radicals, vertical forms, U+1E3F...); glibc reads
// six as characters beyond the Basic Multilingual Plane where GB18030 keeps code page 936's
// private-use ones. Either way every character keeps one code, the same on both builds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "text/text.h"

struct TwoByteSwap {
    std::uint16_t code;      // lead * 256 + trail
    char32_t glibc;          // what glibc's GB18030 reads
    char32_t code_page_936;  // what Windows' code page 936 reads
};

// Every two-byte code that the two read differently, by code.
std::span<const TwoByteSwap> two_byte_swaps();

// GB18030's reading of a swapped code: glibc's, but for its six beyond the plane, where GB18030
// keeps code page 936's private-use characters and writes glibc's in four bytes, as all there.
constexpr char32_t gb18030_reading(const TwoByteSwap& swap) {
    return swap.glibc > 0xFFFF ? swap.code_page_936 : swap.glibc;
}

// GB18030's reading of the two bytes `two`, where the system's converter reads another; 0 elsewhere.
char32_t own_reading(std::string_view two);

// The first and last of the characters the system's converter writes as two bytes that GB18030
// reads as another, and whether c is one of them: looked up only between the two, which most
// characters are not.
extern const char32_t kFirstMisplaced, kLastMisplaced;
bool listed_as_misplaced(char32_t c);
inline bool system_misplaces(char32_t c) {
    return c >= kFirstMisplaced && c <= kLastMisplaced && listed_as_misplaced(c);
}

// The code for c (lead * 256 + trail, or one byte) given the system converter's (0 for none): 0 for
// one it misplaces, which takes its four-byte sequence; GB18030's two bytes for one it lacks.
std::uint16_t own_code(char32_t c, std::uint16_t system_code);

// Appends GB18030's code for c where the system's converter lacks or misplaces it (its two bytes
// or four-byte sequence) and returns true; false, appending nothing, when c has no code at all.
bool append_own_code(char32_t c, std::string& out);

// Appends c as UTF-8.
void append_utf8(char32_t c, std::string& out);

// The lead bytes of the two-byte codes the system's converter reads otherwise.
std::string_view swap_leads();

// Calls stretch(s) for every stretch of s the system's converter reads as GB18030 does, and
// own(c) for each two-byte code between them that it reads otherwise, in order.
template <class Stretch, class Own>
void split_at_swaps(std::string_view s, Stretch stretch, Own own) {
    // Most text holds none of those lead bytes: one stretch, after one quick search.
    const std::string_view leads = swap_leads();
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
