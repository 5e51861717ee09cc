/*
 * Turns the bytes of an MS-NRBF stream into a Graph: one forward read, then two passes over the
 * result. Run reads the header and then top-level records up to MessageEnd; nested objects are
 * read by recursion between ReadSlot and ReadObjectRecord. A reference may name an object that
 * comes later, so it is kept as a fixup, and ResolveReferences fills in the pointer once all
 * objects are registered. CheckSlots follows those pointers and must run after that. Element and
 * member counts are weighed against the bytes left before storage is sized by them, and a failed
 * check throws SaveFileError with a stream offset.
 */
#include "platform/nrbf/Reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fmt/format.h>
#include <unordered_map>

namespace Platform::Nrbf {

namespace {

// The most dimensions a .NET array can have. It also limits the vector of lengths that
// ReadBinaryArray allocates before it has read any of them.
constexpr int32_t MaxRank = 32;

class StreamReader {
public:
    // The null budget covers array elements that cost almost no bytes: a run of nulls takes 2 or 5
    // bytes however many slots it fills. A stream of 1,000 bytes may hold 2 * 1000 + 4096 = 6,096
    // elements in such runs.
    StreamReader(std::span<const std::byte> bytes, const ReaderLimits& limits)
        : _data(reinterpret_cast<const uint8_t*>(bytes.data())), _size(bytes.size()), _limits(limits),
          _nullBudget(2 * bytes.size() + 4096) {}

    // Good for one call per instance, since the graph is moved out at the end.
    Graph Run() {
        ReadHeader();
        for (;;) {
            if (ReadTopRecord()) {
                break;
            }
        }
        _graph.streamLength = _pos;
        ResolveReferences();
        CheckSlots();
        // The header gives the root's id before any object has been read, so the lookup has to
        // wait until here.
        auto root = _objects.find(_rootId);
        if (root == _objects.end()) {
            Fail(_headerOffset,
                 fmt::format("the header names root object {}, which the stream never defines", _rootId));
        }
        _graph.root = root->second;
        return std::move(_graph);
    }

private:
    // A slot that waits for the object its reference names. The owner pointer stays good because
    // the graph does not move its nodes; the offset is that of the reference record, for the error
    // message.
    struct Fixup {
        Node* owner;
        uint32_t index;
        int32_t id;
        uint32_t offset;
    };

    [[noreturn]] static void Fail(size_t offset, const std::string& reason) {
        throw SaveFileError(offset, reason);
    }
    [[noreturn]] void FailHere(const std::string& reason) const { Fail(_pos, reason); }

    size_t Left() const { return _size - _pos; }
    // Compares with the bytes left instead of adding to `_pos`, so a huge count cannot wrap
    // around. Every read checks the length before it moves `_pos`, which keeps Left() from going
    // below zero.
    void Need(size_t count) const {
        if (count > Left()) {
            FailHere(fmt::format("the stream ends {} bytes early", count - Left()));
        }
    }
    uint8_t U8() {
        Need(1);
        return _data[_pos++];
    }
    // Puts little-endian bytes together and leaves the upper bits zero: 2C 01 00 00 gives 0x12C,
    // which is 300. `size` must not exceed 8, as a shift by 64 bits is undefined.
    uint64_t Raw(size_t size) {
        Need(size);
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            value |= uint64_t(_data[_pos + i]) << (8 * i);
        }
        _pos += size;
        return value;
    }
    // Reads the four bytes as a two's complement number: FF FF FF FF gives -1.
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }

    // A count that must not be negative, nor larger than what the bytes left can describe at `bytesEach`
    // bytes per item.
    int32_t Count(const char* what, size_t bytesEach) {
        size_t at = _pos;
        int32_t count = I32();
        if (count < 0) {
            Fail(at, fmt::format("negative {} ({})", what, count));
        }
        // The product is taken in 64 bits so it cannot overflow. With 80 bytes left, 50 members at
        // 2 bytes each need 100 and are refused, at the offset of the count itself.
        if (bytesEach > 0 && static_cast<uint64_t>(count) * bytesEach > Left()) {
            Fail(at, fmt::format("{} {} is more than the {} bytes left can hold", what, count, Left()));
        }
        return count;
    }

    // The length comes in groups of 7 bits, lowest first, and a set top bit says that another byte
    // follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300 bytes.
    std::string LengthPrefixedString() {
        size_t at = _pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t byte = U8();
            // The fifth byte may add bits 28 to 30 only. The mask refuses bit 31 and also the
            // continuation bit, so the loop ends here at the latest.
            if (shift == 28 && (byte & 0xF8) != 0) {
                Fail(at, "a string length longer than 2^31 bytes");
            }
            length |= uint32_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        if (length > Left()) {
            Fail(at, fmt::format("a string of {} bytes with only {} bytes left", length, Left()));
        }
        std::string text(reinterpret_cast<const char*>(_data + _pos), length);
        _pos += length;
        return text;
    }

    // Exactly `maxRecords` records are allowed. The header, library records and the records in
    // slots all count; primitive members and elements stored without a record of their own do not.
    void CountRecord() {
        if (++_records > _limits.maxRecords) {
            FailHere(fmt::format("more than {} records", _limits.maxRecords));
        }
    }

    // All kinds of objects share one id table, so a string and an array cannot have the same id.
    // Id 0 is refused, in keeping with Node, where 0 marks a built object.
    void Register(Node& node, int32_t id, size_t at) {
        if (id == 0) {
            Fail(at, "an object with id 0");
        }
        if (!_objects.emplace(id, &node).second) {
            Fail(at, fmt::format("object id {} is defined twice", id));
        }
        node.id = id;
        node.offset = static_cast<uint32_t>(at);
    }

    void ReadHeader() {
        _headerOffset = _pos;
        if (_size == 0) {
            FailHere("the file is empty");
        }
        uint8_t type = U8();
        if (type != uint8_t(RecordType::SerializedStreamHeader)) {
            Fail(0, fmt::format("not an MS-NRBF stream (first record type {}, expected the header)", type));
        }
        _rootId = I32();
        I32(); // header id: only method calls use it
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail(_headerOffset, fmt::format("format version {}.{}, expected 1.0", major, minor));
        }
        CountRecord();
    }

    void ReadLibrary(size_t at) {
        int32_t id = I32();
        std::string name = LengthPrefixedString();
        if (!_libraries.emplace(id, std::move(name)).second) {
            Fail(at, fmt::format("library id {} is defined twice", id));
        }
    }

    // A library must be defined before a class names it, since the name is looked up at once; only
    // object references may point forward.
    const std::string& LibraryName(int32_t id, size_t at) const {
        auto found = _libraries.find(id);
        if (found == _libraries.end()) {
            Fail(at, fmt::format("library {} is used before it is defined", id));
        }
        return found->second;
    }

    // `forArray` changes the wording of the error, not the set of codes accepted.
    PrimitiveType ReadPrimitiveCode(bool forArray) {
        size_t at = _pos;
        auto code = static_cast<PrimitiveType>(U8());
        if (!IsValuePrimitive(code)) {
            Fail(at, fmt::format("primitive type code {} is not a value type{}", int(code),
                                 forArray ? " for an array" : ""));
        }
        return code;
    }

    // Type information of one slot: the binary type was read already, the additional information follows.
    TypeSpec ReadTypeInfo(BinaryType kind) {
        TypeSpec typeSpec;
        typeSpec.kind = kind;
        switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            typeSpec.primitive = ReadPrimitiveCode(kind == BinaryType::PrimitiveArray);
            break;
        case BinaryType::SystemClass:
            typeSpec.className = LengthPrefixedString();
            break;
        case BinaryType::Class: {
            typeSpec.className = LengthPrefixedString();
            size_t at = _pos;
            typeSpec.library = LibraryName(I32(), at);
            break;
        }
        // The remaining kinds have no additional information. Reading even one byte for them would
        // shift everything that follows.
        default:
            break;
        }
        return typeSpec;
    }

    BinaryType ReadBinaryType() {
        size_t at = _pos;
        uint8_t code = U8();
        if (code > uint8_t(BinaryType::PrimitiveArray)) {
            Fail(at, fmt::format("unknown member type code {}", code));
        }
        // The check above makes the cast fit and bounds the kind that SimpleArrayType uses as an
        // index.
        return static_cast<BinaryType>(code);
    }

    uint64_t ReadPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
            // Any byte other than 0 becomes 1, so two true values have equal bits.
            return U8() != 0 ? 1 : 0;
        case PrimitiveType::Char:
            return ReadChar();
        case PrimitiveType::Decimal:
            // The text goes to the graph and the slot's bits hold its index: 0 for the first
            // decimal of the stream, 1 for the next.
            return _graph.AddDecimal(LengthPrefixedString());
        default:
            return Raw(PrimitiveSize(type));
        }
    }

    // One UTF-8 encoded UTF-16 code unit (what a .NET writer puts for a char).
    uint64_t ReadChar() {
        // E2 82 AC is read as 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
        // 0x20AC. Half of a surrogate pair passes as it is, because a .NET char may hold one.
        size_t at = _pos;
        uint8_t first = U8();
        if (first < 0x80) {
            return first;
        }
        // Two-byte and three-byte forms reach every 16-bit unit. A four-byte lead stands for a
        // code point that needs two units, and a continuation byte cannot come first, so both are
        // refused.
        int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : -1;
        if (extra < 0) {
            Fail(at, "a char that is not one UTF-8 encoded UTF-16 unit");
        }
        uint32_t unit = first & (extra == 1 ? 0x1F : 0x0F);
        for (int i = 0; i < extra; ++i) {
            uint8_t next = U8();
            if ((next & 0xC0) != 0x80) {
                Fail(at, "a char with a broken UTF-8 sequence");
            }
            unit = (unit << 6) | (next & 0x3F);
        }
        return unit;
    }

    // The budget is spent over the whole stream, not per array: if it starts at 6,096, a run of
    // 4,000 leaves 2,096 for all later runs.
    void TakeNulls(int64_t count, size_t at) {
        if (count > _nullBudget) {
            Fail(at, "more runs of nulls than a stream of this size can hold");
        }
        _nullBudget -= count;
    }

    // Reads the record of one non-primitive slot into owner.values[index]. In an array, a run of nulls
    // fills `nullRun` with its length (the caller places the nulls); elsewhere runs are errors.
    void ReadSlot(Node& owner, size_t index, bool inArray, int64_t& nullRun, size_t depth) {
        // Goes round again only after a library record, which may stand before the record that
        // fills the slot.
        for (;;) {
            size_t at = _pos;
            CountRecord();
            auto type = static_cast<RecordType>(U8());
            switch (type) {
            case RecordType::BinaryLibrary:
                ReadLibrary(at);
                continue;
            case RecordType::ObjectNull:
                owner.values[index] = Value::Null();
                return;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!inArray) {
                    Fail(at, "a run of nulls outside an array");
                }
                int64_t count = type == RecordType::ObjectNullMultiple256 ? U8() : I32();
                // ReadElements takes a run length of 0 to mean that one slot was filled, so an
                // empty run must not get through.
                if (count < 1) {
                    Fail(at, fmt::format("a run of {} nulls", count));
                }
                nullRun = count;
                return;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitive = ReadPrimitiveCode(false);
                owner.values[index] = Value::Primitive(primitive, ReadPrimitive(primitive));
                return;
            }
            case RecordType::MemberReference: {
                int32_t id = I32();
                // Marked as an object whose pointer is still missing. Value::Of(nullptr) would
                // make it a null value instead. ResolveReferences sets the pointer or fails.
                owner.values[index] = Value{Value::Kind::Object, {}, 0, nullptr};
                _fixups.push_back(Fixup{&owner, static_cast<uint32_t>(index), id, static_cast<uint32_t>(at)});
                return;
            }
            case RecordType::BinaryObjectString:
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                // Each nested object costs several stack frames, so the limit on depth also limits
                // how far the recursion can use up the stack. Top-level records start at depth 0.
                if (depth + 1 > _limits.maxDepth) {
                    Fail(at, fmt::format("records nested deeper than {} levels", _limits.maxDepth));
                }
                // `owner` stays valid while the nested read adds nodes: they do not move, and its
                // `values` already has its final size.
                owner.values[index] = Value::Of(&ReadObjectRecord(type, at, depth + 1));
                return;
            }
            default:
                Fail(at, fmt::format("record type {} cannot stand for a member value", int(type)));
            }
        }
    }

    // The type byte has been consumed; `at` is its offset, which the node keeps for error
    // messages. The node is registered under its id on every path that returns.
    Node& ReadObjectRecord(RecordType type, size_t at, size_t depth) {
        switch (type) {
        case RecordType::BinaryObjectString: {
            int32_t id = I32();
            Node& node = _graph.NewString(LengthPrefixedString());
            Register(node, id, at);
            return node;
        }
        case RecordType::ClassWithId: {
            int32_t id = I32();
            size_t metaAt = _pos;
            int32_t metadataId = I32();
            // The record has no description of its own; it names the object whose record brought
            // one. That must have come earlier, because the member types are needed to read the
            // bytes that follow.
            auto found = _metadata.find(metadataId);
            if (found == _metadata.end()) {
                Fail(metaAt,
                     fmt::format("class metadata of object {} is used before it is defined", metadataId));
            }
            return ReadClassValues(*found->second, id, at, depth);
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClassWithTypes(type == RecordType::ClassWithMembersAndTypes, at, depth);
        case RecordType::BinaryArray:
            return ReadBinaryArray(at, depth);
        case RecordType::ArraySinglePrimitive: {
            int32_t id = I32();
            int32_t length = I32();
            PrimitiveType primitive = ReadPrimitiveCode(true);
            if (length < 0) {
                Fail(at, fmt::format("an array of negative length {}", length));
            }
            // Charges at least one byte per value, also where PrimitiveSize gives 0. A thousand
            // Int32 values need 4,000 bytes left, or the array is refused before its slots are
            // allocated.
            size_t each = std::max<size_t>(PrimitiveSize(primitive), 1);
            if (uint64_t(length) * each > Left()) {
                Fail(at, fmt::format("an array of {} values with only {} bytes left", length, Left()));
            }
            const ArrayType& arrayType = SimpleArrayType(TypeSpec::Primitive(primitive));
            Node& node = NewArray(arrayType, id, at, length);
            ReadPrimitiveElements(node, primitive);
            return node;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            int32_t id = I32();
            int32_t length = I32();
            if (length < 0) {
                Fail(at, fmt::format("an array of negative length {}", length));
            }
            CheckElementCount(length, at);
            auto kind = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
            Node& node = NewArray(SimpleArrayType(TypeSpec::Of(kind)), id, at, length);
            ReadElements(node, depth);
            return node;
        }
        default:
            Fail(at, fmt::format("record type {} is not an object", int(type)));
        }
    }

    // Elements that are not primitives take at least one byte each, unless they come in runs of nulls.
    void CheckElementCount(int64_t count, size_t at) const {
        // With 100 bytes left and 5,000 nulls in the budget, 5,100 elements pass and 5,101 fail.
        // This only compares with the budget; TakeNulls spends it when a run is read.
        if (count > static_cast<int64_t>(Left()) + _nullBudget) {
            Fail(at, fmt::format("an array of {} elements with only {} bytes left", count, Left()));
        }
    }

    // The records of single-dimension arrays carry no class names: one shared description per element
    // kind keeps a stream of many small arrays cheap.
    const ArrayType& SimpleArrayType(const TypeSpec& element) {
        // Each element kind has a row of 32 places, one per primitive code: kind 1 with primitive
        // 3 is at 1 * 32 + 3 = 35. Class and library names are not part of the key, so pass only
        // element types that have none.
        const ArrayType*& cached = _simpleArrays[size_t(element.kind) * 32 + size_t(element.primitive) % 32];
        if (cached == nullptr) {
            cached = &_graph.Own(ArrayType{BinaryArrayType::Single, 1, element});
        }
        return *cached;
    }

    // Callers check `count` first, since the slots are allocated here. They start out as nulls,
    // and ReadElements relies on that when it skips a run.
    Node& NewArray(const ArrayType& arrayType, int32_t id, size_t at, int64_t count) {
        Node& node = _graph.NewNode(NodeKind::Array);
        Register(node, id, at);
        node.arrayType = &arrayType;
        node.values.resize(static_cast<size_t>(count));
        return node;
    }

    // Primitive elements follow each other as bare values with no record in front, so they neither
    // count as records nor go through ReadSlot.
    void ReadPrimitiveElements(Node& node, PrimitiveType primitive) {
        for (auto& value : node.values) {
            value = Value::Primitive(primitive, ReadPrimitive(primitive));
        }
    }

    void ReadElements(Node& node, size_t depth) {
        size_t count = node.values.size();
        // Moves on by one slot or by a whole run. In an array of 5 holding a string, a run of 3
        // nulls and a string, `i` goes 0, 1, 4, 5.
        for (size_t i = 0; i < count;) {
            size_t at = _pos;
            int64_t nullRun = 0;
            ReadSlot(node, i, true, nullRun, depth);
            if (nullRun == 0) {
                ++i;
                continue;
            }
            // Without this check a run could carry `i` past the end and hide a damaged stream.
            if (static_cast<uint64_t>(nullRun) > count - i) {
                Fail(at, fmt::format("a run of {} nulls with only {} elements left in the array", nullRun,
                                     count - i));
            }
            TakeNulls(nullRun, at);
            i += static_cast<size_t>(nullRun); // the slots are null already
        }
    }

    Node& ReadBinaryArray(size_t at, size_t depth) {
        int32_t id = I32();
        size_t shapeAt = _pos;
        uint8_t shapeCode = U8();
        if (shapeCode > uint8_t(BinaryArrayType::RectangularOffset)) {
            Fail(shapeAt, fmt::format("unknown array shape {}", shapeCode));
        }
        auto shape = static_cast<BinaryArrayType>(shapeCode);
        size_t rankAt = _pos;
        int32_t rank = I32();
        if (rank < 1 || rank > MaxRank) {
            Fail(rankAt, fmt::format("an array of rank {}", rank));
        }
        bool single = shape == BinaryArrayType::Single || shape == BinaryArrayType::SingleOffset ||
                      shape == BinaryArrayType::Jagged || shape == BinaryArrayType::JaggedOffset;
        if (single && rank != 1) {
            Fail(rankAt, fmt::format("a single-dimension array of rank {}", rank));
        }
        std::vector<int32_t> lengths(static_cast<size_t>(rank));
        int64_t total = 1;
        for (auto& length : lengths) {
            size_t lengthAt = _pos;
            length = I32();
            if (length < 0) {
                Fail(lengthAt, fmt::format("an array dimension of negative length {}", length));
            }
            // Checked after every factor: the total is at most 2^31 - 1 before each step and so is
            // the length, so the product fits in 64 bits. A 3 by 4 array gives 12 elements; a
            // dimension of 0 gives none.
            total *= length;
            if (total > int64_t(INT32_MAX)) {
                Fail(lengthAt, "an array of more than 2^31 elements");
            }
        }
        std::vector<int32_t> lowerBounds;
        if (shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
            shape == BinaryArrayType::RectangularOffset) {
            lowerBounds.resize(static_cast<size_t>(rank));
            for (auto& bound : lowerBounds) {
                bound = I32();
            }
        }
        TypeSpec element = ReadTypeInfo(ReadBinaryType());
        // The element type comes after the dimensions in the record, so the total can be weighed
        // against the bytes left only now, still before NewArray allocates.
        if (element.kind == BinaryType::Primitive) {
            size_t each = std::max<size_t>(PrimitiveSize(element.primitive), 1);
            if (uint64_t(total) * each > Left()) {
                Fail(at, fmt::format("an array of {} values with only {} bytes left", total, Left()));
            }
        } else {
            CheckElementCount(total, at);
        }
        // Each such array gets its own description, since shape, rank and class names can differ;
        // the cache of SimpleArrayType has no room for those.
        const ArrayType& arrayType = _graph.Own(ArrayType{shape, rank, element});
        Node& node = NewArray(arrayType, id, at, total);
        if (rank > 1) {
            node.lengths = std::move(lengths);
        }
        node.lowerBounds = std::move(lowerBounds);
        if (element.kind == BinaryType::Primitive) {
            ReadPrimitiveElements(node, element.primitive);
        } else {
            ReadElements(node, depth);
        }
        return node;
    }

    Node& ReadClassWithTypes(bool withLibrary, size_t at, size_t depth) {
        int32_t id = I32();
        ClassInfo info;
        info.name = LengthPrefixedString();
        // Each member needs a name (one byte at least) and a type code.
        int32_t count = Count("member count", 2);
        info.memberNames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            info.memberNames.push_back(LengthPrefixedString());
        }
        // The record gives the type codes of all members first and then the additional information
        // of all of them, so the codes must be collected before ReadTypeInfo can run.
        std::vector<BinaryType> kinds(static_cast<size_t>(count));
        for (auto& kind : kinds) {
            kind = ReadBinaryType();
        }
        info.memberTypes.reserve(kinds.size());
        for (auto kind : kinds) {
            info.memberTypes.push_back(ReadTypeInfo(kind));
        }
        if (withLibrary) {
            size_t libraryAt = _pos;
            info.library = LibraryName(I32(), libraryAt);
            // An empty library marks a class of the runtime library in ClassInfo, so a class with
            // a library must not end up with an empty name.
            if (info.library.empty()) {
                Fail(libraryAt, "a class whose library has no name");
            }
        }
        const ClassInfo& owned = _graph.Own(std::move(info));
        // Stored before the values are read, because an object nested in them may already reuse
        // this description: a list node whose next node has the same class, for example.
        if (!_metadata.emplace(id, &owned).second) {
            Fail(at, fmt::format("object id {} is defined twice", id));
        }
        return ReadClassValues(owned, id, at, depth);
    }

    Node& ReadClassValues(const ClassInfo& info, int32_t id, size_t at, size_t depth) {
        Node& node = _graph.NewNode(NodeKind::Class);
        Register(node, id, at);
        node.classInfo = &info;
        // Structs are the objects written inline with negative ids.
        node.valueType = id < 0;
        size_t count = info.memberTypes.size();
        // One slot per member type, in the same order. CheckSlots depends on this when it pairs
        // values with types by index.
        node.values.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const TypeSpec& typeSpec = info.memberTypes[i];
            // Primitive members are bare bytes in the stream; any other member has a record of its
            // own, even if it is null.
            if (typeSpec.kind == BinaryType::Primitive) {
                node.values[i] = Value::Primitive(typeSpec.primitive, ReadPrimitive(typeSpec.primitive));
            } else {
                // Stays 0: outside an array ReadSlot refuses runs of nulls.
                int64_t unused = 0;
                ReadSlot(node, i, false, unused, depth);
            }
        }
        return node;
    }

    // True at MessageEnd.
    bool ReadTopRecord() {
        size_t at = _pos;
        CountRecord();
        auto type = static_cast<RecordType>(U8());
        switch (type) {
        case RecordType::MessageEnd:
            return true;
        case RecordType::BinaryLibrary:
            ReadLibrary(at);
            return false;
        case RecordType::BinaryObjectString:
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            // The returned node is not needed here. It is registered under its id, and references
            // or the header's root id find it there.
            ReadObjectRecord(type, at, 0);
            return false;
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
            // Such records give member names but no types, so the stream alone does not tell how
            // many bytes each member takes.
            Fail(at, "class records without member types are not supported");
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            Fail(at, "remoting method records are not supported");
        case RecordType::SerializedStreamHeader:
            Fail(at, "a second stream header");
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            Fail(at, fmt::format("record type {} outside any object", int(type)));
        default:
            Fail(at, fmt::format("unknown record type {}", int(type)));
        }
    }

    // Needs the complete object table, so it runs after MessageEnd. Slots that name the same id
    // get the same node, which keeps shared objects shared and allows cycles.
    void ResolveReferences() {
        for (const Fixup& fixup : _fixups) {
            auto found = _objects.find(fixup.id);
            if (found == _objects.end()) {
                Fail(fixup.offset,
                     fmt::format("reference to object {}, which the stream never defines", fixup.id));
            }
            fixup.owner->values[fixup.index].object = found->second;
        }
    }

    // The kind of each value must fit the type its slot declares.
    static void CheckSlot(const TypeSpec& typeSpec, const Value& value, const Node& owner) {
        // Null fits any slot that can hold it, and a primitive slot was read with its declared
        // type, so neither can mismatch.
        if (value.kind == Value::Kind::Null || typeSpec.kind == BinaryType::Primitive) {
            return;
        }
        auto fail = [&](const char* what) {
            Fail(owner.offset, fmt::format("{} in a slot typed {}", what, SlotName(typeSpec)));
        };
        if (value.kind == Value::Kind::Primitive) {
            // Object and class slots do accept a primitive, as a boxed value: an Int32 in a slot
            // typed `object` passes, while one in a string slot fails.
            if (typeSpec.kind == BinaryType::String || typeSpec.kind == BinaryType::ObjectArray ||
                typeSpec.kind == BinaryType::StringArray || typeSpec.kind == BinaryType::PrimitiveArray) {
                fail("a primitive value");
            }
            return;
        }
        // Set for every object value by now, either when it was read in place or by
        // ResolveReferences.
        const Node& target = *value.object;
        switch (typeSpec.kind) {
        case BinaryType::String:
            if (target.kind != NodeKind::String) {
                fail("an object that is not a string");
            }
            break;
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray: {
            if (target.kind != NodeKind::Array || target.arrayType->shape != BinaryArrayType::Single) {
                fail("an object that is not a single-dimension array");
            }
            const TypeSpec& element = target.arrayType->element;
            // The element type must match exactly. A slot for an Int32 array refuses an Int64
            // array, and an `object[]` slot refuses a string array, although .NET itself could
            // convert the latter.
            bool fits =
                typeSpec.kind == BinaryType::ObjectArray ? element.kind == BinaryType::Object
                : typeSpec.kind == BinaryType::StringArray
                    ? element.kind == BinaryType::String
                    : element.kind == BinaryType::Primitive && element.primitive == typeSpec.primitive;
            if (!fits) {
                fail("an array of another element type");
            }
            break;
        }
        default:
            // Class slots take anything: a class's metadata is reused for later objects whose members are
            // declared `object`, whatever the first object's members held.
            break;
        }
    }

    // Used only for error messages; a class slot is named by its class, without the library.
    static std::string SlotName(const TypeSpec& typeSpec) {
        switch (typeSpec.kind) {
        case BinaryType::String:
            return "string";
        case BinaryType::Object:
            return "object";
        case BinaryType::ObjectArray:
            return "object[]";
        case BinaryType::StringArray:
            return "string[]";
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveTypeName(typeSpec.primitive)) + "[]";
        case BinaryType::Primitive:
            return std::string(PrimitiveTypeName(typeSpec.primitive));
        default:
            return typeSpec.className;
        }
    }

    void CheckSlots() const {
        _graph.ForEachNode([](const Node& node) {
            if (node.kind == NodeKind::Class) {
                for (size_t i = 0; i < node.values.size(); ++i) {
                    CheckSlot(node.classInfo->memberTypes[i], node.values[i], node);
                }
            } else if (node.kind == NodeKind::Array) {
                const TypeSpec& element = node.arrayType->element;
                // Primitive elements were read by their declared type and object elements may be
                // anything, so there is nothing to compare. The return leaves just this node; the
                // walk goes on with the next.
                if (element.kind == BinaryType::Primitive || element.kind == BinaryType::Object) {
                    return;
                }
                for (const Value& value : node.values) {
                    CheckSlot(element, value, node);
                }
            }
        });
    }

    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
    ReaderLimits _limits;
    // Null elements that runs may still fill, over all arrays together.
    int64_t _nullBudget;
    size_t _records = 0;
    size_t _headerOffset = 0;
    int32_t _rootId = 0;
    Graph _graph;
    // Every object read so far by its id, the negative ids of structs included.
    std::unordered_map<int32_t, Node*> _objects;
    // Keyed by the id of the object whose record carried the description. The pointers lead into
    // `_graph`, which owns the descriptions.
    std::unordered_map<int32_t, const ClassInfo*> _metadata;
    std::unordered_map<int32_t, std::string> _libraries;
    // Null until SimpleArrayType first needs the entry; 8 element kinds times 32 primitive codes.
    std::array<const ArrayType*, 8 * 32> _simpleArrays{};
    std::vector<Fixup> _fixups;
};

} // namespace

// The graph keeps its own copies of all texts, so `bytes` may go away once this returns. If
// reading fails, the exception leaves no partial graph behind.
Graph Reader::Read(std::span<const std::byte> bytes, const ReaderLimits& limits) {
    return StreamReader(bytes, limits).Run();
}

} // namespace Platform::Nrbf
