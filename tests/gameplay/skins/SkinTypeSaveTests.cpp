/*
 * Puts two dictionaries keyed by skin type into a data saver, serializes it to bytes in memory and
 * checks that the copy read back yields the same typed maps and contents. It also pins the type
 * name they are saved under.
 */
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaver.h"
#include "gameplay/skins/SkinType.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <gtest/gtest.h>

using namespace Platform::Net;
using Gameplay::Skins::SkinType;

// The skins' dictionaries reach the save file under the original game's names and read back as the same
// C++ types, with no registration call of their own.
TEST(SkinTypeSave, SkinDictionariesReadBackFromTheSaveFile) {
    using Purchased = Dictionary<SkinType, std::shared_ptr<List<int32_t>>>;
    using Selected = Dictionary<SkinType, int32_t>;
    Core::DataSaver saver;
    auto purchased = Purchased::Make(
        {{SkinType::Plane, List<int32_t>::Make({1, 3})}, {SkinType::Bomb, List<int32_t>::Make({1})}});
    saver.PutData("PurchasedSkins", purchased);
    saver.PutData("SelectedSkins", Selected::Make({{SkinType::Plane, 3}, {SkinType::Bomb, 1}}));
    // A find result of 0 means the name begins with this text; what follows the assembly name is
    // left unchecked.
    EXPECT_EQ(std::string(Purchased::StaticTypeName())
                  .find("System.Collections.Generic.Dictionary`2[[Gameplay.Skins.SkinsManager+SkinType, "
                        "Assembly-CSharp,"),
              0u);

    auto read = Core::DataStorage::BinarySerializer::Deserialize<Core::DataSaver>(
        Core::DataStorage::BinarySerializer::Serialize(saver));
    auto skins = read->GetData<std::shared_ptr<Purchased>>("PurchasedSkins", nullptr);
    // Stops the test here on a failed lookup, before the null pointer is used.
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->At(SkinType::Plane)->Count(), 2);
    // Index 1 of the stored {1, 3}, so the list's order is kept too.
    EXPECT_EQ((*skins->At(SkinType::Plane))[1], 3);
    EXPECT_EQ(read->GetData<std::shared_ptr<Selected>>("SelectedSkins", nullptr)->At(SkinType::Bomb), 1);
}
