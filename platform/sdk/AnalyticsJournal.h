#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Platform::Sdk {

// Where the analytics stand-ins put what they receive: one JSON object per line in
// "analytics/<service>.jsonl" of the data folder, appended, each with the game time of the call first.
// The folder is looked up on every call, so a changed data folder is honoured at once. A line that
// cannot be written is a warning; analytics never stop the game. Main thread only.
class AnalyticsJournal {
public:
    static constexpr const char* Folder = "analytics";

    explicit AnalyticsJournal(std::string service) : _service(std::move(service)) {}

    void Append(const nlohmann::ordered_json& record) const;
    std::filesystem::path File() const { return FileOf(_service); }

    static std::filesystem::path FileOf(const std::string& service);
    // Every line of a service's journal, in order; empty when there is none. A damaged line is skipped.
    static std::vector<nlohmann::ordered_json> Read(const std::string& service);

private:
    std::string _service;
};

} // namespace Platform::Sdk
