#pragma once

#include "platform/net/Object.h"
#include "platform/nrbf/Graph.h"

#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Platform::Net {

// Turns live objects into a record graph: the snapshot a save writes. Every object becomes one node, so
// shared objects stay shared; nothing of the live objects is kept, so the graph may be written on another
// thread while the game goes on changing them (class metadata comes from static descriptions or is
// copied into the graph).
class GraphBuilder {
public:
    static Nrbf::Graph Build(const Object& root);

    // The slot value for an object held by an object or class slot: null, a typed primitive for boxed
    // values, else the object's node (made on first sight).
    Nrbf::Value Reference(const Object* object);
    // The node of an object (made and described on first sight).
    Nrbf::Value NodeValue(const Object& object);
    // A struct's node: written inline, owned by the one slot that holds it.
    Nrbf::Node& NewStruct(const Nrbf::ClassInfo& info);
    Nrbf::Node& NewArray(const Nrbf::ArrayType& type, size_t length);
    // .NET shares one empty array per element type among all empty lists; so does the snapshot.
    Nrbf::Node& EmptyArray(const Nrbf::ArrayType& type);

    // The description of a struct whose member `member`, declared `object`, holds `value`: `base` itself,
    // unless the value is custom-serialized, which the record names by its class (see ClassInfo).
    const Nrbf::ClassInfo& StructInfo(const Nrbf::ClassInfo& base, size_t member, const Object* value);

    Nrbf::Graph& graph() { return _graph; }

private:
    GraphBuilder() = default;

    Nrbf::Graph _graph;
    std::unordered_map<const Object*, Nrbf::Node*> _nodes;
    std::unordered_map<const Nrbf::ArrayType*, Nrbf::Node*> _emptyArrays;
    std::map<std::pair<const Nrbf::ClassInfo*, std::string_view>, const Nrbf::ClassInfo*> _structInfos;
};

} // namespace Platform::Net
