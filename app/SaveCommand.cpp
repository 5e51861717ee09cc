/*
 * Reads a save file outside the game and either prints it, checks it or writes it anew.
 * RunSaveCommand loads the bytes once; a dump works on the raw object graph, while the other two
 * rebuild a DataStorage from them. Both of those then go through GameContainers, which narrows the
 * stored root to the saver and the wallet: the check reads the saver's values through
 * StoredValueRepairs, and the rewrite serializes the pair. Failures travel as exceptions up to
 * RunSaveCommand, which turns them into one line on stderr and exit code 1.
 */
#include "app/SaveCommand.h"

#include <nlohmann/json.hpp>

#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/storage/DataStorage.h"
#include "core/storage/StoredValues.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/SkinType.h"
#include "gameplay/skins/StoredSkins.h"
#include "platform/net/GraphJson.h"
#include "platform/nrbf/Reader.h"
#include "platform/resources/Resources.h"
#include "platform/storage/AtomicFile.h"

#include <climits>
#include <cstdio>
#include <exception>

namespace App {

namespace {

using namespace Platform;
using Core::DataStorage::BinarySerializer;
using Core::DataStorage::DataStorage;

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const SaveCommand& command, const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "tolvane save %s: %s: %s\n", command.action.c_str(), file.c_str(), reason.c_str());
    return 1;
}

// A missing file comes back from ReadAll as an empty result, not an exception; throwing here lets
// the caller handle it together with the other read errors. The size limit is the one the save
// system defines.
std::vector<std::byte> ReadInput(const std::string& path) {
    auto bytes = AtomicFile::ReadAll(path, Core::DataStorage::DataSaveSystem::MaxFileBytes);
    if (!bytes) {
        throw std::runtime_error("no such file");
    }
    return std::move(*bytes);
}

// The containers the start-up would make of a stored root: each one restored, or fresh.
std::shared_ptr<DataStorage> GameContainers(const std::shared_ptr<DataStorage>& stored) {
    // The first container of each type wins; later duplicates, null entries and containers of
    // other types are dropped. The types must match exactly, so an object of a derived class is
    // not taken. A null root yields two fresh containers.
    std::shared_ptr<Core::DataSaver> saver;
    std::shared_ptr<PlayerWallet> wallet;
    if (stored != nullptr) {
        for (const auto& container : *stored->containers) {
            if (container == nullptr) {
                continue;
            }
            const Net::Object& object = *container;
            if (!saver && typeid(object) == typeid(Core::DataSaver)) {
                saver = std::static_pointer_cast<Core::DataSaver>(container);
            } else if (!wallet && typeid(object) == typeid(PlayerWallet)) {
                wallet = std::static_pointer_cast<PlayerWallet>(container);
            }
        }
    }
    if (!saver) {
        saver = std::make_shared<Core::DataSaver>();
    }
    if (!wallet) {
        wallet = std::make_shared<PlayerWallet>();
        wallet->SetCurrency(CurrencyType::Money, 0);
    }
    auto root = std::make_shared<DataStorage>();
    // The saver goes in first, and StoredValueRepairs relies on finding it at index 0.
    root->containers->Add(saver->GetInstance());
    root->containers->Add(wallet->GetInstance());
    return root;
}

// The shipped skin catalogue, as the game's configuration holds it; null when it cannot be read.
std::shared_ptr<Gameplay::Skins::Skins> ShippedCatalogue() {
    // A missing, empty or malformed catalogue gives null in each case, and the skin checks are
    // then handed a null pointer instead of the command failing.
    try {
        auto bytes =
            AtomicFile::ReadAll(Resources::AssetsFolder() / "Configs" / "DefaultConfig" / "Skins.json");
        if (!bytes || bytes->empty()) {
            return nullptr;
        }
        auto* text = reinterpret_cast<const char*>(bytes->data());
        return std::make_shared<Gameplay::Skins::Skins>(
            nlohmann::json::parse(text, text + bytes->size()).get<Gameplay::Skins::Skins>());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// What each owner of a value-store key would mend when the game starts from this root: the same checks,
// in the order the start-up and the first flight read them.
Core::StoredValueRepairs StoredValueRepairs(const std::shared_ptr<DataStorage>& root) {
    Core::StoredValueRepairs repairs;
    // The temporary root is gone after this statement; the shared pointer from the cast keeps the
    // saver alive for the checks below.
    auto saver = std::dynamic_pointer_cast<Core::DataSaver>((*GameContainers(root)->containers)[0]);
    if (saver == nullptr) {
        return repairs;
    }
    using Core::StoredValues;
    using Gameplay::Skins::StoredSkins;
    StoredValues::NotificationMap(*saver, "AndroidNotifications", repairs);
    StoredValues::FoldPlaneMap(*saver, "FoldPlanes", nullptr, repairs);
    auto catalogue = ShippedCatalogue();
    StoredSkins::Purchased(*saver, catalogue.get(), repairs);
    StoredSkins::Selected(*saver, catalogue.get(), repairs);
    StoredValues::IntegerList(*saver, "BonusSkinProgression", repairs);
    // The bounds for CurrentSkin take in every 32-bit value, while CurrentSkinProgress starts at
    // 0, so a stored -1 is in range for the first and out of range for the second.
    StoredValues::Integer(*saver, "CurrentSkin", 0, INT32_MIN, INT32_MAX, repairs);
    StoredValues::Integer(*saver, "CurrentSkinProgress", 0, 0, INT32_MAX, repairs);
    StoredValues::Level(*saver, repairs);
    return repairs;
}

} // namespace

int RunSaveCommand(const SaveCommand& command) {
    // Comes ahead of all reading, so the skin types are registered by the time Deserialize
    // rebuilds objects.
    Gameplay::Skins::RegisterSkinSaveTypes();
    std::vector<std::byte> bytes;
    try {
        bytes = ReadInput(command.input);
    } catch (const std::exception& error) {
        return Fail(command, command.input, error.what());
    }
    try {
        if (command.action == "dump") {
            // The graph is read without making the game's classes of it. The whole text is built
            // before any output, so a file that fails to read leaves stdout empty.
            Nrbf::Graph graph = Nrbf::Reader::Read(bytes);
            std::string json = Net::GraphJson::Dump(graph);
            std::fwrite(json.data(), 1, json.size(), stdout);
            std::fputc('\n', stdout);
            return 0;
        }
        auto stored = BinarySerializer::Deserialize<DataStorage>(bytes);
        if (command.action == "check") {
            // Reads, but with values the game would have to mend: said per key, as the game warns.
            auto repairs = StoredValueRepairs(stored);
            for (const auto& repair : repairs) {
                std::fprintf(stderr, "tolvane save check: %s: %s\n", command.input.c_str(),
                             repair.Text().c_str());
            }
            // A file that reads well still gives 1 when a value in it would need mending.
            return repairs.empty() ? 0 : 1;
        }
        // The input is fully read and the new image complete before the output is touched, so a
        // bad input leaves OUT as it was.
        auto image = BinarySerializer::Serialize(*GameContainers(stored));
        // Caught separately so that the message names the output file; the outer handler would
        // blame the input.
        try {
            AtomicFile::Write(command.output, image);
        } catch (const std::exception& error) {
            return Fail(command, command.output, error.what());
        }
        return 0;
    } catch (const std::exception& error) {
        return Fail(command, command.input, error.what());
    }
}

} // namespace App
