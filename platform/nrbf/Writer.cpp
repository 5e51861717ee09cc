/*
 * Serialises a graph into one MS-NRBF stream, following the formatter's id numbering and record
 * order. Writing is breadth first: the root is queued, and each queued object or array becomes a
 * top-level record whose slots refer to objects queued in turn. A string is written in place where
 * it first occurs, and so is a value type unless its slot is declared Object. A library record
 * must come before the record that uses its id. One counter numbers objects, value types and
 * libraries, so the order of lookups shapes the bytes too.
 */
#include "platform/nrbf/Writer.h"

#include "platform/engine/Exceptions.h"

#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace Platform::Nrbf {

namespace {

// Serves a single run, since numbering starts with the instance. The maps and the queue keep
// pointers and string views into the graph, which must stay alive and unchanged until Run returns.
class StreamWriter {
public:
    StreamWriter(const Graph& graph, std::vector<std::byte>& out) : _graph(graph), _out(out) {
        _ids.reserve(graph.NodeCount() * 2);
    }

    void Run() {
        if (_graph.root == nullptr) {
            throw InvalidOperationException("The graph has no root object.");
        }
        auto [rootId, isNew] = GetId(_graph.root);
        _queue.push_back(_graph.root);
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        while (!_queue.empty()) {
            const Node* node = _queue.front();
            _queue.pop_front();
            // The id was given out when the node was queued. Reading it with at() instead of GetId
            // leaves the counter alone, so later ids do not shift.
            WriteTop(*node, _ids.at(node));
        }
        Byte(RecordType::MessageEnd);
    }

private:
    // The formatter's id generator: every lookup advances the counter, whether or not the object is new,
    // except a lookup of the object looked up just before.
    std::pair<int32_t, bool> GetId(const Node* node) {
        if (node == _previous) {
            return {_previousId, false};
        }
        // The candidate is spent even when the node is already known. From 1, looking up A, B, A,
        // C gives 1, 2, 1, 4: the second A uses up 3.
        int32_t candidate = _nextId++;
        auto [entry, isNew] = _ids.try_emplace(node, candidate);
        _previous = node;
        _previousId = entry->second;
        return {entry->second, isNew};
    }
    // Draws on the shared counter: at 7 the value type gets -7 and the next new object 8.
    int32_t ValueTypeId() { return -(_nextId++); }

    void EnsureLibrary(const std::string& library) {
        // Comparing addresses is a shortcut for runs of objects that share one library string; an
        // equal string at another address goes through the map.
        if (library.empty() || &library == _lastLibrary) {
            return;
        }
        if (_libraries.contains(library)) {
            _lastLibrary = &library;
            return;
        }
        int32_t id = _nextId++;
        // The formatter looked up a new object (the library's name) here.
        _previous = nullptr;
        _libraries.emplace(library, id);
        FlushNulls();
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(library);
    }
    int32_t LibraryId(const std::string& library) const { return _libraries.at(library); }

    static const std::string& LibraryOf(const TypeSpec& typeSpec) {
        static const std::string none;
        return typeSpec.kind == BinaryType::Class ? typeSpec.library : none;
    }
    static const std::string& LibraryOf(const Node& node) {
        static const std::string none;
        switch (node.kind) {
        case NodeKind::Class:
            return node.classInfo->library;
        case NodeKind::Array:
            return LibraryOf(node.arrayType->element);
        default:
            return none;
        }
    }

    void WriteTop(const Node& node, int32_t id) {
        switch (node.kind) {
        case NodeKind::Class:
            EnsureLibrary(node.classInfo->library);
            WriteClass(node, id);
            break;
        case NodeKind::Array:
            EnsureLibrary(LibraryOf(node.arrayType->element));
            WriteArray(node, id);
            break;
        // Only a string that is the root gets here; WriteSlot does not queue strings.
        case NodeKind::String:
            Byte(RecordType::BinaryObjectString);
            Int32(id);
            String(node.text);
            break;
        }
    }

    // As the formatter decides: same member names and declared types.
    static bool Compatible(const ClassInfo& a, const ClassInfo& b) {
        return &a == &b || (a.memberNames == b.memberNames && a.Declared() == b.Declared());
    }

    void WriteClass(const Node& node, int32_t id) {
        const ClassInfo& info = *node.classInfo;
        if (node.values.size() != info.memberTypes.size()) {
            throw InvalidOperationException("An object of " + info.name + " has " +
                                            std::to_string(node.values.size()) + " values for " +
                                            std::to_string(info.memberTypes.size()) + " members.");
        }
        // The formatter looks at every member's class (the value's, or the declared one for null)
        // before it writes the record, and writes the libraries it meets.
        for (size_t i = 0; i < info.memberTypes.size(); ++i) {
            const TypeSpec& typeSpec = info.memberTypes[i];
            if (typeSpec.kind == BinaryType::Primitive || typeSpec.kind == BinaryType::String) {
                continue;
            }
            const Value& value = node.values[i];
            if (value.kind == Value::Kind::Object) {
                EnsureLibrary(LibraryOf(*value.object));
            } else if (value.kind == Value::Kind::Null) {
                EnsureLibrary(LibraryOf(info.Declared()[i]));
            }
        }
        // Most objects share their class's description: look it up by address before by name.
        auto cached = _metadataByInfo.find(&info);
        auto known = cached != _metadataByInfo.end() ? cached->second : _metadata.find(info.name);
        bool reuse = known != _metadata.end() && Compatible(*known->second.info, info);
        if (cached == _metadataByInfo.end() && known != _metadata.end()) {
            _metadataByInfo.emplace(&info, known);
        }
        // TypeInfo looks library ids up with at(), which throws for a library not yet written, and
        // a library record cannot be placed inside a half-written class record.
        if (!reuse) {
            // Only a member declared with another library than its value's has one still to write.
            for (const auto& typeSpec : info.memberTypes) {
                EnsureLibrary(LibraryOf(typeSpec));
            }
        }
        FlushNulls();
        if (reuse) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second.id);
        } else {
            bool system = info.library.empty();
            Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(info.name);
            Int32(static_cast<int32_t>(info.memberNames.size()));
            for (const auto& name : info.memberNames) {
                String(name);
            }
            for (const auto& typeSpec : info.memberTypes) {
                Byte(static_cast<uint8_t>(typeSpec.kind));
            }
            // Type details follow only after the kinds of all members. For members typed Int32,
            // String and Class the kinds are 0, 1, 4; then come 8 for Int32, nothing for String,
            // and the class name and library id.
            for (const auto& typeSpec : info.memberTypes) {
                TypeInfo(typeSpec);
            }
            if (!system) {
                Int32(LibraryId(info.library));
            }
            // The first description under a name stays registered. Later objects with that name
            // but other members are written in full each time.
            if (known == _metadata.end()) {
                auto added = _metadata.emplace(info.name, Metadata{&info, id}).first;
                _metadataByInfo.emplace(&info, added);
            }
        }
        for (size_t i = 0; i < info.memberTypes.size(); ++i) {
            WriteSlot(info.memberTypes[i], node.values[i], false);
        }
    }

    void TypeInfo(const TypeSpec& typeSpec) {
        switch (typeSpec.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<uint8_t>(typeSpec.primitive));
            break;
        case BinaryType::SystemClass:
            String(typeSpec.className);
            break;
        case BinaryType::Class:
            String(typeSpec.className);
            Int32(LibraryId(typeSpec.library));
            break;
        default:
            break;
        }
    }

    // One member (or array element) that is not a raw primitive.
    void WriteSlot(const TypeSpec& typeSpec, const Value& value, bool inArray) {
        if (typeSpec.kind == BinaryType::Primitive) {
            // The value is written without a type byte, so a mismatch with the declared primitive
            // would shift everything read after it.
            if (value.kind != Value::Kind::Primitive || value.primitive != typeSpec.primitive) {
                throw InvalidOperationException("A primitive slot holds a value of another kind.");
            }
            Primitive(value.primitive, value.bits);
            return;
        }
        if (value.kind == Value::Kind::Null) {
            // Array nulls are only counted, so that a run becomes one record; a null member is
            // written at once.
            if (inArray) {
                ++_pendingNulls;
            } else {
                Byte(RecordType::ObjectNull);
            }
            return;
        }
        // Nulls counted so far stand before this value and must precede any record it produces, or
        // the elements would change places.
        FlushNulls();
        if (value.kind == Value::Kind::Primitive) {
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<uint8_t>(value.primitive));
            Primitive(value.primitive, value.bits);
            return;
        }
        const Node* node = value.object;
        if (node->kind == NodeKind::String) {
            auto [id, isNew] = GetId(node);
            // The first occurrence carries the text, later ones its id. Identity is the node's
            // address: two nodes with equal text are both written in full.
            if (isNew) {
                Byte(RecordType::BinaryObjectString);
                Int32(id);
                String(node->text);
            } else {
                Reference(id);
            }
            return;
        }
        // An inline value type is not entered in _ids, so a node held by two such slots is written
        // twice. In a slot declared Object it is queued and referenced like other objects.
        if (node->kind == NodeKind::Class && node->valueType && typeSpec.kind != BinaryType::Object) {
            int32_t id = ValueTypeId();
            // For a member, the enclosing WriteClass has already seen to the library; an array
            // element has had no such pass, and WriteClass needs the library's id. The value's
            // number is taken first: at 9 it gets -9, and a new library 10.
            if (inArray) {
                EnsureLibrary(node->classInfo->library);
            }
            WriteClass(*node, id);
            return;
        }
        auto [id, isNew] = GetId(node);
        // Queueing on first sight only writes a shared object once and ends cycles. The reference
        // may precede the object's own record.
        if (isNew) {
            _queue.push_back(node);
        }
        Reference(id);
    }

    void WriteArray(const Node& node, int32_t id) {
        const ArrayType& type = *node.arrayType;
        const TypeSpec& element = type.element;
        FlushNulls();
        int32_t length = static_cast<int32_t>(node.values.size());
        if (type.shape == BinaryArrayType::Single && element.kind == BinaryType::Primitive) {
            Byte(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(length);
            Byte(static_cast<uint8_t>(element.primitive));
        } else if (type.shape == BinaryArrayType::Single && element.kind == BinaryType::Object) {
            Byte(RecordType::ArraySingleObject);
            Int32(id);
            Int32(length);
        } else if (type.shape == BinaryArrayType::Single && element.kind == BinaryType::String) {
            Byte(RecordType::ArraySingleString);
            Int32(id);
            Int32(length);
        } else {
            Byte(RecordType::BinaryArray);
            Int32(id);
            Byte(static_cast<uint8_t>(type.shape));
            Int32(type.rank);
            // A one-dimensional array may leave lengths empty and take its size from its values; a
            // higher rank needs every dimension. A 2 by 3 array writes rank 2, then 2 and 3.
            if (node.lengths.empty() && type.rank == 1) {
                Int32(length);
            } else {
                if (node.lengths.size() != static_cast<size_t>(type.rank)) {
                    throw InvalidOperationException("An array's lengths do not match its rank.");
                }
                for (int32_t dimension : node.lengths) {
                    Int32(dimension);
                }
            }
            for (int32_t bound : node.lowerBounds) {
                Int32(bound);
            }
            Byte(static_cast<uint8_t>(element.kind));
            TypeInfo(element);
        }
        // Elements go out raw, without the kind check of WriteSlot, so the graph has to supply
        // bits that fit the element type.
        if (element.kind == BinaryType::Primitive) {
            for (const Value& value : node.values) {
                Primitive(element.primitive, value.bits);
            }
            return;
        }
        for (const Value& value : node.values) {
            WriteSlot(element, value, true);
        }
        // Trailing nulls have no later element to flush them. An array ending in two nulls leaves
        // a count of 2, which would be lost if this were the last record.
        FlushNulls();
    }

    void FlushNulls() {
        if (_pendingNulls == 0) {
            return;
        }
        int32_t count = _pendingNulls;
        _pendingNulls = 0;
        // Picks the shortest form that holds the count: 1 takes one byte, 2 to 255 take two, more
        // take five, so 300 becomes 0E 2C 01 00 00.
        if (count == 1) {
            Byte(RecordType::ObjectNull);
        } else if (count < 256) {
            Byte(RecordType::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else {
            Byte(RecordType::ObjectNullMultiple);
            Int32(count);
        }
    }

    void Reference(int32_t id) {
        Byte(RecordType::MemberReference);
        Int32(id);
    }

    void Primitive(PrimitiveType type, uint64_t bits) {
        switch (type) {
        case PrimitiveType::Char:
            Utf8(static_cast<uint32_t>(bits));
            break;
        case PrimitiveType::Decimal:
            String(_graph.DecimalText(bits));
            break;
        case PrimitiveType::Boolean:
            Byte(static_cast<uint8_t>(bits != 0 ? 1 : 0));
            break;
        default: {
            // Writes the low bytes of bits, lowest first, and drops the rest: an Int16 of -2 goes
            // out as FE FF. None, Null and String have size 0 and throw.
            size_t size = PrimitiveSize(type);
            if (size == 0) {
                throw InvalidOperationException("A primitive slot of a type that has no value.");
            }
            for (size_t i = 0; i < size; ++i) {
                Byte(static_cast<uint8_t>(bits >> (8 * i)));
            }
        }
        }
    }

    // Encodes one 16-bit unit by itself, so each half of a surrogate pair becomes three bytes.
    // 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
    void Utf8(uint32_t unit) {
        if (unit < 0x80) {
            Byte(static_cast<uint8_t>(unit));
        } else if (unit < 0x800) {
            Byte(static_cast<uint8_t>(0xC0 | (unit >> 6)));
            Byte(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        } else {
            Byte(static_cast<uint8_t>(0xE0 | ((unit >> 12) & 0x0F)));
            Byte(static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
            Byte(static_cast<uint8_t>(0x80 | (unit & 0x3F)));
        }
    }

    void Byte(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Byte(uint8_t byte) { _out.push_back(static_cast<std::byte>(byte)); }
    void Int32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        std::byte bytes[4] = {std::byte(bits), std::byte(bits >> 8), std::byte(bits >> 16),
                              std::byte(bits >> 24)};
        _out.insert(_out.end(), bytes, bytes + 4);
    }
    // The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the
    // high bit set while more follow. A length of 300 gives AC 02; an empty text gives a single 0.
    void String(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t byte = length & 0x7F;
            length >>= 7;
            Byte(static_cast<uint8_t>(byte | (length != 0 ? 0x80 : 0)));
        } while (length != 0);
        auto* data = reinterpret_cast<const std::byte*>(text.data());
        _out.insert(_out.end(), data, data + text.size());
    }

    // What reuse of a description needs: the class to compare with, and the id of the object whose
    // record carried it, which is negative for an inline value type.
    struct Metadata {
        const ClassInfo* info;
        int32_t id;
    };

    const Graph& _graph;
    std::vector<std::byte>& _out;
    int32_t _nextId = 1;
    const Node* _previous = nullptr;
    int32_t _previousId = 0;
    // Arrays are queued, not nested in one another, so one count is enough.
    int32_t _pendingNulls = 0;
    std::unordered_map<const Node*, int32_t> _ids;
    std::deque<const Node*> _queue;
    std::unordered_map<std::string_view, Metadata> _metadata;
    std::unordered_map<const ClassInfo*, std::unordered_map<std::string_view, Metadata>::iterator>
        _metadataByInfo;
    std::unordered_map<std::string_view, int32_t> _libraries;
    const std::string* _lastLibrary = nullptr;
};

} // namespace

std::vector<std::byte> Writer::Write(const Graph& graph) {
    std::vector<std::byte> out;
    Write(graph, out);
    return out;
}

// Appends to out and keeps what it holds. The reserve is an estimate, not a limit, and an
// exception leaves the bytes written so far in out.
void Writer::Write(const Graph& graph, std::vector<std::byte>& out) {
    out.reserve(out.size() + 256 + graph.NodeCount() * 48);
    StreamWriter(graph, out).Run();
}

} // namespace Platform::Nrbf
