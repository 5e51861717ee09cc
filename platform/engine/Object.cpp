/*
 * Keeps the table that lets a handle detect a dead target: construction takes a freed slot or adds
 * one, and destruction raises the slot's generation so old handles stop matching.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace Platform {

void ThrowNullReference(bool neverSet) {
    throw NullReferenceException(neverSet ? "Object reference not set to an instance of an object."
                                          : "The object of this reference has been destroyed.");
}

Object::Object() : _creationOrder(++_created) {
    if (!_freeSlots.empty()) {
        _slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(_generations.size());
        _generations.push_back(1);
    }
    // A reused slot keeps the generation its last destructor raised: the first object in a slot
    // gets 1, the next 2.
    _generation = _generations[_slot];
}

Object::~Object() {
    // Every handle to this object reads as null from here on.
    ++_generations[_slot];
    _freeSlots.push_back(_slot);
}

void Object::Destroy(Object* object) {
    if (object == nullptr) {
        return;
    }
    Engine::Current().ScheduleDestroy(object);
}

} // namespace Platform
