// The save file: the image of a mid-game state (every value-store key, 21 scheduled reminders, a big
// balance), the main thread's share of a save, and the read at start-up. bench/save-vs-mono measures
// Mono's BinaryFormatter on the same graph (tests/interop/scenarios/mid-game.txt).
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaver.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/skins/SkinType.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform::Net;
using Core::DataStorage::BinarySerializer;
using Core::DataStorage::DataSaveSystem;
using Gameplay::Skins::SkinType;

// Test graph shared by the three benchmarks. The constructor fills the saver and the wallet, hands
// both to the system and updates its storage, so storage() can be serialized as soon as the object
// exists. Each benchmark builds it before its loop, which keeps the filling out of the measured
// time.
struct MidGame {
    std::shared_ptr<Core::DataSaver> saver = std::make_shared<Core::DataSaver>();
    std::shared_ptr<PlayerWallet> wallet = std::make_shared<PlayerWallet>();
    DataSaveSystem system{"unused"};

    // The same history as tests/interop/scenarios/mid-game.txt.
    MidGame() {
        saver->PutData("Level", Box(27));
        auto purchased = std::make_shared<Dictionary<SkinType, std::shared_ptr<List<int32_t>>>>();
        purchased->Set(SkinType::Plane, List<int32_t>::Make({1, 2, 4, 5}));
        purchased->Set(SkinType::Bomb, List<int32_t>::Make({1, 3}));
        saver->PutData("PurchasedSkins", purchased);
        auto selected = std::make_shared<Dictionary<SkinType, int32_t>>();
        selected->Set(SkinType::Plane, 4);
        selected->Set(SkinType::Bomb, 3);
        saver->PutData("SelectedSkins", selected);
        auto folded = std::make_shared<Dictionary<int32_t, bool>>();
        // Planes 1, 2 and 5 get true; 3, 4, 6, 7 and 8 get false, so the dictionary holds both
        // values.
        for (int32_t plane = 1; plane <= 8; ++plane) {
            folded->Set(plane, plane <= 2 || plane == 5);
        }
        saver->PutData("FoldPlanes", folded);
        saver->PutData("BonusSkinProgression", List<int32_t>::Make({3, 6, 7}));
        saver->PutData("CurrentSkin", Box(8));
        saver->PutData("CurrentSkinProgress", Box(2));
        auto reminders = std::make_shared<Dictionary<StringPtr, int32_t>>();
        // One running id across the three groups: the comeback reminder takes 1001, the motivation
        // ones 1002 to 1011 and the evening ones 1012 to 1021, which makes 21 distinct keys and
        // values.
        int32_t id = 1001;
        reminders->Set(String::Make("tolvane_comeback_notification"), id++);
        for (int i = 0; i < 10; ++i) {
            reminders->Set(String::Make("tolvane_motivation_notification_" + std::to_string(i)), id++);
        }
        for (int i = 0; i < 10; ++i) {
            reminders->Set(String::Make("tolvane_evening_notification_" + std::to_string(i)), id++);
        }
        saver->PutData("AndroidNotifications", reminders);
        // Setting zero first makes the balance independent of what a new wallet holds. 2^100 has
        // 31 decimal digits, far beyond a 64-bit integer, so the image carries a truly big number.
        wallet->SetCurrency(CurrencyType::Money, 0);
        wallet->IncreaseCurrency(CurrencyType::Money, BigInteger::Pow(2, 100));
        system.AddSaveContainer(saver);
        system.AddSaveContainer(wallet);
        // Comes last, once both containers are filled and added, because BM_SaveImage and
        // BM_SaveRead serialize this storage without updating it again.
        system.UpdateStorage();
    }
};

void BM_SaveImage(benchmark::State& state) {
    MidGame game;
    size_t bytes = 0;
    for (auto _ : state) {
        auto image = BinarySerializer::Serialize(*game.system.storage());
        // The image dies with each iteration, so its size is copied out for the counter set after
        // the loop.
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMicrosecond);

// What a save costs the main thread: the fresh root and the snapshot the worker writes from.
void BM_SaveSnapshot(benchmark::State& state) {
    MidGame game;
    for (auto _ : state) {
        // Updated inside the loop, unlike in BM_SaveImage, because rebuilding the root is part of
        // the cost measured here.
        game.system.UpdateStorage();
        auto snapshot = BinarySerializer::Snapshot(*game.system.storage());
        benchmark::DoNotOptimize(snapshot.root);
    }
}
BENCHMARK(BM_SaveSnapshot)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
    MidGame game;
    // Serialized once, outside the loop, so that only reading is timed; each iteration parses the
    // same bytes and also pays for releasing the storage it got.
    auto image = BinarySerializer::Serialize(*game.system.storage());
    for (auto _ : state) {
        auto storage = BinarySerializer::Deserialize<Core::DataStorage::DataStorage>(image);
        benchmark::DoNotOptimize(storage.get());
    }
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

} // namespace
