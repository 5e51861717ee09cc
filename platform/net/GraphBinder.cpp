/*
 * Rebuilds live objects from a record graph and rejects records that do not have the expected
 * shape. BindObject is the entry for object slots: it looks the node up, makes strings itself and
 * hands class nodes to a factory from the registry, which can call back into the binder for its
 * members. Objects already made are kept by node address, which preserves sharing, while a stack
 * of the nodes being bound exposes cycles and limits recursion. Factories are expected to check a
 * node with ExpectClass, then Remember the new object before binding its members.
 */
#include "platform/net/GraphBinder.h"

#include "platform/net/Boxed.h"
#include "platform/net/TypeNames.h"
#include "platform/net/TypeRegistry.h"

#include <algorithm>
#include <fmt/format.h>

namespace Platform::Net {

using Nrbf::PrimitiveType;

void GraphBinder::Fail(const Nrbf::Node& node, const std::string& reason) {
    throw Nrbf::SaveFileError(node.offset, reason);
}

GraphBinder::Depth::Depth(GraphBinder& binder, const Nrbf::Node& node) : _binder(binder) {
    // The test comes before the push because a constructor that throws gets no destructor call, so
    // nothing would pop the entry. With 64 nodes on the stack, the 65th fails.
    if (_binder._binding.size() >= MaxDepth) {
        Fail(node, fmt::format("objects nested deeper than {} levels", MaxDepth));
    }
    _binder._binding.push_back(&node);
}

ObjectPtr GraphBinder::Find(const Nrbf::Node& node) const {
    auto found = _objects.find(&node);
    if (found == _objects.end()) {
        return nullptr;
    }
    // A remembered node that is still on the stack has been reached through its own members. The
    // linear search is short, since Depth keeps the stack to MaxDepth entries.
    if (std::find(_binding.begin(), _binding.end(), &node) != _binding.end()) {
        Fail(node, "an object that contains itself");
    }
    return found->second;
}

void GraphBinder::Remember(const Nrbf::Node& node, ObjectPtr object) {
    _objects[&node] = std::move(object);
}

const std::string& GraphBinder::SimpleName(const Nrbf::ClassInfo& info) {
    // Each ClassInfo is simplified once and cached by address. The returned reference stays valid
    // as the cache grows, because an unordered_map does not move its elements when it rehashes.
    auto [entry, isNew] = _simpleNames.try_emplace(&info);
    if (isNew) {
        entry->second = SimplifyTypeName(info.name);
    }
    return entry->second;
}

bool GraphBinder::IsClass(const Nrbf::Node& node, std::string_view simpleTypeName) {
    return node.kind == Nrbf::NodeKind::Class && SimpleName(*node.classInfo) == simpleTypeName;
}

void GraphBinder::ExpectClass(const Nrbf::Node& node, std::string_view simpleTypeName,
                              std::initializer_list<std::string_view> members) {
    if (node.kind != Nrbf::NodeKind::Class) {
        Fail(node, fmt::format("expected an object of {}, found {}", simpleTypeName,
                               node.kind == Nrbf::NodeKind::String ? "a string" : "an array"));
    }
    const Nrbf::ClassInfo& info = *node.classInfo;
    if (SimpleName(info) != simpleTypeName) {
        Fail(node, fmt::format("expected an object of {}, found {}", simpleTypeName, info.name));
    }
    for (std::string_view member : members) {
        if (info.MemberIndex(member) < 0) {
            Fail(node, fmt::format("{} has no member {}", info.name, member));
        }
    }
    // Every expected member is known to be present here, so a differing count means the record has
    // extras. If a and b are expected, a record with a, b, c fails on c, while a, b, a passes the
    // name search and is reported as a repeated member.
    if (info.memberNames.size() != members.size()) {
        for (const auto& name : info.memberNames) {
            if (std::find(members.begin(), members.end(), name) == members.end()) {
                Fail(node, fmt::format("{} has a member {} the game does not know", info.name, name));
            }
        }
        Fail(node, fmt::format("{} names a member twice", info.name));
    }
}

const Nrbf::Value& GraphBinder::Member(const Nrbf::Node& node, std::string_view member) {
    int index = node.classInfo->MemberIndex(member);
    if (index < 0) {
        Fail(node, fmt::format("{} has no member {}", node.classInfo->name, member));
    }
    // Values are stored in the same order as the member names, so one index serves both.
    return node.values[static_cast<size_t>(index)];
}

int32_t GraphBinder::Int32Member(const Nrbf::Node& node, std::string_view member) {
    const Nrbf::Value& value = Member(node, member);
    if (!value.IsPrimitive(PrimitiveType::Int32)) {
        Fail(node, fmt::format("member {} of {} is not a 32-bit integer", member, node.classInfo->name));
    }
    return value.AsInt32();
}

// Picks the C++ type from the primitive code and reads the raw bits as that type, so the box keeps
// the exact type the file recorded.
ObjectPtr GraphBinder::BoxPrimitive(const Nrbf::Value& value) const {
    switch (value.primitive) {
    case PrimitiveType::Boolean:
        return Box(FromBits<bool>(value.bits));
    case PrimitiveType::Byte:
        return Box(FromBits<uint8_t>(value.bits));
    case PrimitiveType::SByte:
        return Box(FromBits<int8_t>(value.bits));
    case PrimitiveType::Char:
        return Box(FromBits<char16_t>(value.bits));
    case PrimitiveType::Int16:
        return Box(FromBits<int16_t>(value.bits));
    case PrimitiveType::UInt16:
        return Box(FromBits<uint16_t>(value.bits));
    case PrimitiveType::Int32:
        return Box(FromBits<int32_t>(value.bits));
    case PrimitiveType::UInt32:
        return Box(FromBits<uint32_t>(value.bits));
    case PrimitiveType::Int64:
        return Box(FromBits<int64_t>(value.bits));
    case PrimitiveType::UInt64:
        return Box(FromBits<uint64_t>(value.bits));
    case PrimitiveType::Single:
        return Box(FromBits<float>(value.bits));
    case PrimitiveType::Double:
        return Box(FromBits<double>(value.bits));
    case PrimitiveType::TimeSpan:
        return Box(FromBits<TimeSpan>(value.bits));
    case PrimitiveType::DateTime:
        return Box(FromBits<DateTime>(value.bits));
    case PrimitiveType::Decimal:
        // A decimal's bits do not hold the number; they are the key to its text in the graph.
        return Box(Decimal{_graph.DecimalText(value.bits)});
    default:
        // A bare value has no node to take an offset from, hence the zero.
        throw Nrbf::SaveFileError(0,
                                  fmt::format("primitive type code {} has no value", int(value.primitive)));
    }
}

ObjectPtr GraphBinder::BindObject(const Nrbf::Value& value) {
    if (value.kind == Nrbf::Value::Kind::Null) {
        return nullptr;
    }
    if (value.kind == Nrbf::Value::Kind::Primitive) {
        return BoxPrimitive(value);
    }
    const Nrbf::Node& node = *value.object;
    // The lookup precedes the switch on kind, so strings are shared like class objects and a cycle
    // is caught before any factory runs.
    if (ObjectPtr found = Find(node)) {
        return found;
    }
    switch (node.kind) {
    case Nrbf::NodeKind::String: {
        auto text = std::make_shared<String>(node.text);
        Remember(node, text);
        return text;
    }
    case Nrbf::NodeKind::Array:
        // Fail does not return, so control cannot fall through to the class case.
        Fail(node, "an array where the game expects an object");
    case Nrbf::NodeKind::Class:
        break;
    }
    const std::string& simple = SimpleName(*node.classInfo);
    const TypeRegistry::Factory* factory = TypeRegistry::FindSimple(simple);
    if (factory == nullptr) {
        Fail(node, fmt::format("the game has no class {}", node.classInfo->name));
    }
    // The node stays on the stack until the factory has returned or thrown.
    Depth depth(*this, node);
    return (*factory)(node, *this);
}

// Null is accepted and any other non-string value, a boxed primitive included, fails. The error
// takes its offset from the owner, because the value itself may have no node.
StringPtr GraphBinder::BindString(const Nrbf::Value& value, const Nrbf::Node& owner) {
    if (value.kind == Nrbf::Value::Kind::Null) {
        return nullptr;
    }
    if (value.kind != Nrbf::Value::Kind::Object || value.object->kind != Nrbf::NodeKind::String) {
        Fail(owner,
             fmt::format("expected a string in {}", owner.classInfo ? owner.classInfo->name : "an array"));
    }
    // Going through BindObject keeps shared strings shared. The kind check above is what allows
    // the static cast.
    return std::static_pointer_cast<const String>(BindObject(value));
}

} // namespace Platform::Net
