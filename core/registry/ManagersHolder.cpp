/*
 * Keeps one entry per concrete manager type. An entry holds a raw pointer for lookups, the shared
 * ownership where the registry has it, and, for managers tied to a scene object, the slot and
 * generation that tell whether that object still lives. Nothing here is notified when an object is
 * destroyed: its entry stays until Find or Count comes across it, or until it is replaced, removed
 * or cleared.
 */
#include "core/registry/ManagersHolder.h"

namespace Core::ManagersSystem {

std::unordered_map<std::type_index, ManagersHolder::Entry>& ManagersHolder::Managers() {
    static std::unordered_map<std::type_index, Entry> managers;
    return managers;
}

void ManagersHolder::AddManager(std::shared_ptr<IManager> manager) {
    AddPlain(std::move(manager), nullptr);
}

void ManagersHolder::AddManager(std::shared_ptr<IManager> manager, const Platform::Object& owner) {
    AddPlain(std::move(manager), &owner);
}

void ManagersHolder::AddPlain(std::shared_ptr<IManager> manager, const Platform::Object* owner) {
    if (!manager) {
        throw Platform::ArgumentNullException("manager");
    }
    // Bound before the move below empties `manager`; the object itself does not move, so the
    // reference still serves for the key.
    IManager& registered = *manager;
    if (dynamic_cast<Platform::Object*>(&registered) != nullptr) {
        // Scene objects belong to their scene, never to the registry.
        throw Platform::ArgumentException(
            "A scene object manager is registered by reference, not ownership.");
    }
    Entry entry;
    entry.manager = &registered;
    entry.owner = std::move(manager);
    // The manager borrows its owner's slot and generation, so Find drops it once the owner is
    // gone, even if other holders keep the manager itself alive.
    if (owner != nullptr) {
        entry.isObject = true;
        entry.slot = owner->Slot();
        entry.generation = owner->Generation();
    }
    // The manager it replaces lives on only in the references that resolved it.
    Managers()[std::type_index(typeid(registered))] = std::move(entry);
}

void ManagersHolder::AddManager(IManager& manager) {
    Entry entry;
    entry.manager = &manager;
    if (auto* object = dynamic_cast<Platform::Object*>(&manager)) {
        entry.isObject = true;
        entry.slot = object->Slot();
        entry.generation = object->Generation();
    }
    Managers()[std::type_index(typeid(manager))] = std::move(entry);
}

void ManagersHolder::RemoveManager(const IManager& manager) {
    Managers().erase(std::type_index(typeid(manager)));
}

IManager* ManagersHolder::Find(const std::type_info& type) {
    auto& managers = Managers();
    auto it = managers.find(std::type_index(type));
    if (it == managers.end()) {
        return nullptr;
    }
    const Entry& entry = it->second;
    if (entry.isObject && !Platform::Object::IsAlive(entry.slot, entry.generation)) {
        managers.erase(it);
        return nullptr;
    }
    return entry.manager;
}

size_t ManagersHolder::Count() {
    // Find forgets only the entry it is asked for, so the whole map is swept before counting.
    std::erase_if(Managers(), [](const auto& item) {
        return item.second.isObject && !Platform::Object::IsAlive(item.second.slot, item.second.generation);
    });
    return Managers().size();
}

void ManagersHolder::ClearForTests() {
    Managers().clear();
}

} // namespace Core::ManagersSystem
