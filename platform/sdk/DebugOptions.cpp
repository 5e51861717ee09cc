/*
 * Keeps the registry of debug properties and methods and runs their closures by name. AddProperty
 * and AddMethod validate first, then record the category, the position in the common order and the
 * item itself. Get, Set and Invoke look an item up by a linear search; Set also raises
 * propertyChangedEvent, through which listeners learn of the new value.
 */
#include "platform/sdk/DebugOptions.h"

#include "platform/engine/Exceptions.h"

#include <algorithm>

namespace Platform::Sdk {

namespace {

// The variant must hold exactly the expected alternative: an int 1 is refused for a Bool. For a
// Choice only the int is checked, not whether it is among the choices.
bool Matches(DebugOptions::Type type, const DebugOptions::Value& value) {
    switch (type) {
    case DebugOptions::Type::Bool:
        return std::holds_alternative<bool>(value);
    case DebugOptions::Type::Int:
    case DebugOptions::Type::Choice:
        return std::holds_alternative<int>(value);
    case DebugOptions::Type::Float:
        return std::holds_alternative<float>(value);
    case DebugOptions::Type::Text:
        return std::holds_alternative<std::string>(value);
    }
    return false;
}

} // namespace

// Properties and methods share one set of names. Both adders call this before they change a list,
// so a refused name leaves the registry as it was.
void DebugOptions::CheckNewName(const std::string& name) const {
    if (name.empty()) {
        throw ArgumentException("A debug option needs a name.");
    }
    auto same = [&](const auto& entry) { return entry.name == name; };
    if (std::any_of(_properties.begin(), _properties.end(), same) ||
        std::any_of(_methods.begin(), _methods.end(), same)) {
        throw ArgumentException("A debug option named '" + name + "' exists already.");
    }
}

void DebugOptions::AddProperty(Property property) {
    CheckNewName(property.name);
    if (!property.get) {
        throw ArgumentException("The debug property '" + property.name + "' has no getter.");
    }
    if (property.type == Type::Choice && property.choices.empty()) {
        throw ArgumentException("The debug property '" + property.name + "' has no choices.");
    }
    if (std::find(_categories.begin(), _categories.end(), property.category) == _categories.end()) {
        _categories.push_back(property.category);
    }
    // The index is the size before the push, so the first property gets 0. The entry must be added
    // before the property for that to hold.
    _entries.push_back(Entry{false, _properties.size()});
    _properties.push_back(std::move(property));
}

void DebugOptions::AddMethod(Method method) {
    CheckNewName(method.name);
    if (!method.invoke) {
        throw ArgumentException("The debug method '" + method.name + "' has nothing to invoke.");
    }
    if (std::find(_categories.begin(), _categories.end(), method.category) == _categories.end()) {
        _categories.push_back(method.category);
    }
    _entries.push_back(Entry{true, _methods.size()});
    _methods.push_back(std::move(method));
}

std::vector<std::string> DebugOptions::Categories() const {
    return _categories;
}

// The reference points into _properties, so adding a property can invalidate it.
const DebugOptions::Property& DebugOptions::FindProperty(std::string_view name) const {
    for (const auto& property : _properties) {
        if (property.name == name) {
            return property;
        }
    }
    throw NotFoundException("There is no debug property named '" + std::string(name) + "'.");
}

DebugOptions::Value DebugOptions::Get(std::string_view name) const {
    return FindProperty(name).get();
}

void DebugOptions::Set(std::string_view name, const Value& value) {
    const Property& property = FindProperty(name);
    if (!property.set) {
        throw InvalidOperationException("The debug property '" + property.name + "' is read-only.");
    }
    // Both checks come before the setter, so a refused value changes nothing and raises no event.
    if (!Matches(property.type, value)) {
        throw InvalidCastException("The value does not have the type of the debug property '" +
                                   property.name + "'.");
    }
    // The name outlives a setter that adds options (and moves the list).
    std::string changed = property.name;
    // If the setter throws, the event below is not raised.
    property.set(value);
    propertyChangedEvent.Invoke(changed);
}

void DebugOptions::Invoke(std::string_view name) {
    for (const auto& method : _methods) {
        if (method.name == name) {
            // Runs a copy, because the method may itself add methods and so move the stored
            // function while it runs. The return right after keeps the loop from going on over a
            // changed list.
            auto invoke = method.invoke;
            invoke();
            return;
        }
    }
    throw NotFoundException("There is no debug method named '" + std::string(name) + "'.");
}

// The name is passed on without a lookup, so an unknown one does not throw here.
void DebugOptions::NotifyPropertyChanged(std::string_view name) {
    propertyChangedEvent.Invoke(std::string(name));
}

// The view points into the property and is valid only as long as that string is.
std::string_view DebugOptions::ShownName(const Property& property) {
    return property.displayName.empty() ? std::string_view(property.name) : property.displayName;
}

std::string_view DebugOptions::ShownName(const Method& method) {
    return method.displayName.empty() ? std::string_view(method.name) : method.displayName;
}

} // namespace Platform::Sdk
