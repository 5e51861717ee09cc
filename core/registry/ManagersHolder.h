#pragma once

#include "core/registry/IManager.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Core::ManagersSystem {

template <class T>
concept Manager = std::is_base_of_v<IManager, T> && std::is_polymorphic_v<T>;

// The process-wide registry of managers, keyed by each manager's concrete run-time type; the last
// registration of a type wins. Lookup is by exact type: a base class or interface finds nothing.
// Main thread only.
//
// Plain managers are shared: the registry holds one while it is registered, and a ManagerReference that
// resolved it holds it too, so a replaced or removed manager lives exactly as long as someone still uses
// it. A plain manager made for one scene is registered with an owner (the scene object that made it) and
// leaves the registry when that object is destroyed. Managers that are scene components are owned by
// their objects; the registry only points at them and forgets one as soon as its object is destroyed, so
// a lookup never hands out a dead component.
class ManagersHolder {
public:
    static void AddManager(std::shared_ptr<IManager> manager);
    // A plain manager that belongs to a scene: the entry goes when `owner` is destroyed.
    static void AddManager(std::shared_ptr<IManager> manager, const Platform::Object& owner);
    // A component manager: not owned, checked for life on every lookup.
    static void AddManager(IManager& manager);
    // Removes the entry of the manager's concrete type, whatever object it holds.
    static void RemoveManager(const IManager& manager);

    // The manager registered as exactly T; a not-found error naming T when there is none.
    template <Manager T>
    static T& GetManager() {
        IManager* found = Find(typeid(T));
        if (found == nullptr) {
            throw Platform::NotFoundException("The given key '" + Platform::TypeName<T>() +
                                              "' was not present in the dictionary.");
        }
        return *static_cast<T*>(found);
    }
    template <Manager T>
    static void GetManager(T*& manager) {
        manager = &GetManager<T>();
    }

    // The registered T with shared ownership; null for a component manager (its object owns it).
    template <Manager T>
    static std::shared_ptr<T> Share() {
        Find(typeid(T));
        auto it = Managers().find(std::type_index(typeid(T)));
        if (it == Managers().end()) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(it->second.owner);
    }

    // Live entries, after forgetting those whose object is gone.
    static size_t Count();

    template <Manager T>
    static bool Contains() {
        return Find(typeid(T)) != nullptr;
    }

    // Forgets every entry. The game never calls it; tests do, to start each case from an empty registry.
    static void ClearForTests();

private:
    struct Entry {
        IManager* manager = nullptr;
        std::shared_ptr<IManager> owner;   // plain managers
        bool isObject = false;             // component managers and scene-owned plain managers
        uint32_t slot = 0, generation = 0; // their (or their owner's) liveness check
    };

    static IManager* Find(const std::type_info& type);
    static std::unordered_map<std::type_index, Entry>& Managers();
    static void AddPlain(std::shared_ptr<IManager> manager, const Platform::Object* owner);
};

} // namespace Core::ManagersSystem
