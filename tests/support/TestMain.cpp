#include "platform/engine/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console stays quiet unless something is wrong.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    return RUN_ALL_TESTS();
}
