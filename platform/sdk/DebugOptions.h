#pragma once

#include "platform/engine/Event.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Sdk {

// What the debug panel lists: the options object's properties (typed, read through a getter and
// written through a setter) and its parameterless methods, each with a category and a display name.
// It knows nothing of the game: an options object adds itself with closures. Main thread only.
class DebugOptions {
public:
    enum class Type { Bool, Int, Float, Text, Choice };
    // A Choice property's value is the chosen entry's number.
    using Value = std::variant<bool, int, float, std::string>;

    struct Choice {
        int value = 0;
        std::string name;
    };
    struct Property {
        std::string name; // the member's own name: the key for Get and Set
        std::string category;
        std::string displayName; // what the panel shows; the name when empty
        Type type = Type::Text;
        std::function<Value()> get;
        std::function<void(const Value&)> set; // none: read-only
        std::vector<Choice> choices;           // Type::Choice
    };
    struct Method {
        std::string name;
        std::string category;
        std::string displayName; // the name when empty
        std::function<void()> invoke;
    };

    // An entry needs a name that no other property or method has, and its getter or invoker; a Choice
    // property needs choices. Otherwise an ArgumentException.
    void AddProperty(Property property);
    void AddMethod(Method method);

    const std::vector<Property>& properties() const { return _properties; }
    const std::vector<Method>& methods() const { return _methods; }
    // Properties and methods together, in the order they were added.
    struct Entry {
        bool isMethod = false;
        size_t index = 0; // into properties() or methods()
    };
    const std::vector<Entry>& entries() const { return _entries; }
    // Every category, in the order its first entry was added.
    std::vector<std::string> Categories() const;

    // By the member's name: a NotFoundException when there is none. What the getter, setter or method
    // throws passes to the caller. Set checks the value's type (InvalidCastException), refuses read-only
    // properties (InvalidOperationException), and raises propertyChangedEvent after the setter.
    Value Get(std::string_view name) const;
    void Set(std::string_view name, const Value& value);
    void Invoke(std::string_view name);

    // The options object's hook for a value that changed behind the panel's back; raises
    // propertyChangedEvent, so a panel that keeps an edited copy of the value refreshes it.
    void NotifyPropertyChanged(std::string_view name);
    Event<const std::string&> propertyChangedEvent;

    static std::string_view ShownName(const Property& property);
    static std::string_view ShownName(const Method& method);

private:
    const Property& FindProperty(std::string_view name) const;
    void CheckNewName(const std::string& name) const;

    std::vector<Property> _properties;
    std::vector<Method> _methods;
    std::vector<Entry> _entries;
    // Category order: first addition wins, properties and methods alike.
    std::vector<std::string> _categories;
};

} // namespace Platform::Sdk
