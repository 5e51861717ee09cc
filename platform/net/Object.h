#pragma once

#include "platform/nrbf/Graph.h"

#include <memory>
#include <string_view>

namespace Platform::Net {

class GraphBuilder;

// The base of every object the save graph holds by reference, as .NET objects are: shared, compared by
// identity, possibly null. Game classes that reach the save file derive from it and describe their
// records; collections and boxed values come with the model.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The .NET class's full name ("System.Collections.Generic.List`1[[...]]", "Core.DataSaver").
    virtual std::string_view NetTypeName() const = 0;
    // Fills `node` (a fresh class node already remembered for this object) with this object's record.
    virtual void Describe(GraphBuilder& builder, Nrbf::Node& node) const = 0;
    // The slot value that stands for this object. Objects are nodes shared by identity; boxed primitives
    // override this to be written as typed primitive values.
    virtual Nrbf::Value DescribeValue(GraphBuilder& builder) const;
    // Whether the class writes its record itself (.NET's ISerializable: dictionaries) rather than its
    // fields. A member declared `object` that holds such an object is recorded with the object's class.
    virtual bool IsCustomSerialized() const { return false; }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace Platform::Net
