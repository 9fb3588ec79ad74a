#include "service/signing.h"

#include "system/md5.h"
#include "system/random.h"
#include "text/charset.h"

namespace {
constexpr char hex_digits[] = "0123456789ABCDEF";
// The longest URL sent as a GET: with "GET ", " HTTP/1.1" or "Referer: " around it, under 8 KB.
constexpr std::size_t longest_get_url = 8000;
}

std::int32_t shift_right(std::int32_t value, int bits) { return value >> (bits & 31); }

std::int32_t bit_and(std::int32_t a, std::int32_t b) { return a & b; }

Text md5_hex(const ByteBuffer& data) {
    const ByteBuffer digest = md5_digest(data);
    std::string hex(2 * digest.size(), '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = hex_digits[shift_right(digest.data()[i], 4)];
        hex[2 * i + 1] = hex_digits[bit_and(digest.data()[i], 15)];
    }
    return text_lower(Text(std::move(hex)));
}

namespace {

// Three bytes out for every byte in, written straight into the caller's buffer.
void append_percent_encoded(std::string& out, std::string_view bytes) {
    std::size_t at = out.size();
    out.resize(at + 3 * bytes.size());
    for (unsigned char b : bytes) {
        out[at++] = '%';
        out[at++] = hex_digits[b >> 4];
        out[at++] = hex_digits[b & 15];
    }
}

}  // namespace

SignedUrl sign_request(const Account& account, const Text& service_url, const Text& q, const Text& salt,
                       std::string_view to, std::string_view from, bool glossary) {
    // Identifier, salt and key are ASCII: their UTF-8 is themselves, so q is converted once.
    ByteBuffer utf8_q = ansi_to_utf8(q);
    Text sign = md5_hex(bytes_concat({account.app_id, utf8_q, salt, account.secret_key}));
    // The encoded text is most of a long URL: write it in place rather than copy it twice.
    std::string url =
        text_concat({service_url, "?appid=", account.app_id, "&q="}).str();
    url.reserve(url.size() + 3 * utf8_q.size() + 64);
    append_percent_encoded(url, utf8_q);
    url += text_concat({"&from=", from, "&to=", to, glossary ? "&action=1" : "", "&salt=", salt, "&sign=", sign}).view();
    return {Text(std::move(url)), !sign.empty()};
}

Text fresh_salt() {
    seed_random();
    return to_text(random_int(32768, 65535));
}

SentRequest as_sent(const SignedUrl& request, const Text& service_url) {
    if (request.url.size() <= longest_get_url) return {request.url, {}};
    return {service_url, Text(request.url.view().substr(service_url.size() + 1))};  // past the "?"
}
