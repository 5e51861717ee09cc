/*
 * Keeps a process-wide table from simplified type names to the factories that build their objects;
 * Add and Find simplify the name first, while FindSimple expects that to be done already.
 */
#include "platform/net/TypeRegistry.h"

#include "platform/net/TypeNames.h"

#include <map>
#include <mutex>

namespace Platform::Net {

namespace {

struct Registry {
    std::mutex mutex;
    // A node-based map: factories stay where they are while others are added.
    std::map<std::string, TypeRegistry::Factory, std::less<>> factories;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

} // namespace

void TypeRegistry::Add(std::string_view typeName, Factory factory) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    // An existing entry wins: a second factory for the same simplified name is ignored.
    registry.factories.try_emplace(SimplifyTypeName(typeName), std::move(factory));
}

const TypeRegistry::Factory* TypeRegistry::Find(std::string_view typeName) {
    return FindSimple(SimplifyTypeName(typeName));
}

const TypeRegistry::Factory* TypeRegistry::FindSimple(std::string_view simpleTypeName) {
    auto& registry = Instance();
    std::lock_guard lock(registry.mutex);
    auto found = registry.factories.find(simpleTypeName);
    // The pointer outlives the lock because entries are neither erased nor replaced here.
    return found == registry.factories.end() ? nullptr : &found->second;
}

} // namespace Platform::Net
