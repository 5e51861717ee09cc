#pragma once

#include "platform/device/RuntimePlatform.h"
#include "platform/device/SleepTimeout.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Hands a checked web address to the system; whether that worked.
using UrlOpener = std::function<bool(const std::string& url)>;

// The device services the game reaches: screen sleep, frame rate, touch, identity, platform, web
// addresses, quitting, and the development-build flag. Main thread only, except
// DeviceUniqueIdentifier(), which is safe from any thread.
class Device {
public:
    // Seconds of inactivity before the screen sleeps, or SleepTimeout::NeverSleep / SystemSetting (the
    // default). Anything below SystemSetting is an ArgumentOutOfRangeException.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // Frames per second the frame loop aims at; -1 means the platform default. Forwards to the running
    // engine; without one the value is kept and reported back.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Whether more than one touch is tracked at a time (on by default); the input layer reads it.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // 32 lower-case hex digits made once per installation and kept in the data folder file "device-id":
    // the same for every later call and every later run on that folder. A missing or damaged file gets a
    // new identifier. If it cannot be stored, the identifier still holds for this run (with a warning).
    static std::string DeviceUniqueIdentifier();
    static constexpr std::string_view DeviceIdFileName = "device-id";

    static RuntimePlatform GetPlatform();

    // Opens an http:// or https:// address (scheme in any case) in the system's browser. Anything else, or
    // an address with spaces or control characters, is refused with a warning and returns false; that
    // keeps option-like text ("-x") and local or script schemes away from the opener. Otherwise returns
    // what the opener reports.
    static bool OpenUrl(std::string_view url);
    // Replaces the opener (tests); an empty function restores the default, which starts `xdg-open` with
    // the address as its only argument and does not wait for it.
    static void SetUrlOpener(UrlOpener opener);

    // Asks the running engine to end its frame loop after the current frame; saves on quit run then.
    static void Quit();

    // True in builds compiled with TOLVANE_DEVELOPMENT_BUILD (debug and sanitizer builds) unless set
    // otherwise at run time.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
};

} // namespace Platform
