#pragma once

#include "platform/net/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Net {

class GraphBinder;

// The classes a reader may meet in an object slot, by .NET name (compared without the libraries of
// generic arguments, see SimplifyTypeName). A class the registry does not know makes a graph unreadable
// as the game's own. Registration is idempotent; safe from any thread.
class TypeRegistry {
public:
    using Factory = std::function<ObjectPtr(const Nrbf::Node& node, GraphBinder& binder)>;

    // T provides `static std::string_view StaticTypeName()` and
    // `static std::shared_ptr<T> Bind(const Nrbf::Node&, GraphBinder&)`.
    template <class T>
    static void Register() {
        Add(T::StaticTypeName(),
            [](const Nrbf::Node& node, GraphBinder& binder) -> ObjectPtr { return T::Bind(node, binder); });
    }

    static void Add(std::string_view typeName, Factory factory);
    // The factory for a class name, or null.
    static const Factory* Find(std::string_view typeName);
    // The same for a name as SimplifyTypeName gives it.
    static const Factory* FindSimple(std::string_view simpleTypeName);
};

} // namespace Platform::Net
