/*
 * Calls the vibration functions and compares the requests recorded by the desktop vibrator
 * service, in order, with the arguments passed in.
 */
#include "core/audio/Vibration.h"
#include "platform/device/Activity.h"
#include "platform/device/DesktopVibrator.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using Core::Audio::Vibration;
using Request = Platform::DesktopVibrator::Request;

TEST(VibrationTest, CallsReachTheVibratorServiceWithItsArgumentTypesAndAreLogged) {
    // The same service that Vibration talks to, cast to the desktop type because only that one
    // exposes its recorded requests. The cast gives null for any other implementation, and the
    // assertion then ends the test.
    auto vibrator = std::dynamic_pointer_cast<Platform::DesktopVibrator>(
        Platform::Activity::Current().GetSystemService("vibrator"));
    ASSERT_NE(vibrator, nullptr);
    // The service is not made by this test, so its record is emptied both before and after to keep
    // tests apart.
    vibrator->ClearRequests();
    Platform::LogCapture log;

    // The last entry needs more than 32 bits, so a narrowing conversion on the way would change
    // it.
    const std::vector<int64_t> pattern = {0, 100, 50, int64_t(1) << 40};
    Vibration::Vibrate(int64_t(1) << 33); // 64-bit durations survive
    Vibration::Vibrate();
    Vibration::Vibrate(pattern, 2);
    Vibration::Cancel();
    EXPECT_TRUE(Vibration::HasVibrator());
    EXPECT_TRUE(Vibration::isAndroid());

    const auto& requests = vibrator->requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, Request::Kind::Duration);
    EXPECT_EQ(requests[0].milliseconds, int64_t(1) << 33);
    EXPECT_EQ(requests[1].kind, Request::Kind::Default);
    EXPECT_EQ(requests[2].kind, Request::Kind::Pattern);
    EXPECT_EQ(requests[2].pattern, pattern);
    EXPECT_EQ(requests[2].repeat, 2);
    EXPECT_EQ(requests[3].kind, Request::Kind::Cancel);
    // Four requests give four lines: the two queries, HasVibrator and isAndroid, log nothing under
    // this prefix.
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "Vibrator: "), 4u);
    EXPECT_TRUE(log.Contains("vibrate 8589934592 ms"));
    vibrator->ClearRequests();
}

} // namespace
