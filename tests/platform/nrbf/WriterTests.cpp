/*
 * Tests the bytes that the writer makes of graphs built by hand. The helpers Info, Class and Array
 * build the parts; the graph owns the type descriptions and nodes, which point to one another. One
 * test compares with exact bytes, while the others mostly read the stream back and look at ids,
 * shared objects and values. Ids matter because they come from one counter in the order the writer
 * meets objects and libraries, so a change in that order changes the stream.
 */
#include "platform/engine/Exceptions.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/StreamBytes.h"
#include "platform/nrbf/Writer.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Platform::Nrbf;
using Tests::StreamBytes;

namespace {

// Nodes point to the returned info, so it has to live in the graph. The types are those the record
// names; declared is given where the members were declared with other, wider types.
const ClassInfo& Info(Graph& graph, std::string name, std::string library, std::vector<std::string> members,
                      std::vector<TypeSpec> types, std::vector<TypeSpec> declared = {}) {
    return graph.Own(ClassInfo{std::move(name), std::move(library), std::move(members), std::move(types),
                               std::move(declared)});
}

// Stores the address of info, so pass one the graph owns. With valueType set the node counts as a
// struct and is written inside its holder.
Node& Class(Graph& graph, const ClassInfo& info, std::vector<Value> values, bool valueType = false) {
    Node& node = graph.NewNode(NodeKind::Class);
    node.classInfo = &info;
    node.values = std::move(values);
    node.valueType = valueType;
    return node;
}

Node& Array(Graph& graph, const ArrayType& type, std::vector<Value> values) {
    Node& node = graph.NewNode(NodeKind::Array);
    node.arrayType = &type;
    // The length must be taken before the values are moved away on the next line. The helper makes
    // arrays of one dimension only.
    node.lengths = {static_cast<int32_t>(values.size())};
    node.values = std::move(values);
    return node;
}

// Offset of the first occurrence of the text, or npos when it is absent. Names are stored as plain
// characters, so a search finds them.
size_t Find(const std::vector<std::byte>& bytes, std::string_view text) {
    auto* begin = reinterpret_cast<const char*>(bytes.data());
    std::string_view all(begin, bytes.size());
    return all.find(text);
}

TEST(NrbfWriter, NullsInArraysFoldIntoRunsAsTheFormatterDoes) {
    Graph graph;
    const ArrayType& objects =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Of(BinaryType::Object)});
    // Covers each way to store nulls: one alone, a pair, the longest run whose count fits a byte,
    // and one more than that. With the three numbers this makes 517 elements.
    std::vector<Value> values{Value::Null(), Value::Int32(1), Value::Null(), Value::Null(), Value::Int32(2)};
    values.insert(values.end(), 255, Value::Null());
    values.push_back(Value::Int32(3));
    values.insert(values.end(), 256, Value::Null());
    // Passes a copy, since the expected bytes below still need values.size().
    graph.root = &Array(graph, objects, values);

    StreamBytes expected;
    expected.Header().U8(16).I32(1).I32(static_cast<int32_t>(values.size()));
    // A lone null gets its own record type without a count.
    expected.U8(10);
    expected.U8(8).U8(8).I32(1);
    // From two nulls up to 255 the count takes one byte.
    expected.U8(13).U8(2);
    expected.U8(8).U8(8).I32(2);
    expected.U8(13).U8(255);
    expected.U8(8).U8(8).I32(3);
    // 256 no longer fits a byte, so the record type changes to the one with an Int32 count.
    expected.U8(14).I32(256);
    expected.End();
    EXPECT_EQ(Writer::Write(graph), expected.bytes);
}

// As Mono's formatter numbers a graph where objects are referenced again: every lookup of a known
// object still advances the counter, except a lookup of the object looked up just before.
TEST(NrbfWriter, IdsFollowTheFormattersCounter) {
    Graph graph;
    const ArrayType& ints =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Primitive(PrimitiveType::Int32)});
    const ClassInfo& listInfo =
        Info(graph, "L", "", {"_items"}, {TypeSpec::PrimitiveArray(PrimitiveType::Int32)});
    Node& first = Class(graph, listInfo, {Value::Of(&Array(graph, ints, {Value::Int32(7)}))});
    Node& second = Class(graph, listInfo, {Value::Of(&Array(graph, ints, {Value::Int32(8)}))});
    Node& text = graph.NewString("x");
    auto object = TypeSpec::Of(BinaryType::Object);
    auto string = TypeSpec::Of(BinaryType::String);
    const ClassInfo& holder = Info(graph, "Holder", "Lib", {"a", "b", "c", "s1", "s2", "d"},
                                   {object, object, object, string, string, object});
    // The order of the members is the point. For c and d another object was looked up since the
    // one they repeat, while s2 repeats s1 directly.
    graph.root = &Class(graph, holder,
                        {Value::Of(&first), Value::Of(&second), Value::Of(&first), Value::Of(&text),
                         Value::Of(&text), Value::Of(&second)});

    // The ids are checked on the graph read back, because those are the ids that stand in the
    // stream.
    Graph read = Reader::Read(Writer::Write(graph));
    const Node& root = *read.root;
    EXPECT_EQ(root.id, 1); // the library takes 2
    EXPECT_EQ(root.values[0].object->id, 3);
    EXPECT_EQ(root.values[1].object->id, 4);
    EXPECT_EQ(root.values[2].object, root.values[0].object); // 5 spent on the second look-up
    EXPECT_EQ(root.values[3].object->id, 6);
    EXPECT_EQ(root.values[4].object, root.values[3].object); // the same string just before: nothing spent
    EXPECT_EQ(root.values[5].object, root.values[1].object); // 7 spent
    // The inner arrays get their ids only when the two lists are written, after the whole root
    // record, so they follow the 7 spent on d.
    EXPECT_EQ(root.values[0].object->values[0].object->id, 8);
    EXPECT_EQ(root.values[1].object->values[0].object->id, 9);
}

// Structs are written inline with negative ids; a later object of the same class whose declared member
// types match reuses the first one's metadata even when the first one's record named another class for
// a member declared object.
TEST(NrbfWriter, StructsGoInlineAndMetadataIsReusedByDeclaredTypes) {
    Graph graph;
    auto object = TypeSpec::Of(BinaryType::Object);
    const ClassInfo& plain = Info(graph, "Pair", "", {"key", "value"}, {object, object});
    // As records the two infos differ, the second member being Holder here and object in plain. By
    // declared types both are {object, object}, and that is what lets p2 reuse the metadata of p1.
    const ClassInfo& named =
        Info(graph, "Pair", "", {"key", "value"}, {object, TypeSpec::Class("Holder", "")}, {object, object});
    const ClassInfo& holderInfo = Info(graph, "Holder", "", {}, {});
    Node& holder = Class(graph, holderInfo, {});
    Node& p1 = Class(graph, named, {Value::Int32(1), Value::Of(&holder)}, true);
    Node& p2 = Class(graph, plain, {Value::Int32(2), Value::Int32(3)}, true);
    auto pairSpec = TypeSpec::Class("Pair", "");
    const ClassInfo& rootInfo = Info(graph, "Root", "", {"p1", "p2"}, {pairSpec, pairSpec});
    graph.root = &Class(graph, rootInfo, {Value::Of(&p1), Value::Of(&p2)});

    auto bytes = Writer::Write(graph);
    Graph read = Reader::Read(bytes);
    const Node& first = *read.root->values[0].object;
    const Node& second = *read.root->values[1].object;
    // Root takes 1, the first pair 2, its holder 3 and the second pair 4. A struct's number is
    // written negated.
    EXPECT_EQ(first.id, -2);
    EXPECT_EQ(first.values[1].object->id, 3); // referenced while the first pair is written
    EXPECT_EQ(second.id, -4);
    EXPECT_TRUE(first.valueType && second.valueType);
    // Compares addresses: both nodes share one ClassInfo, so the second record brought no class
    // data of its own.
    EXPECT_EQ(first.classInfo, second.classInfo); // ClassWithId
    // The shared metadata is that of the first record, so it names Holder although the second pair
    // holds an Int32 there.
    EXPECT_EQ(first.classInfo->memberTypes[1], TypeSpec::Class("Holder", ""));
    EXPECT_EQ(Writer::Write(read), bytes);
}

// A library is written just before the first record that needs it, and takes an id of the same counter.
TEST(NrbfWriter, LibrariesComeBeforeTheRecordsThatNeedThem) {
    Graph graph;
    const ClassInfo& enumInfo = Info(graph, "Colour", "Paint, Version=1.0.0.0", {"value__"},
                                     {TypeSpec::Primitive(PrimitiveType::Int32)});
    Node& colour = Class(graph, enumInfo, {Value::Int32(2)}, true);
    // The record of the root names Colour and its library as the member's type, so Paint is needed
    // before Canvas can be written, not only when the value itself comes.
    const ClassInfo& rootInfo =
        Info(graph, "Canvas", "Game", {"colour"}, {TypeSpec::Class("Colour", "Paint, Version=1.0.0.0")});
    graph.root = &Class(graph, rootInfo, {Value::Of(&colour)});

    auto bytes = Writer::Write(graph);
    size_t game = Find(bytes, "Game");
    size_t paint = Find(bytes, "Paint, Version=1.0.0.0");
    size_t canvas = Find(bytes, "Canvas");
    ASSERT_NE(paint, std::string::npos);
    EXPECT_LT(game, paint);
    EXPECT_LT(paint, canvas);
    Graph read = Reader::Read(bytes);
    EXPECT_EQ(read.root->values[0].object->id, -4); // root 1, libraries 2 and 3
    EXPECT_EQ(read.root->values[0].object->classInfo->library, "Paint, Version=1.0.0.0");
}

// Every primitive, strings, string and char arrays, rectangular arrays with lower bounds, jagged arrays:
// a written graph reads back to the same values and writes again to the same bytes.
TEST(NrbfWriter, EveryKindOfValueSurvivesARoundTrip) {
    Graph graph;
    std::vector<std::string> names;
    std::vector<TypeSpec> types;
    std::vector<Value> values;
    // Keeps the three lists in step, so an index means the same member in each; the fifteen
    // primitives become m0 to m14.
    auto add = [&](PrimitiveType type, uint64_t bits) {
        names.push_back("m" + std::to_string(names.size()));
        types.push_back(TypeSpec::Primitive(type));
        values.push_back(Value::Primitive(type, bits));
    };
    add(PrimitiveType::Boolean, 1);
    add(PrimitiveType::Byte, 200);
    // Several signed types get a pattern with the sign bit set, here -128, so that a wrong width
    // or sign shows when the bits are compared.
    add(PrimitiveType::SByte, 0x80);
    add(PrimitiveType::Char, 0x20AC); // €
    add(PrimitiveType::Int16, 0x8001);
    add(PrimitiveType::UInt16, 0xFFFF);
    add(PrimitiveType::Int32, 0x80000000);
    add(PrimitiveType::UInt32, 0xFFFFFFFF);
    add(PrimitiveType::Int64, 0x8000000000000001);
    add(PrimitiveType::UInt64, 0xFFFFFFFFFFFFFFFF);
    add(PrimitiveType::Single, 0x3FC00000);
    add(PrimitiveType::Double, 0x400921FB54442D18);
    add(PrimitiveType::TimeSpan, 30000000);
    add(PrimitiveType::DateTime, 0x48D7B3B6E8A4C000);
    // A decimal doesn't fit into 64 bits. The graph keeps its text, and the value holds what
    // AddDecimal returns, so the text can be had only from the graph the value belongs to. This
    // one is -(2^96 - 1), the lowest a .NET decimal can hold.
    add(PrimitiveType::Decimal, graph.AddDecimal("-79228162514264337593543950335"));

    const ArrayType& strings =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Of(BinaryType::String)});
    Node& texts = Array(graph, strings,
                        {Value::Of(&graph.NewString("a")), Value::Null(), Value::Of(&graph.NewString("ü"))});
    names.push_back("texts");
    types.push_back(TypeSpec::Of(BinaryType::StringArray));
    values.push_back(Value::Of(&texts));

    const ArrayType& chars =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Primitive(PrimitiveType::Char)});
    Node& word =
        Array(graph, chars,
              {Value::Primitive(PrimitiveType::Char, 'h'), Value::Primitive(PrimitiveType::Char, 0xE9)});
    names.push_back("chars");
    types.push_back(TypeSpec::PrimitiveArray(PrimitiveType::Char));
    values.push_back(Value::Of(&word));

    const ArrayType& grid = graph.Own(
        ArrayType{BinaryArrayType::RectangularOffset, 2, TypeSpec::Primitive(PrimitiveType::Int16)});
    // Made without the helper, which knows one dimension only. The values lie flat, and their
    // number must be the product of the lengths, 2 * 3 = 6.
    Node& matrix = graph.NewNode(NodeKind::Array);
    matrix.arrayType = &grid;
    matrix.lengths = {2, 3};
    // The first index starts at 1 and the second at -1; the array type with offsets is what
    // carries these bounds into the stream.
    matrix.lowerBounds = {1, -1};
    for (int i = 0; i < 6; ++i) {
        matrix.values.push_back(Value::Primitive(PrimitiveType::Int16, static_cast<uint64_t>(i * 11)));
    }
    const ArrayType& jagged =
        graph.Own(ArrayType{BinaryArrayType::Jagged, 1, TypeSpec::PrimitiveArray(PrimitiveType::Int32)});
    const ArrayType& ints =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Primitive(PrimitiveType::Int32)});
    // One row is null, so that a missing inner array is covered as well.
    Node& rows = Array(graph, jagged, {Value::Of(&Array(graph, ints, {Value::Int32(1)})), Value::Null()});
    const ArrayType& objects =
        graph.Own(ArrayType{BinaryArrayType::Single, 1, TypeSpec::Of(BinaryType::Object)});
    names.push_back("arrays");
    types.push_back(TypeSpec::Of(BinaryType::ObjectArray));
    values.push_back(Value::Of(&Array(graph, objects, {Value::Of(&matrix), Value::Of(&rows)})));

    const ClassInfo& info = Info(graph, "Everything", "Lib", names, types);
    graph.root = &Class(graph, info, values);

    auto bytes = Writer::Write(graph);
    Graph read = Reader::Read(bytes);
    ASSERT_EQ(read.root->values.size(), values.size());
    // The last three members are arrays and have no bits to compare. Of the 18 members this leaves
    // 0 to 14; they are checked one by one below.
    for (size_t i = 0; i + 3 < values.size(); ++i) {
        EXPECT_EQ(read.root->values[i].bits, values[i].bits) << names[i];
    }
    EXPECT_EQ(read.DecimalText(read.root->values[14].bits), "-79228162514264337593543950335");
    const Node& readTexts = *read.root->values[15].object;
    EXPECT_EQ(readTexts.values[2].object->text, "ü");
    EXPECT_EQ(read.root->values[16].object->values[1].bits, 0xE9u);
    const Node& readMatrix = *read.root->values[17].object->values[0].object;
    EXPECT_EQ(readMatrix.lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(readMatrix.lowerBounds, (std::vector<int32_t>{1, -1}));
    // The last element, 5 * 11, shows that the whole matrix came back.
    EXPECT_EQ(readMatrix.values[5].bits, 55u);
    EXPECT_EQ(Writer::Write(read), bytes);
}

TEST(NrbfWriter, AGraphWithoutRootIsAnError) {
    Graph graph;
    // This is the caller's mistake and not damaged data, so it isn't a SaveFileError.
    EXPECT_THROW(Writer::Write(graph), Platform::InvalidOperationException);
}

} // namespace
