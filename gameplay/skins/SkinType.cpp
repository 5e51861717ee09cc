/*
 * Makes the two dictionary types keyed by SkinType, one holding lists of ids and one single ids,
 * known to the type registry.
 */
#include "gameplay/skins/SkinType.h"

#include "platform/net/Dictionary.h"
#include "platform/net/List.h"
#include "platform/net/TypeRegistry.h"

namespace Gameplay::Skins {

void RegisterSkinSaveTypes() {
    using namespace Platform::Net;
    TypeRegistry::Register<Dictionary<SkinType, std::shared_ptr<List<int32_t>>>>();
    TypeRegistry::Register<Dictionary<SkinType, int32_t>>();
}

} // namespace Gameplay::Skins
