#pragma once

namespace Core::DataStorage {

// Registers the classes the game's save file may hold in object slots (the containers and the value
// store's value types that core defines) with the object model's type registry. Idempotent; the
// serializer calls it before reading. Libraries above core register their own value types (the skins'
// dictionaries) the same way.
void RegisterSaveTypes();

} // namespace Core::DataStorage
