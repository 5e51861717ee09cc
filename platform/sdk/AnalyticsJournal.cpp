/*
 * Stores analytics records as JSON lines, one file per service, and reads them back. Append stamps
 * the record, opens the file anew for each call, writes the line and closes it again, so no
 * descriptor is held between calls. Failures end in a warning that ReportDue limits per service,
 * and nothing derived from std::exception leaves Append's try block.
 */
#include "platform/sdk/AnalyticsJournal.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace Platform::Sdk {

namespace {

// A journal that cannot be written (a full or read-only disk) says so once, then at most once a minute,
// not at every event.
bool ReportDue(const std::string& service) {
    static std::mutex mutex;
    static std::map<std::string, std::chrono::steady_clock::time_point> lastReports;
    std::lock_guard lock(mutex);
    auto now = std::chrono::steady_clock::now();
    auto [last, first] = lastReports.try_emplace(service, now);
    // A suppressed report leaves the stored time alone, so lasting trouble is still reported:
    // failures at 0, 30 and 61 seconds warn at 0 and 61.
    if (!first && now - last->second < std::chrono::minutes(1)) {
        return false;
    }
    last->second = now;
    return true;
}

} // namespace

std::filesystem::path AnalyticsJournal::FileOf(const std::string& service) {
    return DataFolder::Path() / Folder / (service + ".jsonl");
}

void AnalyticsJournal::Append(const nlohmann::ordered_json& record) const {
    // ordered_json keeps insertion order, so the time comes first in the line.
    nlohmann::ordered_json line = {{"time", Time::time()}};
    line.update(record);
    try {
        const auto file = File();
        std::filesystem::create_directories(file.parent_path());
        // Never through a link, neither the journal nor its folder: it stays inside the data folder.
        int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Opens relative to the folder descriptor, so the file lands in the very folder that was
        // just checked.
        int fd = folder < 0 ? -1
                            : ::openat(folder, file.filename().c_str(),
                                       O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        // close may change errno, so the error of the open is carried across it for the warning.
        int openError = errno;
        if (folder >= 0) {
            ::close(folder);
        }
        errno = openError;
        if (fd < 0) {
            if (ReportDue(_service)) {
                Log::Warning("[{}] cannot append to {}: {}", _service, file.string(), std::strerror(errno));
            }
            return;
        }
        // Without an indent the dump has no line breaks, and those inside strings are escaped, so
        // one record is one line. Invalid UTF-8 is replaced, where the default handler would
        // throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        size_t done = 0;
        while (done < text.size()) {
            // write may take only part of the text; the next round continues after the bytes
            // already written.
            ssize_t written = ::write(fd, text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                if (ReportDue(_service)) {
                    Log::Warning("[{}] cannot append to {}: {}", _service, file.string(),
                                 std::strerror(errno));
                }
                break;
            }
            done += size_t(written);
        }
        ::close(fd);
    } catch (const std::exception& error) {
        if (ReportDue(_service)) {
            Log::Warning("[{}] cannot write its journal: {}", _service, error.what());
        }
    }
}

std::vector<nlohmann::ordered_json> AnalyticsJournal::Read(const std::string& service) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream input(FileOf(service));
    std::string text;
    while (std::getline(input, text)) {
        // With exceptions off, a line that does not parse comes back as a discarded value.
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_discarded()) {
            lines.push_back(std::move(json));
        }
    }
    return lines;
}

} // namespace Platform::Sdk
