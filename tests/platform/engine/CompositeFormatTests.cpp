/*
 * Checks that numbered placeholders are filled and malformed format texts throw.
 */
#include "platform/engine/CompositeFormat.h"
#include "platform/engine/Exceptions.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(CompositeFormat, FillsNumberedPlaceholders) {
    EXPECT_EQ(CompositeFormatOf("Level {0}", 12), "Level 12");
    EXPECT_EQ(CompositeFormatOf("{0}%", 75), "75%");
    EXPECT_EQ(CompositeFormatOf("x{0} / {1}{0}", 2, "b"), "x2 / b2");
    // Doubled braces stand for single ones, so this is a brace, the placeholder {0} and a brace.
    EXPECT_EQ(CompositeFormatOf("{{{0}}}", -3), "{-3}");
    EXPECT_EQ(CompositeFormatOf("no placeholders"), "no placeholders");
}

TEST(CompositeFormat, RejectsMissingArgumentsAndStrayBraces) {
    // Only argument 0 is passed, so even the well-formed "{1}" must fail.
    for (const char* text : {"{1}", "{0", "}", "{}", "{a}", "Level {0} {"}) {
        EXPECT_THROW(CompositeFormatOf(text, 1), FormatException) << text;
    }
}

} // namespace
