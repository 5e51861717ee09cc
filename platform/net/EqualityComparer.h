#pragma once

#include "platform/net/Object.h"

#include <memory>
#include <string>

namespace Platform::Net {

class GraphBinder;

// The comparer a dictionary records in its `Comparer` member. Only its class reaches the file: the game
// compares keys itself. Dictionaries made by the game share one default comparer per key type, as .NET's
// do, so the file writes it once; a dictionary read from a file keeps the comparer object it names.
class EqualityComparer final : public Object {
public:
    // A comparer of the class `typeName` from `assembly` (the runtime library when empty).
    EqualityComparer(std::string typeName, std::string assembly);
    // The default comparers use a fixed description that outlives every graph.
    EqualityComparer(std::string typeName, const Nrbf::ClassInfo* info);

    static std::string_view StaticTypeName() { return "System.Collections.Generic.IEqualityComparer`1"; }
    std::string_view NetTypeName() const override { return _typeName; }
    const std::string& assembly() const { return _assembly; }
    void Describe(GraphBuilder& builder, Nrbf::Node& node) const override;
    // A comparer record must have no members.
    static std::shared_ptr<EqualityComparer> Bind(const Nrbf::Node& node, GraphBinder& binder);

private:
    std::string _typeName;
    std::string _assembly;
    const Nrbf::ClassInfo* _info = nullptr;
};

} // namespace Platform::Net
