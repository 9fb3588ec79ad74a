// MD5 digest as 32 lower-case hex digits; the empty Text when the platform cannot compute it.
#pragma once

#include "text/text.h"

Text md5_hex(const ByteBuffer& data);

// Why md5_hex gave nothing, for the notice.
Text md5_failure_reason();

// The 16 digest bytes as 32 lower-case hex digits, high nibble first.
Text digest_hex(const ByteBuffer& digest);
