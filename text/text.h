// Text and ByteBuffer, the two value types every layer speaks, and their operations.
//
// Text: GB18030 bytes (code page 936, widened by four-byte sequences for every character 936
// lacks) ending at the first zero byte, so it never holds one.
// ByteBuffer: any bytes, zeros included. Absent and empty are the same value.
// Positions and lengths count bytes and are 1-based; character_size says where characters end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class Text {
public:
    Text() = default;
    Text(const char* s) : Text(std::string_view(s ? s : "")) {}
    Text(std::string_view s) : bytes_(s.substr(0, s.find('\0'))) {}
    Text(std::string s) : bytes_(std::move(s)) {
        if (auto zero = bytes_.find('\0'); zero != std::string::npos) bytes_.resize(zero);
    }

    const char* c_str() const { return bytes_.c_str(); }
    std::string_view view() const { return bytes_; }
    const std::string& str() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    operator std::string_view() const { return bytes_; }

    friend bool operator==(const Text&, const Text&) = default;

private:
    std::string bytes_;
};

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::string bytes) : bytes_(std::move(bytes)) {}
    ByteBuffer(const void* data, std::size_t n) : bytes_(static_cast<const char*>(data), n) {}

    unsigned char* data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes_.data()); }
    std::string_view view() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    operator std::string_view() const { return bytes_; }

    friend bool operator==(const ByteBuffer&, const ByteBuffer&) = default;

private:
    std::string bytes_;
};

// Bytes of the character starting at `at`: 4 for a four-byte sequence; 2 for any other byte of
// 0x81-0xFE with a byte after it (a trail byte may look like ASCII); else 1 (ASCII, 0x80 the
// euro sign, 0xFF, a lead byte at the end).
std::size_t character_size(std::string_view s, std::size_t at);

// Operations on Text.
int text_length(const Text& text);
Text text_left(const Text& text, int n);
Text text_mid(const Text& text, int start, int n);
int text_find(const Text& text, const Text& needle, int start = 1);
// Ordered by bytes, ASCII letters without their case.
int text_compare(const Text& a, const Text& b);
bool text_equal(const Text& a, const Text& b);
Text text_concat(std::initializer_list<std::string_view> parts);
Text text_lower(const Text& text);

// Only blanks and line breaks: nothing to translate in it.
bool is_blank(std::string_view text);

// The text without the line breaks at its end: where one text meets what follows, the line break
// between them is the follower's to show.
std::string_view without_trailing_line_breaks(std::string_view text);

// Conversions.
Text to_text(std::int32_t value);

// Operations on ByteBuffer.
int bytes_length(const ByteBuffer& buffer);
ByteBuffer bytes_concat(std::initializer_list<std::string_view> parts);
ByteBuffer blank_bytes(int n);
