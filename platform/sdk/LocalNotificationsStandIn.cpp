/*
 * Keeps no schedule in memory: each call on the interface loads the whole JSON file through Read,
 * and the calls that change something edit that copy and pass it to Write. Read turns a missing
 * file into an empty schedule, and an unreadable one into a renamed file plus an empty schedule.
 * The counter, channels and notifications travel together in one Schedule, so a change must write
 * back the full value it read or the rest is lost.
 */
#include "platform/sdk/LocalNotificationsStandIn.h"

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Platform::Sdk {

namespace {

// Indexed by the enum's numeric value, so the order must match NotificationImportance. The file
// stores these names too: after renaming one, files holding the old name count as damaged.
constexpr std::array<const char*, 4> ImportanceNames = {"None", "Low", "Default", "High"};

std::string ImportanceName(NotificationImportance importance) {
    // A value outside 0 to 3 throws std::out_of_range instead of reading past the table.
    return ImportanceNames.at(size_t(importance));
}

NotificationImportance ImportanceOf(const std::string& name) {
    for (size_t i = 0; i < ImportanceNames.size(); ++i) {
        if (name == ImportanceNames[i]) {
            return NotificationImportance(i);
        }
    }
    // Ends up in Read's catch, so a single unknown name sets the whole file aside. The match is
    // exact: "low" is refused.
    throw std::invalid_argument("unknown importance \"" + name + "\"");
}

LocalDateTime TimeOf(const std::string& text) {
    auto time = LocalClock::Parse(text);
    // An empty result becomes an exception so that Read treats a bad time like any other damage.
    if (!time) {
        throw std::invalid_argument("\"" + text + "\" is not a local date and time");
    }
    return *time;
}

} // namespace

std::filesystem::path LocalNotificationsStandIn::File() {
    return DataFolder::File(FileName);
}

LocalNotificationsStandIn::Schedule LocalNotificationsStandIn::Read() {
    Schedule schedule;
    // Declared outside the try because the handler needs it for the rename and the warning.
    const auto file = File();
    try {
        // A folder or a FIFO in its place is set aside like a damaged file.
        auto bytes = AtomicFile::ReadAll(file);
        // No file yet is the normal first run: the defaults apply, with nextId 1 and no warning. A
        // file of zero bytes is different, as it fails in the parse below and counts as damaged.
        if (!bytes) {
            return schedule;
        }
        auto json = nlohmann::json::parse(reinterpret_cast<const char*>(bytes->data()),
                                          reinterpret_cast<const char*>(bytes->data() + bytes->size()));
        schedule.nextId = json.at("nextId").get<int>();
        for (const auto& channel : json.at("channels")) {
            schedule.channels.push_back({channel.at("id").get<std::string>(),
                                         channel.at("name").get<std::string>(),
                                         channel.at("description").get<std::string>(),
                                         ImportanceOf(channel.at("importance").get<std::string>())});
        }
        for (const auto& entry : json.at("scheduled")) {
            ScheduledNotification scheduled;
            scheduled.id = entry.at("id").get<int>();
            scheduled.channelId = entry.at("channel").get<std::string>();
            scheduled.notification = {
                entry.at("title").get<std::string>(), entry.at("text").get<std::string>(),
                entry.at("smallIcon").get<std::string>(), entry.at("largeIcon").get<std::string>(),
                TimeOf(entry.at("fireTime").get<std::string>())};
            // Keeps the counter above every listed number even if the stored one lags behind: a
            // stored nextId of 2 with an entry numbered 5 gives 6.
            schedule.nextId = std::max(schedule.nextId, scheduled.id + 1);
            schedule.scheduled.push_back(std::move(scheduled));
        }
        // Tested after the entries have raised the counter: a stored 0 with an entry numbered 3
        // passes as 4, while a stored 0 with no entries is refused.
        if (schedule.nextId < 1) {
            throw std::invalid_argument("\"nextId\" is not positive");
        }
        return schedule;
    } catch (const std::exception& error) {
        const auto damaged = DataFolder::File(DamagedFileName);
        // The error_code overload keeps a failed rename from throwing out of this handler. A
        // damaged file kept from an earlier time is replaced.
        std::error_code ignored;
        std::filesystem::rename(file, damaged, ignored);
        Log::Warning(
            "[LocalNotifications] {} is damaged ({}); it is kept as {} and the schedule starts empty.",
            file.string(), error.what(), damaged.string());
        // A new value, not the partly filled one, so nothing read before the error survives and
        // numbering starts at 1 again.
        return Schedule{};
    }
}

void LocalNotificationsStandIn::Write(const Schedule& schedule) {
    nlohmann::ordered_json json;
    json["nextId"] = schedule.nextId;
    // Set even when there are no channels, because Read demands the key with at() and would take a
    // file without it as damaged.
    json["channels"] = nlohmann::ordered_json::array();
    for (const auto& channel : schedule.channels) {
        json["channels"].push_back({{"id", channel.id},
                                    {"name", channel.name},
                                    {"description", channel.description},
                                    {"importance", ImportanceName(channel.importance)}});
    }
    json["scheduled"] = nlohmann::ordered_json::array();
    for (const auto& entry : schedule.scheduled) {
        json["scheduled"].push_back({{"id", entry.id},
                                     {"channel", entry.channelId},
                                     {"title", entry.notification.title},
                                     {"text", entry.notification.text},
                                     {"smallIcon", entry.notification.smallIcon},
                                     {"largeIcon", entry.notification.largeIcon},
                                     {"fireTime", LocalClock::ToText(entry.notification.fireTime)}});
    }
    try {
        // With the replace handler, text that is not valid UTF-8 is written with replacement
        // characters; the default handler would throw and the whole schedule would go unsaved.
        AtomicFile::WriteText(File(),
                              json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } catch (const std::exception& error) {
        Log::Error("[LocalNotifications] cannot write the schedule: {}", error.what());
    }
}

void LocalNotificationsStandIn::RegisterNotificationChannel(const NotificationChannel& channel) {
    Log::Info("[LocalNotifications] RegisterNotificationChannel({}, importance {})", channel.id,
              ImportanceName(channel.importance));
    Schedule schedule = Read();
    auto existing = std::find_if(schedule.channels.begin(), schedule.channels.end(),
                                 [&](const NotificationChannel& known) { return known.id == channel.id; });
    // A known id is overwritten in place, which keeps its position and avoids duplicates;
    // notifications already scheduled refer to the channel by id and stay valid.
    if (existing != schedule.channels.end()) {
        *existing = channel;
    } else {
        schedule.channels.push_back(channel);
    }
    Write(schedule);
}

int LocalNotificationsStandIn::SendNotification(const LocalNotification& notification,
                                                const std::string& channelId) {
    Schedule schedule = Read();
    // The number is taken before the channel is checked, so a refused notification uses one up as
    // well: with nextId 4 and an unknown channel, the caller gets 4 and the file then holds 5.
    const int id = schedule.nextId++;
    Log::Info("[LocalNotifications] SendNotification(#{} on {} at {})", id, channelId,
              LocalClock::ToText(notification.fireTime));
    bool known = std::any_of(schedule.channels.begin(), schedule.channels.end(),
                             [&](const NotificationChannel& channel) { return channel.id == channelId; });
    if (known) {
        schedule.scheduled.push_back({id, channelId, notification});
    } else {
        Log::Warning("[LocalNotifications] channel \"{}\" is not registered; notification #{} is not posted",
                     channelId, id);
    }
    // Needed for an unknown channel too, since the raised counter must reach the file.
    Write(schedule);
    return id;
}

void LocalNotificationsStandIn::CancelNotification(int id) {
    Log::Info("[LocalNotifications] CancelNotification(#{})", id);
    Schedule schedule = Read();
    auto removed = std::erase_if(schedule.scheduled,
                                 [id](const ScheduledNotification& entry) { return entry.id == id; });
    // An unknown number changes nothing, so the file is left untouched.
    if (removed > 0) {
        Write(schedule);
    }
}

void LocalNotificationsStandIn::CancelAllNotifications() {
    Schedule schedule = Read();
    Log::Info("[LocalNotifications] CancelAllNotifications() cancels {}", schedule.scheduled.size());
    // Only this list is emptied; the channels and the counter are written back as they were read.
    schedule.scheduled.clear();
    Write(schedule);
}

std::vector<NotificationChannel> LocalNotificationsStandIn::Channels() const {
    return Read().channels;
}

std::vector<ScheduledNotification> LocalNotificationsStandIn::ScheduledNotifications() const {
    return Read().scheduled;
}

} // namespace Platform::Sdk
