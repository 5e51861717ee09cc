/*
 * Converts a dictionary's comparer between a live object and a record that holds only a class name
 * and library. Describe gives the node its class metadata, and Bind goes the other way, reusing
 * the comparer the binder already holds for a node, so dictionaries naming the same record share
 * one object.
 */
#include "platform/net/EqualityComparer.h"

#include "platform/net/GraphBinder.h"
#include "platform/net/GraphBuilder.h"

namespace Platform::Net {

EqualityComparer::EqualityComparer(std::string typeName, std::string assembly)
    : _typeName(std::move(typeName)), _assembly(std::move(assembly)) {}

EqualityComparer::EqualityComparer(std::string typeName, const Nrbf::ClassInfo* info)
    : _typeName(std::move(typeName)), _info(info) {}

void EqualityComparer::Describe(GraphBuilder& builder, Nrbf::Node& node) const {
    // The fallback description is handed to the graph to own, so the record does not depend on
    // this comparer staying alive.
    node.classInfo =
        _info != nullptr ? _info : &builder.graph().Own(Nrbf::ClassInfo{_typeName, _assembly, {}, {}});
}

std::shared_ptr<EqualityComparer> EqualityComparer::Bind(const Nrbf::Node& node, GraphBinder& binder) {
    if (auto known = binder.Find(node)) {
        auto comparer = std::dynamic_pointer_cast<EqualityComparer>(known);
        if (comparer == nullptr) {
            GraphBinder::Fail(node, "an object used both as a comparer and as something else");
        }
        return comparer;
    }
    if (node.kind != Nrbf::NodeKind::Class || !node.classInfo->memberNames.empty()) {
        GraphBinder::Fail(node, "a dictionary comparer must be an object without members");
    }
    auto comparer = std::make_shared<EqualityComparer>(node.classInfo->name, node.classInfo->library);
    // Later references to this node find the comparer here; without it each would get its own
    // copy.
    binder.Remember(node, comparer);
    return comparer;
}

} // namespace Platform::Net
