// Well-formed saves with values their owners cannot use, written by the reference peer (Mono's
// BinaryFormatter) and started through the shipped boot scene into a flight: the game flies, mends only
// the bad key (one warning naming it), keeps every other value, and `save check`'s repairs agree.
#include "content/flight/FlightScene.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaver.h"
#include "core/storage/DataStorage.h"
#include "core/storage/StoredValues.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "interop/Peer.h"
#include "interop/Scenario.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/AtomicFile.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/content/ShippedFlight.h"
#include "ui/flight/LevelController.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Skins::SkinType;

// A player some way into the game; each case replaces one key.
const std::vector<std::pair<std::string, std::string>> BaseSave = {
    {"Level", "int 6"},
    {"PurchasedSkins", "skinlists Plane=1,2,5;Bomb=1,3"},
    {"SelectedSkins", "skinints Plane=5;Bomb=3"},
    {"FoldPlanes", "intbools 1=true;2=true;3=false;4=false"},
    {"BonusSkinProgression", "intlist 1"},
    {"CurrentSkin", "int 2"},
    {"CurrentSkinProgress", "int 40"},
    {"AndroidNotifications", "strints tolvane_comeback_notification=3"},
};

struct BadValue {
    std::string key;
    std::string value;   // kind and text, as the peer's scripts write them
    std::string warning; // part of the one warning the game logs
    int levelIndex = 6;  // the level flown
    int planeSkin = 5;   // the skins the group flies
    int bombSkin = 3;
    // A key the game itself then changes: an empty bonus progression chooses its current skin afresh.
    std::string follows;
};

const BadValue Cases[] = {
    {"SelectedSkins", "skinints Plane=5", "has no Bomb entry; the game uses bomb skin 1", 6, 5, 1, ""},
    {"SelectedSkins", "skinints Bomb=3", "has no Plane entry; the game uses plane skin 1", 6, 1, 3, ""},
    {"SelectedSkins", "skinints Plane=0;Bomb=3", "selects plane skin 0, which the catalogue does not have", 6,
     1, 3, ""},
    {"SelectedSkins", "skinints Plane=99999;Bomb=99999", "plane skin 1; bomb skin 1", 6, 1, 1, ""},
    {"SelectedSkins", "strints Plane=5;Bomb=3", "not a dictionary from SkinType to id", 6, 1, 1, ""},
    {"PurchasedSkins", "int 5", "holds the integer 5, not a dictionary", 6, 5, 3, ""},
    {"PurchasedSkins", "string lots", "holds the text \"lots\"", 6, 5, 3, ""},
    {"PurchasedSkins", "skinlists Plane=1,2,77", "owns plane skins the catalogue does not have (77)", 6, 5, 3,
     ""},
    {"FoldPlanes", "skinints Plane=1", "not a dictionary from plane id to bool", 6, 5, 3, ""},
    {"FoldPlanes", "strints 1=1", "not a dictionary from plane id to bool", 6, 5, 3, ""},
    {"BonusSkinProgression", "string 1,2", "not a list of 32-bit integers; the game uses an empty list", 6, 5,
     3, "CurrentSkin"},
    {"CurrentSkinProgress", "int -20", "holds the integer -20, outside 0 to 2147483647; the game uses 0", 6,
     5, 3, ""},
    {"AndroidNotifications", "int 4", "not a dictionary from text to 32-bit integer", 6, 5, 3, ""},
    {"Level", "string 6", "holds the text \"6\", not a 32-bit integer; the game uses level index 0", 0, 5, 3,
     ""},
    {"Level", "long 6", "holds a System.Int64", 0, 5, 3, ""},
    {"Level", "double 6.5", "holds a System.Double", 0, 5, 3, ""},
    {"Level", "bool true", "holds a System.Boolean", 0, 5, 3, ""},
    {"Level", "null", "holds null", 0, 5, 3, ""},
    {"Level", "int -2147483648", "below zero; the game uses level index 0", 0, 5, 3, ""},
};

class StartFromPeerSave : public Testing::ShippedGameTest, public ::testing::WithParamInterface<BadValue> {
protected:
    // The peer's file of the base save with `replace` put over its key.
    void WriteSave(const Interop::Peer& peer, const std::string& key, const std::string& value,
                   const std::string& wallet = "1000") {
        fs::path script = data.File("save.txt");
        std::ofstream out(script);
        for (const auto& [name, stored] : BaseSave) {
            out << "put " << name << " " << (name == key ? value : stored) << "\n";
        }
        out << "wallet set " << wallet << "\n";
        out.close();
        peer.Batch({{"write", script.string(), data.File("data").string()}});
        fs::remove(script);
    }
};

std::string LogText(const LogCapture& log) {
    std::string text;
    for (const LogLine& line : log.Lines()) {
        if (line.level >= LogLevel::Warning) {
            text += line.text + "\n";
        }
    }
    return text;
}

// `tolvane save check FILE` beside this test program: its exit code and its error output.
int SaveCheck(const fs::path& file, std::string& output) {
    fs::path tolvane = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tolvane";
    std::string command = "'" + tolvane.string() + "' save check '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each stored value as the interop tests describe it, by key.
std::map<std::string, std::string> Values(const Core::DataSaver& saver) {
    std::map<std::string, std::string> values;
    for (const auto& entry : saver.data()) {
        try {
            values[std::string(entry.key->view())] = Interop::Describe(entry.value);
        } catch (const std::exception&) {
            values[std::string(entry.key->view())] = Core::StoredValues::Describe(entry.value);
        }
    }
    return values;
}

TEST_P(StartFromPeerSave, TheGameFliesMendsOnlyTheBadKeyAndKeepsTheRest) {
    REQUIRE_PEER(peer);
    const BadValue& bad = GetParam();
    WriteSave(*peer, bad.key, bad.value);
    auto stored = Core::DataStorage::BinarySerializer::Deserialize<Core::DataStorage::DataStorage>(
        *AtomicFile::ReadAll(data.File("data")));
    auto before = Values(*std::dynamic_pointer_cast<Core::DataSaver>((*stored->containers)[0]));

    // The command says what the game will mend, in one line for the key.
    std::string checked;
    EXPECT_EQ(SaveCheck(data.File("data"), checked), 1) << checked;
    EXPECT_EQ(std::count(checked.begin(), checked.end(), '\n'), 1) << checked;
    EXPECT_NE(checked.find(": \"" + bad.key + "\" "), std::string::npos) << checked;
    EXPECT_NE(checked.find(bad.warning), std::string::npos) << checked;

    ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
    engine->RunFrames(2);
    auto& level = *GameObject::Find("LevelController")->GetComponent<Gameplay::Fly::LevelController>();
    auto& group = *GameObject::Find("Planes")->GetComponent<Gameplay::Fly::PlanesManager>();
    EXPECT_EQ(level.levelIndex(), bad.levelIndex);
    EXPECT_EQ(level.LevelId(), bad.levelIndex + 1);
    ASSERT_EQ(group.PlanesCount(), 1);
    auto& skins = ManagersHolder::GetManager<Gameplay::Skins::SkinsManager>();
    EXPECT_EQ(skins.SelectedSkin(SkinType::Plane), bad.planeSkin);
    EXPECT_EQ(skins.SelectedSkin(SkinType::Bomb), bad.bombSkin);

    // A flight: the group leaves the start and is still flying two seconds later.
    Testing::TapByPath(*engine, "startButton", 0.1);
    auto* movement = GameObject::Find("Carrier")->GetComponent<Gameplay::Fly::MovementController>();
    engine->RunFor(2);
    EXPECT_FALSE(movement->stopped());
    EXPECT_GE(group.PlanesCount(), 1);
    EXPECT_FALSE(
        ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>().IsWindowOpened("LevelFailWindow"));

    // One warning, naming the key; nothing else is mended or lost.
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"" + bad.key + "\""), 1u) << LogText(log);
    EXPECT_EQ(log.Count(LogLevel::Warning, bad.warning), 1u) << LogText(log);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The stored "), 1u) << LogText(log);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u) << LogText(log);
    auto after = Values(ManagersHolder::GetManager<Core::DataSaver>());
    for (const auto& [key, value] : before) {
        if (key != bad.key && !(bad.follows == "CurrentSkin" && key.starts_with("CurrentSkin"))) {
            EXPECT_EQ(after[key], value) << key;
        }
    }
    EXPECT_EQ(ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money),
              Net::BigInteger(1000));
}

INSTANTIATE_TEST_SUITE_P(WrongContent, StartFromPeerSave, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BadValue>& param) {
                             return param.param.key + "_" + std::to_string(param.index);
                         });

class StartFromPeerSaveLimits : public StartFromPeerSave {};

// The level number at the end of the integers is shown without overflow.
TEST_F(StartFromPeerSaveLimits, TheLastLevelIndexFliesAndShowsItsNumber) {
    REQUIRE_PEER(peer);
    WriteSave(*peer, "Level", "int 2147483647");
    std::string checked;
    EXPECT_EQ(SaveCheck(data.File("data"), checked), 0) << checked;
    ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
    engine->RunFrames(2);
    auto& level = *GameObject::Find("LevelController")->GetComponent<Gameplay::Fly::LevelController>();
    EXPECT_EQ(level.levelIndex(), 2147483647);
    EXPECT_EQ(level.LevelId(), 2147483647);
    EXPECT_EQ(GameObject::Find("Planes")->GetComponent<Gameplay::Fly::PlanesManager>()->PlanesCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The stored "), 0u) << LogText(log);
}

// An amount beyond what a save may hold is damage: set aside, and the game starts from its backup.
TEST_F(StartFromPeerSaveLimits, AnAmountBeyondTheCapIsDamageAndTheBackupIsUsed) {
    REQUIRE_PEER(peer);
    WriteSave(*peer, "", "", "1000");
    fs::copy_file(data.File("data"), data.File("data.bak"));
    WriteSave(*peer, "", "", "1" + std::string(3000, '0'));
    ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
    EXPECT_EQ(log.Count(LogLevel::Error, "more than 8224 bits"), 1u) << LogText(log);
    EXPECT_EQ(ManagersHolder::GetManager<PlayerWallet>().GetCurrency(CurrencyType::Money),
              Net::BigInteger(1000));
}

} // namespace
