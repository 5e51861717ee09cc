/*
 * Keeps the device settings in file-level variables and forwards frame rate and quitting to the
 * engine when one is running. The installation identifier is cached under a mutex and comes from
 * the data folder, or is made and written there. Web addresses must pass a check before an opener,
 * the installed one or the default, gets them.
 */
#include "platform/device/Device.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

extern char** environ;

namespace Platform {

namespace {

#if defined(TOLVANE_DEVELOPMENT_BUILD)
constexpr bool CompiledAsDevelopmentBuild = true;
#else
constexpr bool CompiledAsDevelopmentBuild = false;
#endif

constexpr size_t DeviceIdLength = 32;

int sleepTimeoutValue = SleepTimeout::SystemSetting;
// The last rate passed to SetTargetFrameRate, reported only while no engine is running.
int rememberedFrameRate = -1;
bool multiTouch = true;
bool developmentBuild = CompiledAsDevelopmentBuild;
UrlOpener urlOpener;

// Guards deviceIdFile and deviceId. It is held across the file access too, so two threads asking
// first cannot each make a different identifier.
std::mutex deviceIdMutex;
// The identifier and the file it belongs to; a different data folder means a different installation.
std::filesystem::path deviceIdFile;
std::string deviceId;

// Each 32-bit draw gives eight hex digits, lowest nibble first, so four draws make the 32 digits.
// A draw of 0x1234ABCD would add "dcba4321".
std::string NewDeviceId() {
    std::random_device source;
    std::string id;
    id.reserve(DeviceIdLength);
    constexpr char Digits[] = "0123456789abcdef";
    for (size_t word = 0; word < DeviceIdLength / 8; ++word) {
        uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble) {
            id.push_back(Digits[(bits >> (4 * nibble)) & 0xF]);
        }
    }
    return id;
}

// Upper-case digits fail as well, because NewDeviceId never produces them.
bool IsDeviceId(std::string_view text) {
    return text.size() == DeviceIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::string> ReadDeviceId(const std::filesystem::path& file) {
    auto bytes = AtomicFile::ReadAll(file);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The identifier is stored with a newline after it, so trailing white space has to go before
    // the length is checked.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (!IsDeviceId(text)) {
        Log::Warning("Device identifier file {} is damaged; a new identifier replaces it", file.string());
        return std::nullopt;
    }
    return text;
}

// The address as a log line may show it: control characters would forge or break lines.
std::string Printable(std::string_view text) {
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // A newline comes out as the four characters \x0a. Bytes from 0x80 up pass unchanged,
            // so UTF-8 text stays readable.
            shown += fmt::format("\\x{:02x}", byte);
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

// The size test has to come first: std::equal reads as many characters from the text as the prefix
// has.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Why the address may not be opened, or nullopt when it may.
std::optional<std::string_view> RefusalReason(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return "only http and https addresses are opened";
    }
    if (url.size() == schemeLength) {
        return "it names no host";
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the limit of
        // 0x20; the unsigned value keeps them out of this refusal.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return "it contains a space or a control character";
        }
    }
    return std::nullopt;
}

// posix_spawnp runs the program directly (no shell ever sees the address), and a detached thread reaps
// it so no zombie is left behind, without making the caller wait for the browser.
bool OpenWithXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null, so it cannot take input from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    // posix_spawnp wants writable argument pointers, hence local copies of both strings; the null
    // pointer ends the list.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (error != 0) {
        Log::Warning("Could not start xdg-open to open {}: {}", url, std::generic_category().message(error));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        // A signal may interrupt the wait; giving up then would leave the child unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // Reports only that the program started. Its exit status is collected by the thread and
    // dropped.
    return true;
}

} // namespace

int Device::sleepTimeout() {
    return sleepTimeoutValue;
}

void Device::SetSleepTimeout(int timeout) {
    // The named values are -2 and -1 and seconds start at 0, so -3 is the first value refused.
    if (timeout < SleepTimeout::SystemSetting) {
        throw ArgumentOutOfRangeException(
            "Sleep time-out must be seconds, NeverSleep or SystemSetting, not " + std::to_string(timeout) +
            ".");
    }
    sleepTimeoutValue = timeout;
}

int Device::targetFrameRate() {
    return Engine::HasCurrent() ? Engine::Current().targetFrameRate() : rememberedFrameRate;
}

void Device::SetTargetFrameRate(int framesPerSecond) {
    rememberedFrameRate = framesPerSecond;
    if (Engine::HasCurrent()) {
        Engine::Current().SetTargetFrameRate(framesPerSecond);
    }
}

bool Device::multiTouchEnabled() {
    return multiTouch;
}

void Device::SetMultiTouchEnabled(bool enabled) {
    multiTouch = enabled;
}

std::string Device::DeviceUniqueIdentifier() {
    std::lock_guard lock(deviceIdMutex);
    std::filesystem::path file;
    try {
        file = DataFolder::File(DeviceIdFileName);
    } catch (const std::exception& error) {
        // Without a data folder the identifier lives in memory only, and is reused so that calls
        // agree with each other. Every later call asks for the folder again first.
        if (deviceId.empty()) {
            deviceId = NewDeviceId();
        }
        Log::Warning("Device identifier is not stored: {}", error.what());
        return deviceId;
    }
    // The cache counts only for the file it came from; after a change of data folder the new
    // folder's file is read instead.
    if (file == deviceIdFile && !deviceId.empty()) {
        return deviceId;
    }
    std::optional<std::string> stored;
    try {
        stored = ReadDeviceId(file);
    } catch (const std::exception& error) {
        Log::Warning("Device identifier could not be read: {}", error.what());
    }
    if (!stored) {
        stored = NewDeviceId();
        try {
            AtomicFile::WriteText(file, *stored + "\n");
        } catch (const std::exception& error) {
            Log::Warning("Device identifier is not stored: {}", error.what());
        }
    }
    // Cached even when the write failed, so later calls for this file return the same value
    // without trying to write again.
    deviceIdFile = file;
    deviceId = *stored;
    return deviceId;
}

// Apple phones define __APPLE__ too, so the narrower test must stand before the general one. A
// system none of the tests recognise counts as Linux.
RuntimePlatform Device::GetPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Device::OpenUrl(std::string_view url) {
    // A refused address may hold control characters, so it is logged through Printable. One that
    // passes has none, which is why the later log lines show it as it is.
    if (auto reason = RefusalReason(url)) {
        Log::Warning("Refused to open the address \"{}\": {}", Printable(url), *reason);
        return false;
    }
    std::string address(url);
    try {
        // An installed opener may throw; a standard exception from it becomes a warning and false.
        return urlOpener ? urlOpener(address) : OpenWithXdgOpen(address);
    } catch (const std::exception& error) {
        Log::Warning("Could not open the address {}: {}", address, error.what());
        return false;
    }
}

void Device::SetUrlOpener(UrlOpener opener) {
    urlOpener = std::move(opener);
}

void Device::Quit() {
    if (!Engine::HasCurrent()) {
        Log::Warning("Quit was asked for with no engine running; nothing to stop");
        return;
    }
    Engine::Current().RequestQuit();
}

bool Device::IsDevelopmentBuild() {
    return developmentBuild;
}

void Device::SetDevelopmentBuild(bool development) {
    developmentBuild = development;
}

} // namespace Platform
