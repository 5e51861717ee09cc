// List and Dictionary bookkeeping, as Mono's runtime keeps it for the same calls (the interop tests check
// the same against a live Mono; these cases are the ones that went wrong first).
#include "platform/engine/Exceptions.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Net;

namespace {

std::vector<int32_t> Slots(const List<int32_t>& list) {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < list.Capacity(); ++i) {
        slots.push_back(list.Slot(i));
    }
    return slots;
}

std::vector<int32_t> Keys(const Dictionary<int32_t, int32_t>& map) {
    std::vector<int32_t> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.key);
    }
    return keys;
}

TEST(NetList, GrowsFromNothingToFourThenDoublesAndCountsEveryChange) {
    List<int32_t> list;
    EXPECT_EQ(list.Capacity(), 0);
    list.Add(1);
    EXPECT_EQ(list.Capacity(), 4);
    for (int32_t i = 2; i <= 5; ++i) {
        list.Add(i);
    }
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.Version(), 5);
    list.Set(0, 9);
    EXPECT_FALSE(list.Remove(99)); // a miss changes nothing
    EXPECT_EQ(list.Version(), 6);
    EXPECT_EQ(list.IndexOf(4), 3);
    EXPECT_TRUE(list.Contains(5));
    EXPECT_EQ(list.Version(), 6);
    list.Clear();
    list.Clear();
    EXPECT_EQ(list.Version(), 8);
    List<int32_t> initialized{1};
    EXPECT_EQ(initialized.Version(), 1);
    EXPECT_EQ(initialized.Capacity(), 4);
}

// Integers keep what a removal or a clear leaves in the backing array; references are cleared; a new
// backing array holds only the items.
TEST(NetList, VacatedSlotsKeepStaleValuesExceptReferences) {
    List<int32_t> list{1, 2, 3};
    list.RemoveAt(0);
    EXPECT_EQ(Slots(list), (std::vector<int32_t>{2, 3, 3, 0}));
    list.Clear();
    list.Add(9);
    EXPECT_EQ(Slots(list), (std::vector<int32_t>{9, 3, 3, 0}));
    list.SetCapacity(6);
    EXPECT_EQ(Slots(list), (std::vector<int32_t>{9, 0, 0, 0, 0, 0}));

    List<StringPtr> texts{String::Make("a"), String::Make("b")};
    texts.RemoveAt(0);
    EXPECT_EQ(texts.Slot(1), nullptr);
    EXPECT_TRUE(texts.Remove(String::Make("b"))); // strings compare by content
}

TEST(NetList, IndexesOutOfRangeAreErrors) {
    List<int32_t> list{1};
    EXPECT_THROW(list[1], ArgumentOutOfRangeException);
    EXPECT_THROW(list.Set(-1, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(list.Insert(2, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(list.SetCapacity(0), ArgumentOutOfRangeException);
    EXPECT_THROW(List<int32_t>(-1), ArgumentOutOfRangeException);
}

TEST(NetDictionary, VersionCountsStoresRemovalsOfPresentKeysAndEveryClear) {
    Dictionary<int32_t, int32_t> map;
    EXPECT_EQ(map.HashSize(), 0);
    map.Clear(); // even a dictionary that never held anything
    EXPECT_EQ(map.Version(), 1);
    EXPECT_FALSE(map.Remove(1));
    map.Set(1, 10);
    map.Set(1, 11); // an overwrite counts
    EXPECT_EQ(map.Version(), 3);
    EXPECT_FALSE(map.Remove(5));
    int32_t value = 0;
    EXPECT_TRUE(map.TryGetValue(1, value));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(map.Version(), 3);
    EXPECT_TRUE(map.Remove(1));
    EXPECT_EQ(map.Version(), 4);
    EXPECT_THROW(map.At(1), NotFoundException);
    map.Add(2, 20);
    EXPECT_THROW(map.Add(2, 21), ArgumentException);
    EXPECT_EQ(map.At(2), 20);
}

TEST(NetDictionary, BucketsGrowThroughThePrimesWhenEverySlotIsUsed) {
    Dictionary<int32_t, int32_t> map;
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < 40; ++i) {
        map.Set(i, i);
        if (sizes.empty() || sizes.back() != map.HashSize()) {
            sizes.push_back(map.HashSize());
        }
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{3, 7, 17, 37, 89}));
    map.Clear();
    EXPECT_EQ(map.HashSize(), 89); // a clear keeps the table
    using Map = Dictionary<int32_t, int32_t>;
    EXPECT_EQ(Map(5).HashSize(), 7);
    EXPECT_EQ(Map(200).HashSize(), 239);
    EXPECT_EQ(Map(0).HashSize(), 0);
}

// Freed slots are reused newest first, before the table grows; iteration is slot order.
TEST(NetDictionary, FreedSlotsAreReusedNewestFirst) {
    Dictionary<int32_t, int32_t> map;
    for (int32_t key : {1, 2, 3, 4}) {
        map.Set(key, key);
    }
    map.Remove(2);
    map.Remove(3);
    map.Set(10, 10);
    map.Set(11, 11);
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 11, 10, 4}));
    EXPECT_EQ(map.HashSize(), 7);
    map.Set(12, 12);
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 11, 10, 4, 12}));
    EXPECT_EQ(map.Count(), 5);
}

TEST(NetDictionary, StringKeysCompareByContentAndNullKeysAreErrors) {
    Dictionary<StringPtr, int32_t> map;
    auto first = String::Make("reminder");
    map.Set(first, 1);
    map.Set(String::Make("reminder"), 2); // the same key: the first key object stays
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map.begin()->key, first);
    EXPECT_EQ(map.At("reminder"), 2);
    EXPECT_TRUE(map.ContainsKey(std::string_view("reminder")));
    EXPECT_THROW(map.Set(nullptr, 3), ArgumentNullException);
    EXPECT_THROW(map.ContainsKey(StringPtr()), ArgumentNullException);
    EXPECT_TRUE(map.Remove("reminder"));
    EXPECT_EQ(map.Count(), 0);
}

// Many keys that share buckets of the model's own table still find their entries after removals.
TEST(NetDictionary, LookupsSurviveHeavyChurn) {
    Dictionary<int32_t, int32_t> map;
    for (int32_t i = 0; i < 2000; ++i) {
        map.Set(i * 64, i);
    }
    for (int32_t i = 0; i < 2000; i += 3) {
        EXPECT_TRUE(map.Remove(i * 64));
    }
    for (int32_t i = 0; i < 2000; ++i) {
        EXPECT_EQ(map.ContainsKey(i * 64), i % 3 != 0) << i;
    }
    for (int32_t i = 0; i < 700; ++i) {
        map.Set(-i - 1, i);
    }
    EXPECT_EQ(map.Count(), 2000 - 667 + 700);
    EXPECT_EQ(map.At(-700), 699);
}

} // namespace
