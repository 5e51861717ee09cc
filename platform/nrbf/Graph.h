#pragma once

#include "platform/nrbf/RecordTypes.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Nrbf {

// How a class member or an array element is typed, as a class record states it.
struct TypeSpec {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive, PrimitiveArray
    std::string className;                         // SystemClass, Class
    std::string library;                           // Class: the library's full name

    static TypeSpec Of(BinaryType kind) { return TypeSpec{kind, PrimitiveType::None, {}, {}}; }
    static TypeSpec Primitive(PrimitiveType type) { return TypeSpec{BinaryType::Primitive, type, {}, {}}; }
    static TypeSpec PrimitiveArray(PrimitiveType type) {
        return TypeSpec{BinaryType::PrimitiveArray, type, {}, {}};
    }
    // A class slot: a system class when `library` is empty, else a class of that library.
    static TypeSpec Class(std::string name, std::string library) {
        auto kind = library.empty() ? BinaryType::SystemClass : BinaryType::Class;
        return TypeSpec{kind, PrimitiveType::None, std::move(name), std::move(library)};
    }

    bool operator==(const TypeSpec&) const = default;
};

// A class as its record describes it: name, library (empty for the runtime library, whose classes are
// written as system classes) and the members in record order.
// `declaredTypes` (empty: the same as `memberTypes`) are the types the class declares, where the record
// names another: a member declared `object` that holds a custom-serialized object (a dictionary) is
// recorded with the holder's class. Writers reuse a class's metadata for any later object whose declared
// types match.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<TypeSpec> memberTypes;
    std::vector<TypeSpec> declaredTypes = {};

    // Index of the member, or -1.
    int MemberIndex(std::string_view member) const;
    const std::vector<TypeSpec>& Declared() const {
        return declaredTypes.empty() ? memberTypes : declaredTypes;
    }
};

// The shape and element type of an array record.
struct ArrayType {
    BinaryArrayType shape = BinaryArrayType::Single;
    int32_t rank = 1;
    TypeSpec element;
};

struct Node;

// One slot: a class member or an array element.
//
// Primitive bits: integers and Boolean zero-extended from their little-endian bytes, Single and Double as
// their IEEE bits, Char as its UTF-16 code unit, TimeSpan as signed ticks, DateTime as the raw 64 bits
// (ticks and kind), Decimal as an index into the graph's decimal texts.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    uint64_t bits = 0;
    Node* object = nullptr;

    static Value Null() { return {}; }
    static Value Of(Node* node) { return node == nullptr ? Value{} : Value{Kind::Object, {}, 0, node}; }
    static Value Primitive(PrimitiveType type, uint64_t bits) {
        return Value{Kind::Primitive, type, bits, nullptr};
    }
    static Value Int32(int32_t value) {
        return Primitive(PrimitiveType::Int32, static_cast<uint32_t>(value));
    }
    static Value Boolean(bool value) { return Primitive(PrimitiveType::Boolean, value ? 1 : 0); }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};

enum class NodeKind : uint8_t { Class, String, Array };

// An object of the graph. Reference-type objects are shared by pointer, as the stream shares them by id;
// value-type objects (structs: enums, key/value pairs, big integers) belong to the one slot holding them.
struct Node {
    NodeKind kind = NodeKind::Class;
    bool valueType = false; // class: a struct, written inline wherever its slot is typed
    int32_t id = 0;         // read: the object id in the stream; built: 0
    uint32_t offset = 0;    // read: where its record starts, for error messages
    const ClassInfo* classInfo = nullptr;
    const ArrayType* arrayType = nullptr;
    std::vector<Value> values;        // class: members in record order; array: elements in row-major order
    std::string text;                 // string: UTF-8, as stored
    std::vector<int32_t> lengths;     // array: one per dimension; empty for one dimension of values.size()
    std::vector<int32_t> lowerBounds; // array: one per dimension when the shape has offsets, else empty
};

// An object graph as an MS-NRBF stream holds it. Owns its nodes and the metadata that read records carry;
// metadata of built graphs may also live elsewhere (static descriptions of C++ types). Move-only: moving
// keeps every node where it is.
class Graph {
public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Node* root = nullptr;
    // Read graphs: the bytes up to and including MessageEnd (later bytes are ignored).
    size_t streamLength = 0;

    Node& NewNode(NodeKind kind);
    Node& NewString(std::string text);
    const ClassInfo& Own(ClassInfo info);
    const ArrayType& Own(ArrayType type);
    uint64_t AddDecimal(std::string text);
    const std::string& DecimalText(uint64_t index) const { return _decimals.at(index); }

    size_t NodeCount() const { return _count; }
    // Calls `visit` with every node, in creation order.
    template <class F>
    void ForEachNode(F&& visit) const {
        for (size_t i = 0; i < _count; ++i) {
            visit(static_cast<const Node&>(_chunks[i / ChunkSize][i % ChunkSize]));
        }
    }

private:
    // Nodes live in small fixed chunks, so they never move; chunks stay below the allocator's
    // small-block size, which keeps building a graph cheap.
    static constexpr size_t ChunkSize = 4;
    std::vector<std::unique_ptr<Node[]>> _chunks;
    size_t _count = 0;
    std::deque<ClassInfo> _classes;
    std::deque<ArrayType> _arrayTypes;
    std::vector<std::string> _decimals;
};

} // namespace Platform::Nrbf
