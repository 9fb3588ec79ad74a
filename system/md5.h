// The MD5 digest, from the system's cryptography (CryptoAPI, libcrypto).
#pragma once

#include "text/text.h"

// The 16 digest bytes; empty when the system cannot compute them.
ByteBuffer md5_digest(const ByteBuffer& data);

// Why md5_digest gave nothing, for the notice.
Text md5_failure_reason();
