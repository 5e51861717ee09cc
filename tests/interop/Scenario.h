#pragma once

#include "core/storage/DataStorage.h"
#include "platform/net/Object.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Interop {

// The graph a scenario script describes (the language of SavePeer.cs's Build), made with the game's own
// classes: a DataSaver and a PlayerWallet registered with a save system, whose storage root is returned.
std::shared_ptr<Core::DataStorage::DataStorage> BuildScenario(const std::filesystem::path& script);

// The canonical description SavePeer.cs prints for a graph: classes, bookkeeping (list version and
// capacity, dictionary version and bucket count), entries in order, strings with their UTF-16 length.
std::string Describe(const Platform::Net::ObjectPtr& value);

// The collection operations of an ops script on Net::List<int> and Net::Dictionary<int, int>, with the
// bookkeeping after each line (SavePeer.cs's Ops).
std::string RunOps(const std::filesystem::path& script);

std::string ReadFile(const std::filesystem::path& path);

} // namespace Interop
