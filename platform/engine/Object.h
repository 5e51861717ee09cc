#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Component;

// Base of everything a Ref<T> can point at. Each object holds a slot in a process-wide table whose
// generation changes when the object is freed, so a handle can tell a live target from a dead one
// without owning it. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among live objects; never reused while a handle could still hold it.
    uint64_t InstanceId() const { return (uint64_t(_generation) << 32) | _slot; }

    // Counts up with every object made in the process: objects made in the same order compare the same
    // way whatever was freed before them, unlike instance ids, whose slots are reused.
    uint64_t CreationOrder() const { return _creationOrder; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    static bool IsAlive(uint32_t slot, uint32_t generation) {
        return slot < _generations.size() && _generations[slot] == generation;
    }

    // Schedules the object (a GameObject with its children, or a single component) for destruction at
    // the end of the current frame.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }

private:
    uint32_t _slot;
    uint32_t _generation;
    uint64_t _creationOrder;

    static inline std::vector<uint32_t> _generations;
    static inline std::vector<uint32_t> _freeSlots;
    static inline uint64_t _created = 0;

    template <class T>
    friend class Ref;
    friend struct ObjectTableAccess;
};

} // namespace Platform
