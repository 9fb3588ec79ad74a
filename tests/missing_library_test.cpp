// A system library the client opens on first use is missing: the notice names it. ctest runs this
// with the library named in QUORVANE_MISSING_LIBRARY hidden behind /dev/null, in a mount
// namespace of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "advice/failure_text.h"
#include "service/translate.h"

namespace {

TEST(MissingLibraryTest, TheNoticeNamesIt) {
    const char* missing = std::getenv("QUORVANE_MISSING_LIBRARY");
    ASSERT_NE(missing, nullptr) << "run through ctest: it hides the library";
    Translation t = translate_text("hello", read_configuration(), CancelToken{}, {});
    EXPECT_FALSE(t.ok);
    EXPECT_NE(failure_text(t.failure).view().find(missing), std::string_view::npos) << failure_text(t.failure).str();
}

}  // namespace
