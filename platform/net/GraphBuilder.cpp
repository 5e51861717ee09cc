/*
 * Takes a snapshot of live objects as a graph of records. Build starts at the root, and Reference
 * asks each object for its slot value, which by default leads to NodeValue and from there to the
 * object's own Describe, which fills in the node. Maps keyed by address make repeated objects,
 * empty arrays and adjusted struct descriptions resolve to a single entry per build.
 */
#include "platform/net/GraphBuilder.h"

#include "platform/engine/Exceptions.h"
#include "platform/net/String.h"

namespace Platform::Net {

Nrbf::Graph GraphBuilder::Build(const Object& root) {
    GraphBuilder builder;
    Nrbf::Value value = builder.Reference(&root);
    if (value.kind != Nrbf::Value::Kind::Object) {
        throw InvalidOperationException("The root of a save graph must be an object, not a boxed value.");
    }
    builder._graph.root = value.object;
    // The node maps die with the builder; only the graph leaves.
    return std::move(builder._graph);
}

Nrbf::Value Object::DescribeValue(GraphBuilder& builder) const {
    return builder.NodeValue(*this);
}

Nrbf::Value GraphBuilder::Reference(const Object* object) {
    return object == nullptr ? Nrbf::Value::Null() : object->DescribeValue(*this);
}

Nrbf::Value GraphBuilder::NodeValue(const Object& object) {
    auto [entry, isNew] = _nodes.try_emplace(&object, nullptr);
    if (!isNew) {
        return Nrbf::Value::Of(entry->second);
    }
    // Remembered before it is described, so that cycles end at the node itself.
    Nrbf::Node& node = _graph.NewNode(Nrbf::NodeKind::Class);
    entry->second = &node;
    // Describe may add further objects to the map and rehash it, which invalidates the iterator,
    // so only the node reference is used from here on.
    object.Describe(*this, node);
    return Nrbf::Value::Of(&node);
}

Nrbf::Node& GraphBuilder::NewStruct(const Nrbf::ClassInfo& info) {
    Nrbf::Node& node = _graph.NewNode(Nrbf::NodeKind::Class);
    node.valueType = true;
    node.classInfo = &info;
    node.values.resize(info.memberTypes.size());
    return node;
}

Nrbf::Node& GraphBuilder::NewArray(const Nrbf::ArrayType& type, size_t length) {
    Nrbf::Node& node = _graph.NewNode(Nrbf::NodeKind::Array);
    node.arrayType = &type;
    node.values.resize(length);
    return node;
}

Nrbf::Node& GraphBuilder::EmptyArray(const Nrbf::ArrayType& type) {
    // The key is the address of the type, so empty arrays are shared only by callers that pass the
    // same ArrayType object.
    auto [entry, isNew] = _emptyArrays.try_emplace(&type, nullptr);
    if (isNew) {
        entry->second = &NewArray(type, 0);
    }
    return *entry->second;
}

const Nrbf::ClassInfo& GraphBuilder::StructInfo(const Nrbf::ClassInfo& base, size_t member,
                                                const Object* value) {
    if (value == nullptr || !value->IsCustomSerialized()) {
        return base;
    }
    std::string_view typeName = value->NetTypeName();
    // The key holds a view of the class name, not a copy, so that text must outlive the builder.
    auto [entry, isNew] = _structInfos.try_emplace({&base, typeName}, nullptr);
    if (isNew) {
        Nrbf::ClassInfo info = base;
        // The copy keeps the base's types as the declared ones, while memberTypes names the actual
        // class for this one member.
        info.declaredTypes = base.memberTypes;
        // Custom-serialized classes of the model are all of the runtime library.
        info.memberTypes[member] = Nrbf::TypeSpec::Class(std::string(typeName), {});
        entry->second = &_graph.Own(std::move(info));
    }
    return *entry->second;
}

void String::Describe(GraphBuilder&, Nrbf::Node& node) const {
    // NodeValue creates every node as a class, so a string has to change the kind itself.
    node.kind = Nrbf::NodeKind::String;
    node.text = _value;
}

} // namespace Platform::Net
