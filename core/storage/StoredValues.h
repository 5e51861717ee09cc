#pragma once

#include "core/storage/DataSaver.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"
#include "platform/net/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

// A stored value that its owner cannot use as it is, and what the owner uses instead. One per key: a
// value mended in several places (entries of a dictionary) says them all.
struct StoredValueRepair {
    std::string key;
    std::string found; // "holds a System.String", "has no Bomb entry", ...
    std::string used;  // "0", "bomb skin 1", ...

    // `"KEY" FOUND; the game uses USED`: the owner's warning and `tolvane save check`'s line.
    std::string Text() const;
};

using StoredValueRepairs = std::vector<StoredValueRepair>;

// The checks that every owner of a value-store key makes where it reads its value, and that `tolvane
// save check` makes of a whole file, so that the game and the command agree. GetData keeps its strict
// behaviour (a wrong type is an invalid cast to the caller); these read through it and mend:
// - a value of the wrong type (or a null where the key's type has none) gives the key's default, for
//   that owner alone: the stored value is left as it is until the owner puts its own;
// - dictionaries and lists are mended entry by entry (the skins' keys, in the skins' own checks);
// - a number out of its range gives the nearest sound one.
// Each mend appends one repair to `repairs`; the owner then calls Warn. Everything else stays.
class StoredValues {
public:
    using IntList = Platform::Net::List<int32_t>;
    using FoldPlanes = Platform::Net::Dictionary<int32_t, bool>;
    using NotificationIds = Platform::Net::Dictionary<Platform::Net::StringPtr, int32_t>;

    // "Level": the index of the next level, a 32-bit integer, zero or more; missing is 0.
    static int32_t Level(const DataSaver& store, StoredValueRepairs& repairs);
    // A 32-bit integer key ("CurrentSkin", "CurrentSkinProgress") within [minimum, maximum]; missing,
    // wrong or out of range is `fallback`.
    static int32_t Integer(const DataSaver& store, std::string_view key, int32_t fallback, int32_t minimum,
                           int32_t maximum, StoredValueRepairs& repairs);
    // "BonusSkinProgression": a list of 32-bit integers; missing, null or of another type is a new empty
    // list.
    static std::shared_ptr<IntList> IntegerList(const DataSaver& store, std::string_view key,
                                                StoredValueRepairs& repairs);
    // "FoldPlanes": a dictionary from plane id to bool; missing, null or of another type is `defaults`.
    static std::shared_ptr<FoldPlanes> FoldPlaneMap(const DataSaver& store, std::string_view key,
                                                    std::shared_ptr<FoldPlanes> defaults,
                                                    StoredValueRepairs& repairs);
    // "AndroidNotifications": a dictionary from text to 32-bit integer, or a stored null (all cancelled),
    // which stays null; missing or of another type is a new empty dictionary.
    static std::shared_ptr<NotificationIds> NotificationMap(const DataSaver& store, std::string_view key,
                                                            StoredValueRepairs& repairs);

    // One warning line per repair.
    static void Warn(const StoredValueRepairs& repairs);

    // How a stored value shows in a repair: "null", "the integer 5", "a System.String", ...
    static std::string Describe(const Platform::Net::ObjectPtr& value);
    // A .NET type name without its library qualifications.
    static std::string ShortTypeName(std::string_view name);
};

} // namespace Core
