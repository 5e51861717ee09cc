#pragma once

#include "platform/net/Object.h"
#include "platform/net/String.h"
#include "platform/nrbf/Graph.h"
#include "platform/nrbf/SaveFileError.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Net {

// Turns a record graph into live objects: each node becomes one object (shared nodes stay shared), typed
// slots become the C++ types their owners declare, object slots find their class in the TypeRegistry.
// Anything that does not fit (a missing or extra member, a value of the wrong kind, an unknown class) is a
// SaveFileError at the offending record's offset.
class GraphBinder {
public:
    explicit GraphBinder(const Nrbf::Graph& graph) : _graph(graph) {}

    // An object slot's value: null, a boxed primitive, a string or an object of a registered class.
    ObjectPtr BindObject(const Nrbf::Value& value);
    // An object slot's value that must be a T (or null).
    template <class T>
    std::shared_ptr<T> BindObjectAs(const Nrbf::Value& value, const Nrbf::Node& owner) {
        ObjectPtr object = BindObject(value);
        if (object == nullptr) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (typed == nullptr) {
            Fail(owner, "expected " + std::string(T::StaticTypeName()) + ", found " +
                            std::string(object->NetTypeName()));
        }
        return typed;
    }
    StringPtr BindString(const Nrbf::Value& value, const Nrbf::Node& owner);

    // The object already made for a node, or null; and remembering a new one (before its members are
    // bound). A node met again while its own members are being bound is a SaveFileError: the game's saves
    // hold no cycles, and held by shared pointers a cycle would never be freed.
    ObjectPtr Find(const Nrbf::Node& node) const;
    void Remember(const Nrbf::Node& node, ObjectPtr object);

    // Checks that a class node is the class `simpleTypeName` (a name as SimplifyTypeName gives it) with
    // exactly these members, in any order.
    void ExpectClass(const Nrbf::Node& node, std::string_view simpleTypeName,
                     std::initializer_list<std::string_view> members);
    // The value of a member (the class was checked with ExpectClass).
    const Nrbf::Value& Member(const Nrbf::Node& node, std::string_view member);
    int32_t Int32Member(const Nrbf::Node& node, std::string_view member);
    // True when the node is of the class `simpleTypeName`.
    bool IsClass(const Nrbf::Node& node, std::string_view simpleTypeName);
    // The node's class name as SimplifyTypeName gives it.
    const std::string& SimpleName(const Nrbf::ClassInfo& info);

    [[noreturn]] static void Fail(const Nrbf::Node& node, const std::string& reason);

    // Marks a node as being bound, and bounds how deep binding recurses through objects inside objects.
    class Depth {
    public:
        Depth(GraphBinder& binder, const Nrbf::Node& node);
        ~Depth() { _binder._binding.pop_back(); }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        GraphBinder& _binder;
    };
    static constexpr size_t MaxDepth = 64;

    const Nrbf::Graph& graph() const { return _graph; }

private:
    ObjectPtr BoxPrimitive(const Nrbf::Value& value) const;

    const Nrbf::Graph& _graph;
    std::unordered_map<const Nrbf::Node*, ObjectPtr> _objects;
    std::unordered_map<const Nrbf::ClassInfo*, std::string> _simpleNames;
    std::vector<const Nrbf::Node*> _binding; // the nodes whose members are being bound, outermost first
};

} // namespace Platform::Net
