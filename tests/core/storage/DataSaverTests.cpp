#include "core/storage/DataSaver.h"
#include "platform/net/Boxed.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Net;
using Core::DataSaver;
using IntList = List<int32_t>;
using Ids = Dictionary<StringPtr, int32_t>;

namespace {

TEST(DataSaver, MissingKeysGiveTheDefaultWithoutStoringIt) {
    DataSaver saver;
    EXPECT_EQ(saver.GetData<int32_t>("Level", 7), 7);
    auto fallback = IntList::Make({1});
    EXPECT_EQ(saver.GetData<std::shared_ptr<IntList>>("BonusSkinProgression", fallback), fallback);
    EXPECT_EQ(saver.data().Count(), 0);
    saver.RemoveData("Level"); // no error
}

// The store holds the very object put: later changes to it are what the next save sees.
TEST(DataSaver, ValuesAreHeldByReference) {
    DataSaver saver;
    auto progression = IntList::Make();
    saver.PutData("BonusSkinProgression", progression);
    progression->Add(4);
    auto back = saver.GetData<std::shared_ptr<IntList>>("BonusSkinProgression", nullptr);
    EXPECT_EQ(back, progression);
    EXPECT_EQ(back->Count(), 1);
    auto asObject = saver.GetData<ObjectPtr>("BonusSkinProgression", nullptr);
    EXPECT_EQ(asObject, progression);
    saver.PutData("Level", Box(3));
    saver.PutData("Level", Box(4));
    EXPECT_EQ(saver.GetData<int32_t>("Level", 0), 4);
    saver.RemoveData("Level");
    EXPECT_EQ(saver.GetData<int32_t>("Level", -1), -1);
}

struct CastCase {
    const char* name;
    ObjectPtr stored;
};

// Integers are read only from exactly a boxed 32-bit integer: no conversion from another width or a text,
// and a stored null is a null-reference error. Reference types: a stored null is null, another type is a
// cast error.
TEST(DataSaver, GetDataCastsExactly) {
    const CastCase wrongForInt[] = {
        {"a 64-bit integer", Box<int64_t>(3)},     {"a 16-bit integer", Box<int16_t>(3)},
        {"an unsigned integer", Box<uint32_t>(3)}, {"a boolean", Box(true)},
        {"a text", std::make_shared<String>("3")}, {"a list", IntList::Make({3})},
    };
    for (const auto& cast : wrongForInt) {
        DataSaver saver;
        saver.PutData("Level", cast.stored);
        EXPECT_THROW(saver.GetData<int32_t>("Level", 0), InvalidCastException) << cast.name;
        EXPECT_EQ(saver.data().Count(), 1) << cast.name; // the store is unchanged
    }

    DataSaver saver;
    saver.PutData("Level", nullptr);
    EXPECT_THROW(saver.GetData<int32_t>("Level", 0), NullReferenceException);
    saver.PutData("AndroidNotifications", nullptr);
    EXPECT_EQ(saver.GetData<std::shared_ptr<Ids>>("AndroidNotifications", Ids::Make()), nullptr);
    saver.PutData("AndroidNotifications", IntList::Make());
    EXPECT_THROW(saver.GetData<std::shared_ptr<Ids>>("AndroidNotifications", nullptr), InvalidCastException);
    saver.PutData("CurrentSkin", Box(5));
    EXPECT_THROW(saver.GetData<std::shared_ptr<IntList>>("CurrentSkin", nullptr), InvalidCastException);
    EXPECT_EQ(saver.GetData<ObjectPtr>("CurrentSkin", nullptr)->NetTypeName(), "System.Int32");
}

} // namespace
