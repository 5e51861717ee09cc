#include "core/registry/ManagersHolder.h"

namespace Core::ManagersSystem {

std::unordered_map<std::type_index, ManagersHolder::Entry>& ManagersHolder::Managers() {
    static std::unordered_map<std::type_index, Entry> managers;
    return managers;
}

std::vector<std::shared_ptr<IManager>>& ManagersHolder::Retired() {
    static std::vector<std::shared_ptr<IManager>> retired;
    return retired;
}

void ManagersHolder::Retire(const std::type_index& type) {
    auto& managers = Managers();
    if (auto it = managers.find(type); it != managers.end()) {
        if (it->second.owner) {
            Retired().push_back(std::move(it->second.owner));
        }
        managers.erase(it);
    }
}

void ManagersHolder::AddManager(std::shared_ptr<IManager> manager) {
    if (!manager) {
        throw Platform::ArgumentNullException("manager");
    }
    IManager& registered = *manager;
    if (dynamic_cast<Platform::Object*>(&registered) != nullptr) {
        // Scene objects belong to their scene, never to the registry.
        throw Platform::ArgumentException(
            "A scene object manager is registered by reference, not ownership.");
    }
    Entry entry;
    entry.manager = &registered;
    entry.owner = std::move(manager);
    std::type_index type(typeid(registered));
    Retire(type);
    Managers()[type] = std::move(entry);
}

void ManagersHolder::AddManager(IManager& manager) {
    Entry entry;
    entry.manager = &manager;
    if (auto* object = dynamic_cast<Platform::Object*>(&manager)) {
        entry.isObject = true;
        entry.slot = object->Slot();
        entry.generation = object->Generation();
    }
    std::type_index type(typeid(manager));
    Retire(type);
    Managers()[type] = std::move(entry);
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

void ManagersHolder::ClearForTests() {
    Managers().clear();
}

} // namespace Core::ManagersSystem
