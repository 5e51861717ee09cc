/*
 * Reads the device's wall clock, or a replacement for it, and converts such times to and from
 * fixed-width text. Now and Parse both build their result with Make, and Parse confirms it by
 * writing it back with ToText.
 */
#include "platform/sdk/LocalClock.h"

#include <ctime>
#include <fmt/format.h>

namespace Platform::Sdk {

namespace {

std::function<LocalDateTime()>& Override() {
    static std::function<LocalDateTime()> now;
    return now;
}

} // namespace

LocalDateTime LocalClock::Now() {
    if (const auto& now = Override()) {
        return now();
    }
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0: 124 and 4 mean May 2024.
    return Make(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday), local.tm_hour,
                local.tm_min, local.tm_sec);
}

void LocalClock::SetOverride(std::function<LocalDateTime()> now) {
    Override() = std::move(now);
}

LocalDateTime LocalClock::Make(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Parts out of range carry over instead of failing: hour 25 on 1 May is 01:00 on 2 May. Parse
    // therefore checks its parts first.
    return local_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
           hours{hour} + minutes{minute} + seconds{second};
}

std::string LocalClock::ToText(LocalDateTime time) {
    using namespace std::chrono;
    // Rounding down keeps the time of day from going negative before 1970: one second before the
    // epoch is 23:59:59 on 1969-12-31.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count());
}

std::optional<LocalDateTime> LocalClock::Parse(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const std::string copy(text);
    // The trailing %c raises the count to 7 when anything follows the seconds, which is refused.
    if (text.size() != 19 || std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day,
                                         &hour, &minute, &second, &tail) != 6) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year} / month / day};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    auto time = Make(year, unsigned(month), unsigned(day), hour, minute, second);
    // sscanf skips blanks before numbers: "2024-05-01T 8:45:00" gets this far, but is written back
    // with T08 and so refused.
    if (ToText(time) != text) {
        return std::nullopt;
    }
    return time;
}

} // namespace Platform::Sdk
