// The four-byte sequences against glibc's GB18030, for every Unicode scalar value and every
// four-byte sequence (Linux only: the Windows build runs the same code).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/gb18030.h"

namespace {

// Wraps one iconv descriptor for one direction of conversion, opened with the object and closed
// with it; the tests call it on a single character at a time.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd_); }
    // The whole input converted, or nothing when glibc has no mapping.
    std::string operator()(const void* data, std::size_t size) {
        // Sixteen bytes is room for one character in either direction the tests use: four GB18030
        // bytes or one four-byte UTF-32 unit.
        char out[16];
        char* in = static_cast<char*>(const_cast<void*>(data));
        char* o = out;
        std::size_t in_left = size, out_left = sizeof out;
        // The call with null buffers resets the descriptor's shift state, so each conversion
        // starts afresh rather than carrying over state from the previous one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A conversion error and input left unconverted both give the empty string, so a partial
        // conversion reads the same as no mapping.
        if (iconv(cd_, &in, &in_left, &o, &out_left) == static_cast<std::size_t>(-1) || in_left) return {};
        return std::string(out, o);
    }

private:
    iconv_t cd_;
};

std::string hex(std::string_view bytes) {
    std::string s;
    char b[3];
    // The comma operator lets snprintf write two upper-case hex digits and a terminator into b
    // before b is appended; 0xE4 becomes "E4".
    for (unsigned char c : bytes) s += (std::snprintf(b, sizeof b, "%02X", c), b);
    return s;
}

// The private-use area of the Basic Multilingual Plane, U+E000 to U+F8FF.
bool is_private_use(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Collects the first few faults, so that a bad table fails with examples, not a million lines.
struct Faults {
    std::vector<std::string> seen;
    std::size_t count = 0;
    // The count keeps growing after ten, so the expectation reports the true total while only the
    // first ten messages are kept.
    void add(std::string what) {
        if (++count <= 10) seen.push_back(std::move(what));
    }
};

TEST(Gb18030Test, EveryScalarValueMatchesGlibc) {
    Iconv encode("GB18030", "UTF-32LE"), decode("UTF-32LE", "GB18030");
    Faults faults;
    std::size_t four_byte = 0, glibc_lacks = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // The char32_t's own four bytes are passed as UTF-32LE, which assumes a little-endian
        // host.
        const std::string theirs = encode(&c, 4);
        std::string ours;
        if (append_four_bytes(c, ours)) {
            ++four_byte;
            // Theirs where glibc writes four bytes; where it writes two, ours must still read back as c.
            char32_t back = 0;
            const std::string read = decode(ours.data(), ours.size());
            // back stays 0 unless glibc decodes exactly one UTF-32 unit; c is never 0 here, so a
            // failed decode always counts as a mismatch.
            if (read.size() == 4) std::memcpy(&back, read.data(), 4);
            // glibc has neither these private-use characters nor their sequences.
            if (theirs.empty() && read.empty() && is_private_use(c) && four_byte_character(ours) == c)
                ++glibc_lacks;
            else if ((theirs.size() == 4 && ours != theirs) || back != c || four_byte_character(ours) != c)
                faults.add("U+" + hex(std::string_view(reinterpret_cast<const char*>(&c), 4)) + " ours " + hex(ours) +
                           " glibc " + hex(theirs));
        } else if (theirs.size() == 4) {
            // glibc has a four-byte sequence for c, but ours has none.
            faults.add("U+" + hex(std::string_view(reinterpret_cast<const char*>(&c), 4)) + " missing, glibc " +
                       hex(theirs));
        }
    }
    EXPECT_EQ(faults.count, 0u) << testing::PrintToString(faults.seen);
    // The lower bound keeps a nearly empty table from passing just because there is little to
    // compare.
    EXPECT_GT(four_byte, 1'000'000u);
    EXPECT_EQ(glibc_lacks, 18u);  // the ten vertical forms' and eight ideographs' old private-use characters
}

// Walks every four-byte shape, first and third bytes 0x81 to 0xFE and second and fourth 0x30 to
// 0x39: 126 × 10 × 126 × 10 = 1,587,600 sequences.
TEST(Gb18030Test, EveryFourByteSequenceMatchesGlibc) {
    Iconv decode("UTF-32LE", "GB18030"), encode("GB18030", "UTF-32LE");
    Faults faults;
    std::size_t glibc_lacks = 0;
    char s[4];
    for (int a = 0x81; a <= 0xFE; ++a)
        for (int b = 0x30; b <= 0x39; ++b)
            for (int c = 0x81; c <= 0xFE; ++c)
                for (int d = 0x30; d <= 0x39; ++d) {
                    s[0] = char(a), s[1] = char(b), s[2] = char(c), s[3] = char(d);
                    const std::string read = decode(s, 4);
                    char32_t theirs = 0;
                    if (read.size() == 4) std::memcpy(&theirs, read.data(), 4);
                    const char32_t ours = four_byte_character(std::string_view(s, 4));
                    std::string again;
                    // A sequence round-trips when our character re-encodes to the same four bytes;
                    // ours of 0 means no character, and then it cannot round-trip.
                    const bool round_trips = ours && append_four_bytes(ours, again) && again == std::string_view(s, 4);
                    // The same 18 private-use characters as in the test above: glibc neither
                    // decodes the sequence nor encodes the character, while ours does both.
                    if (!theirs && round_trips && is_private_use(ours) && encode(&ours, 4).empty())
                        ++glibc_lacks;
                    else if (ours != theirs || (ours && !round_trips))
                        faults.add(hex(std::string_view(s, 4)) + " ours " + std::to_string(ours) + " glibc " +
                                   std::to_string(theirs));
                }
    EXPECT_EQ(faults.count, 0u) << testing::PrintToString(faults.seen);
    EXPECT_EQ(glibc_lacks, 18u);
}

TEST(Gb18030Test, ShapeAndRange) {
    // Three bytes are too short for the shape.
    EXPECT_FALSE(is_four_byte_sequence("\x81\x30\x81", 0));
    EXPECT_FALSE(is_four_byte_sequence("a\x81\x30\x81\x30", 0));
    // With offset 1, the check starts past the 'a', at the 0x81.
    EXPECT_TRUE(is_four_byte_sequence("a\x81\x30\x81\x30", 1));
    // 0x80 lies below the 0x81 to 0xFE range allowed for a first byte.
    EXPECT_FALSE(is_four_byte_sequence("\x80\x30\x81\x30", 0));
    std::string out;
    for (char32_t c : {U'\x7F', char32_t(0xD800), char32_t(0x4E00), char32_t(0x110000)})
        EXPECT_FALSE(append_four_bytes(c, out)) << std::to_string(c);
    // A refused value appends nothing to out.
    EXPECT_EQ(out, "");
    // Input too short gives 0, the same value as no character.
    EXPECT_EQ(four_byte_character("\x81\x30"), 0u);
}

}  // namespace
