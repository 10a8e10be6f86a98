#pragma once
// What a test that needs a display does without one: it is skipped on a developer's machine,
// and it fails where a display must be had (the test script sets KOV_REQUIRE_DISPLAY=1), so
// that a machine without Xvfb cannot pass with the renderer untested.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace KovTest
{
inline bool DisplayRequired()
{
    const char* required = std::getenv("KOV_REQUIRE_DISPLAY");
    return required && *required && std::strcmp(required, "0") != 0;
}
} // namespace KovTest

// Ends the current test (SetUp included) for want of a display: a failure when one is
// required, else a skip. why is streamed into the message.
#define KOV_END_TEST_WITHOUT_DISPLAY(why)                                                          \
    do                                                                                             \
    {                                                                                              \
        if (::KovTest::DisplayRequired())                                                          \
        {                                                                                          \
            GTEST_FAIL() << "no display, and KOV_REQUIRE_DISPLAY is set: " << why;                 \
        }                                                                                          \
        GTEST_SKIP() << "no display: " << why;                                                     \
    } while (false)
