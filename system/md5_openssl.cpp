// Linux: OpenSSL's EVP digest, from libcrypto opened on the first digest (library_posix.h).
#include <openssl/evp.h>

#include "system/library_posix.h"
#include "system/md5.h"

namespace {

constexpr char library_name[] = "libcrypto.so.3";

struct Crypto {
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_md5) md5 = nullptr;
};

// libcrypto's functions, looked up once; nullptr when the library or one of them is missing.
const Crypto* libcrypto() {
    static const Crypto* const loaded = []() -> const Crypto* {
        static Crypto crypto;
        void* library = open_library(library_name);
        bool found = look_up(library, "EVP_Digest", crypto.digest) && look_up(library, "EVP_md5", crypto.md5);
        return found ? &crypto : nullptr;
    }();
    return loaded;
}

}  // namespace

ByteBuffer md5_digest(const ByteBuffer& data) {
    const Crypto* crypto = libcrypto();
    if (!crypto) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool done = crypto->digest(data.data(), data.size(), digest, &length, crypto->md5(), nullptr);
    if (!done || length != 16) return {};
    return ByteBuffer(digest, length);
}

Text md5_failure_reason() {
    if (!libcrypto()) return text_concat({"无法打开系统库 ", library_name});
    return "系统库 libcrypto 未能算出 MD5";
}
