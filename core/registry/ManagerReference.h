#pragma once

#include "core/registry/ManagersHolder.h"

#include <memory>

namespace Core::ManagersSystem {

// A lazy handle to a registered manager: looks it up on first use, then keeps it. A lookup that fails
// raises the registry's not-found error and leaves the handle empty, so the next use tries again.
// A manager registered later under the same type is seen only by handles that had not resolved yet; a
// handle that resolved a plain manager shares its ownership, so the instance it talks to stays alive
// after the registry has let it go.
// A handle to a component manager whose object has been destroyed resolves afresh instead of
// returning the dead object.
template <Manager T>
class ManagerReference {
public:
    ManagerReference() = default;

    T& Value() {
        if (_manager == nullptr || !StillAlive()) {
            _manager = nullptr;
            _shared.reset();
            T* found = nullptr;
            ManagersHolder::GetManager<T>(found);
            _shared = ManagersHolder::Share<T>();
            Remember(found);
        }
        return *_manager;
    }
    T* operator->() { return &Value(); }
    T& operator*() { return Value(); }
    bool HasResolved() const { return _manager != nullptr; }

private:
    bool StillAlive() const { return !_isObject || Platform::Object::IsAlive(_slot, _generation); }
    void Remember(T* found) {
        _manager = found;
        if (auto* object = dynamic_cast<Platform::Object*>(found)) {
            _isObject = true;
            _slot = object->Slot();
            _generation = object->Generation();
        } else {
            _isObject = false;
        }
    }

    T* _manager = nullptr;
    std::shared_ptr<T> _shared; // plain managers only
    bool _isObject = false;
    uint32_t _slot = 0, _generation = 0;
};

} // namespace Core::ManagersSystem
