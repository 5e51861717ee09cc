/*
 * Renders a record graph as indented JSON text for reading. A first pass counts how often each
 * node is referenced, then a recursive walk from the root turns nodes into JSON, tagging shared
 * ones with an id and writing later meetings as references to it. Enums, big integers, lists and
 * dictionaries get compact forms when their records have the expected members; other classes are
 * written member by member. The walk records ids as it goes, so a dumper serves for one dump.
 */
#include "platform/net/GraphJson.h"

#include "platform/net/BigInteger.h"
#include "platform/net/Primitives.h"
#include "platform/net/TypeNames.h"
#include "platform/nrbf/SaveFileError.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

namespace Platform::Net {

namespace {

using Json = nlohmann::ordered_json;
using Nrbf::Node;
using Nrbf::NodeKind;
using Nrbf::PrimitiveType;
using Nrbf::Value;

// A node at depth 200 is still written and one at 201 throws, which bounds the recursion.
constexpr int MaxDepth = 200;

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

class Dumper {
public:
    explicit Dumper(const Nrbf::Graph& graph) : _graph(graph) {
        // Counts slots, not owners: one object holding the same node in two members counts twice.
        // The counts must be complete before the walk, because the first meeting already has to
        // know whether an id is needed.
        graph.ForEachNode([&](const Node& node) {
            for (const Value& value : node.values) {
                if (value.kind == Value::Kind::Object) {
                    ++_incoming[value.object];
                }
            }
        });
    }

    Json Root() { return NodeJson(*_graph.root, 0); }

private:
    Json ValueJson(const Value& value, int depth) {
        switch (value.kind) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Primitive:
            return PrimitiveJson(value);
        case Value::Kind::Object:
            break;
        }
        return NodeJson(*value.object, depth + 1);
    }

    Json PrimitiveJson(const Value& value) {
        switch (value.primitive) {
        case PrimitiveType::Boolean:
            return value.bits != 0;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            // Unsigned values are the stored bits as they are. The signed types below go through
            // FromBits to regain their sign: the byte 0xFF is 255 here but -1 as an SByte.
            return value.bits;
        case PrimitiveType::SByte:
            return FromBits<int8_t>(value.bits);
        case PrimitiveType::Int16:
            return FromBits<int16_t>(value.bits);
        case PrimitiveType::Int32:
            return FromBits<int32_t>(value.bits);
        case PrimitiveType::Int64:
            return FromBits<int64_t>(value.bits);
        case PrimitiveType::Single:
            return Real(FromBits<float>(value.bits));
        case PrimitiveType::Double:
            return Real(FromBits<double>(value.bits));
        // Encodes one UTF-16 unit as UTF-8. For example, 0x20AC takes the last branch and becomes
        // the bytes E2 82 AC. Half of a surrogate pair gives bytes that are not valid UTF-8, which
        // Dump replaces when it writes the text.
        case PrimitiveType::Char: {
            uint32_t code = static_cast<uint32_t>(value.bits);
            std::string text;
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
            return text;
        }
        case PrimitiveType::Decimal:
            return _graph.DecimalText(value.bits);
        case PrimitiveType::TimeSpan:
            return Json{{"ticks", FromBits<int64_t>(value.bits)}};
        case PrimitiveType::DateTime:
            // The top two bits are the kind and the lower 62 the ticks, so 0x4000000000000064
            // gives ticks 100 and kind 1.
            return Json{{"ticks", value.bits & 0x3FFFFFFFFFFFFFFFULL}, {"kind", value.bits >> 62}};
        default:
            return nullptr;
        }
    }

    // JSON has no literals for NaN or the infinities, and the library would write them as null, so
    // they become strings.
    static Json Real(double number) {
        if (std::isnan(number)) {
            return "NaN";
        }
        if (std::isinf(number)) {
            return number > 0 ? "Infinity" : "-Infinity";
        }
        return number;
    }

    Json NodeJson(const Node& node, int depth) {
        if (depth > MaxDepth) {
            throw Nrbf::SaveFileError(node.offset, "objects nested deeper than 200 levels");
        }
        // Strings return before the sharing logic, so a shared string is written out in full at
        // each use.
        if (node.kind == NodeKind::String) {
            return node.text;
        }
        bool shared = !node.valueType && _incoming[&node] > 1;
        if (shared) {
            auto known = _ids.find(&node);
            if (known != _ids.end()) {
                return Json{{"$ref", known->second}};
            }
            // The id is taken before the contents are dumped, so a shared node that is reached
            // again from inside itself ends in a reference. Ids count from 1 in the order of first
            // meeting.
            _ids.emplace(&node, static_cast<int>(_ids.size()) + 1);
        }
        Json json = node.kind == NodeKind::Array ? ArrayJson(node, depth) : ClassJson(node, depth);
        if (shared) {
            // The JSON type keeps insertion order, so the id comes first. An object's own keys are
            // then merged in beside it; anything else goes under one key, so a shared array [1, 2]
            // becomes an object with "$id" and "items".
            Json tagged{{"$id", _ids.at(&node)}};
            if (json.is_object()) {
                for (auto& [key, item] : json.items()) {
                    tagged[key] = item;
                }
            } else {
                tagged["items"] = json;
            }
            return tagged;
        }
        return json;
    }

    Json ArrayJson(const Node& node, int depth) {
        Json items = Json::array();
        for (const Value& value : node.values) {
            items.push_back(ValueJson(value, depth));
        }
        // Elements are stored flat, so the shape has to be written beside them: a 2 by 3 array
        // gives lengths [2, 3] and six items. A plain one-dimensional array needs no wrapper.
        if (node.lengths.size() > 1 || !node.lowerBounds.empty()) {
            Json json{{"lengths", node.lengths}};
            if (!node.lowerBounds.empty()) {
                json["lowerBounds"] = node.lowerBounds;
            }
            json["items"] = items;
            return json;
        }
        return items;
    }

    // Returns null for a missing member, so callers can test a record's shape without throwing.
    const Value* Member(const Node& node, std::string_view name) const {
        int index = node.classInfo->MemberIndex(name);
        return index < 0 ? nullptr : &node.values[static_cast<size_t>(index)];
    }

    // Tries the compact forms first. Each one checks the members it relies on, and a record that
    // does not match falls through to the general form at the end.
    Json ClassJson(const Node& node, int depth) {
        const Nrbf::ClassInfo& info = *node.classInfo;
        const std::string& name = info.name;
        if (info.memberNames.size() == 1 && info.memberNames[0] == "value__" &&
            node.values[0].kind == Value::Kind::Primitive) {
            return Json{{"enum", name}, {"value", PrimitiveJson(node.values[0])}};
        }
        if (name == "System.Numerics.BigInteger" && info.memberNames.size() == 2) {
            if (auto big = BigText(node)) {
                return *big;
            }
        }
        if (StartsWith(name, "System.Collections.Generic.List`1[[") && info.memberNames.size() == 3) {
            const Value* items = Member(node, "_items");
            const Value* size = Member(node, "_size");
            const Value* version = Member(node, "_version");
            // The null tests come first because the later conditions dereference these pointers.
            // The size must lie within the backing array, since the loop below indexes by it.
            if (items && size && version && size->IsPrimitive(PrimitiveType::Int32) &&
                version->IsPrimitive(PrimitiveType::Int32) && items->kind == Value::Kind::Object &&
                items->object->kind == NodeKind::Array && size->AsInt32() >= 0 &&
                static_cast<size_t>(size->AsInt32()) <= items->object->values.size()) {
                Json list{{"class", name},
                          {"version", version->AsInt32()},
                          {"capacity", items->object->values.size()}};
                // Only the used slots are listed: a size of 3 in an array of 4 gives three items
                // and a capacity of 4.
                Json array = Json::array();
                for (int32_t i = 0; i < size->AsInt32(); ++i) {
                    // The backing array is skipped in the output but still counts as a nesting
                    // level, hence the extra one.
                    array.push_back(ValueJson(items->object->values[static_cast<size_t>(i)], depth + 1));
                }
                list["items"] = array;
                return list;
            }
        }
        if (StartsWith(name, "System.Collections.Generic.Dictionary`2[[")) {
            const Value* version = Member(node, "Version");
            const Value* comparer = Member(node, "Comparer");
            const Value* hashSize = Member(node, "HashSize");
            const Value* pairs = Member(node, "KeyValuePairs");
            // The pairs member may be absent, which leaves three members instead of four and an
            // empty entry list.
            if (version && comparer && hashSize && version->IsPrimitive(PrimitiveType::Int32) &&
                hashSize->IsPrimitive(PrimitiveType::Int32) && info.memberNames.size() == (pairs ? 4u : 3u)) {
                Json dictionary{{"class", name}, {"version", version->AsInt32()}};
                // Only the comparer's class name is written; a null comparer gives null.
                dictionary["comparer"] =
                    comparer->kind == Value::Kind::Object && comparer->object->kind == NodeKind::Class
                        ? Json(comparer->object->classInfo->name)
                        : Json(nullptr);
                dictionary["hashSize"] = hashSize->AsInt32();
                Json entries = Json::array();
                if (pairs && pairs->kind == Value::Kind::Object && pairs->object->kind == NodeKind::Array) {
                    for (const Value& element : pairs->object->values) {
                        if (element.kind == Value::Kind::Object && element.object->kind == NodeKind::Class) {
                            const Value* key = Member(*element.object, "key");
                            const Value* value = Member(*element.object, "value");
                            if (key && value) {
                                entries.push_back(Json{{"key", ValueJson(*key, depth + 1)},
                                                       {"value", ValueJson(*value, depth + 1)}});
                                // Skips the fallback below, which would add the same element a
                                // second time.
                                continue;
                            }
                        }
                        // An element that is not a key and value pair is kept in its general form
                        // instead of being dropped.
                        entries.push_back(ValueJson(element, depth));
                    }
                }
                dictionary["entries"] = entries;
                return dictionary;
            }
        }
        Json json{{"class", name}};
        if (!info.library.empty()) {
            json["library"] = info.library;
        }
        // Members get an object of their own, so a member called "class" or "library" cannot
        // overwrite the keys above.
        Json members = Json::object();
        for (size_t i = 0; i < info.memberNames.size(); ++i) {
            members[info.memberNames[i]] = ValueJson(node.values[i], depth);
        }
        json["members"] = members;
        return json;
    }

    // Returns the decimal text, or nothing when the record has another shape, which sends
    // ClassJson on to the general form. With null bits the number is given by the sign member
    // alone; otherwise the array supplies the 32-bit words of the number.
    std::optional<std::string> BigText(const Node& node) const {
        const Value* sign = Member(node, "_sign");
        const Value* bits = Member(node, "_bits");
        if (!sign || !bits || !sign->IsPrimitive(PrimitiveType::Int32)) {
            return std::nullopt;
        }
        if (bits->IsNull()) {
            return BigInteger::FromBits(sign->AsInt32(), nullptr).ToString();
        }
        if (bits->kind != Value::Kind::Object || bits->object->kind != NodeKind::Array ||
            bits->object->arrayType->element.primitive != PrimitiveType::UInt32) {
            return std::nullopt;
        }
        std::vector<uint32_t> words;
        for (const Value& word : bits->object->values) {
            words.push_back(static_cast<uint32_t>(word.bits));
        }
        // Decimal digits cost more than linear time: an amount no save can hold is damage, not text.
        if (BigInteger::ExceedsStoredBits(words)) {
            throw Nrbf::SaveFileError(node.offset, "a BigInteger of more than " +
                                                       std::to_string(BigInteger::MaxStoredBits) + " bits");
        }
        return BigInteger::FromBits(sign->AsInt32(), &words).ToString();
    }

    const Nrbf::Graph& _graph;
    // Number of slots that refer to each node; more than one makes a node shared unless it is a
    // value type.
    std::unordered_map<const Node*, int> _incoming;
    // Ids of the shared nodes met so far.
    std::unordered_map<const Node*, int> _ids;
};

} // namespace

std::string GraphJson::Dump(const Nrbf::Graph& graph) {
    Json root = Dumper(graph).Root();
    // Indents by two spaces and leaves non-ASCII text unescaped. The replace handler turns invalid
    // UTF-8 into the replacement character, where the default handler would throw and lose the
    // whole dump.
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace Platform::Net
