#include "platform/engine/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console stays quiet.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Off);
    return RUN_ALL_TESTS();
}
