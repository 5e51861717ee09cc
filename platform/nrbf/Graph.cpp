/*
 * Stores the nodes of an object graph together with the class and array descriptions they point
 * to. Storage only grows, and in containers that leave existing nodes and descriptions in place,
 * so plain pointers and references to them hold as long as the graph's storage does.
 */
#include "platform/nrbf/Graph.h"

namespace Platform::Nrbf {

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "System.Boolean";
    case PrimitiveType::Byte:
        return "System.Byte";
    case PrimitiveType::Char:
        return "System.Char";
    case PrimitiveType::Decimal:
        return "System.Decimal";
    case PrimitiveType::Double:
        return "System.Double";
    case PrimitiveType::Int16:
        return "System.Int16";
    case PrimitiveType::Int32:
        return "System.Int32";
    case PrimitiveType::Int64:
        return "System.Int64";
    case PrimitiveType::SByte:
        return "System.SByte";
    case PrimitiveType::Single:
        return "System.Single";
    case PrimitiveType::TimeSpan:
        return "System.TimeSpan";
    case PrimitiveType::DateTime:
        return "System.DateTime";
    case PrimitiveType::UInt16:
        return "System.UInt16";
    case PrimitiveType::UInt32:
        return "System.UInt32";
    case PrimitiveType::UInt64:
        return "System.UInt64";
    case PrimitiveType::String:
        return "System.String";
    default:
        return "?";
    }
}

int ClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Node& Graph::NewNode(NodeKind kind) {
    // All chunks are full exactly when the count equals their capacity. With chunks of 4, the
    // ninth node (count 8) adds a third chunk and lands in chunk 8 / 4 = 2 at place 8 % 4 = 0.
    if (_count == _chunks.size() * ChunkSize) {
        _chunks.push_back(std::make_unique<Node[]>(ChunkSize));
    }
    Node& node = _chunks[_count / ChunkSize][_count % ChunkSize];
    ++_count;
    node.kind = kind;
    return node;
}

Node& Graph::NewString(std::string text) {
    Node& node = NewNode(NodeKind::String);
    node.text = std::move(text);
    return node;
}

const ClassInfo& Graph::Own(ClassInfo info) {
    // A deque keeps references to its elements valid when it grows at the end, so nodes may hold
    // this address.
    return _classes.emplace_back(std::move(info));
}

const ArrayType& Graph::Own(ArrayType type) {
    return _arrayTypes.emplace_back(std::move(type));
}

uint64_t Graph::AddDecimal(std::string text) {
    _decimals.push_back(std::move(text));
    // The index goes into a Value's bits, and DecimalText takes it back.
    return _decimals.size() - 1;
}

} // namespace Platform::Nrbf
