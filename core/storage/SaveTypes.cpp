#include "core/storage/SaveTypes.h"

#include "core/storage/DataSaver.h"
#include "core/storage/DataStorage.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/net/TypeRegistry.h"

#include <mutex>

namespace Core::DataStorage {

using namespace Platform::Net;

void RegisterSaveTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TypeRegistry::Register<DataStorage>();
        TypeRegistry::Register<DataSaver>();
        TypeRegistry::Register<PlayerWallet>();
        TypeRegistry::Register<List<ObjectPtr>>();
        // The value store's own value types ("BonusSkinProgression", "FoldPlanes",
        // "AndroidNotifications"); the skins' dictionaries are registered by the skins.
        TypeRegistry::Register<List<int32_t>>();
        TypeRegistry::Register<Dictionary<int32_t, bool>>();
        TypeRegistry::Register<Dictionary<StringPtr, int32_t>>();
        TypeRegistry::Register<Dictionary<StringPtr, ObjectPtr>>();
    });
}

} // namespace Core::DataStorage
