#include "platform/sdk/AnalyticsJournal.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataFolder.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Platform::Sdk {

std::filesystem::path AnalyticsJournal::FileOf(const std::string& service) {
    return DataFolder::Path() / Folder / (service + ".jsonl");
}

void AnalyticsJournal::Append(const nlohmann::ordered_json& record) const {
    nlohmann::ordered_json line = {{"time", Time::time()}};
    line.update(record);
    try {
        const auto file = File();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream output(file, std::ios::app | std::ios::binary);
        output << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        output.flush();
        if (!output) {
            Log::Warning("[{}] cannot append to {}", _service, file.string());
        }
    } catch (const std::exception& error) {
        Log::Warning("[{}] cannot write its journal: {}", _service, error.what());
    }
}

std::vector<nlohmann::ordered_json> AnalyticsJournal::Read(const std::string& service) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream input(FileOf(service));
    std::string text;
    while (std::getline(input, text)) {
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_discarded()) {
            lines.push_back(std::move(json));
        }
    }
    return lines;
}

} // namespace Platform::Sdk
