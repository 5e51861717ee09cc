/*
 * Checks the JSON text that GraphJson::Dump makes of a graph. One test sends collections through
 * GraphBuilder, Writer and Reader and dumps the graph that comes back; the other fills a Graph by
 * hand with a class that is no known collection. Both parse the dump again, so its whitespace
 * doesn't matter to them.
 */
#include "platform/net/Dictionary.h"
#include "platform/net/GraphJson.h"
#include "platform/net/List.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform::Net;

namespace {
enum class Shade : int32_t { Dark = 0, Light = 3 };
} // namespace

// Stands outside the anonymous namespace because a template can be specialised only in a namespace
// that encloses it, and before the first test because Dictionary<Shade, ...> needs the names.
template <>
struct Platform::Net::EnumTraits<Shade> {
    static constexpr std::string_view FullName = "Paint.Shade";
    static constexpr std::string_view Assembly =
        "Paint, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
};

namespace {

TEST(NetGraphJson, DumpShowsCollectionsBigIntegersEnumsAndSharedObjects) {
    auto root = std::make_shared<Dictionary<StringPtr, ObjectPtr>>();
    auto shared = List<int32_t>::Make({4, 5});
    auto shades = std::make_shared<Dictionary<Shade, BigInteger>>();
    shades->Set(Shade::Light, BigInteger::Pow(2, 100));
    shades->Set(Shade::Dark, BigInteger(-3));
    root->Set(String::Make("first"), shared);
    root->Set(String::Make("second"), shared);
    root->Set(String::Make("shades"), shades);
    root->Set(String::Make("none"), nullptr);
    root->Set(String::Make("text"), std::make_shared<String>("é"));
    auto bytes = Platform::Nrbf::Writer::Write(GraphBuilder::Build(*root));

    auto json = nlohmann::ordered_json::parse(GraphJson::Dump(Platform::Nrbf::Reader::Read(bytes)));
    // One for each of the five Set calls on root, the one with a null value included.
    EXPECT_EQ(json["version"], 5);
    EXPECT_EQ(json["hashSize"], 7);
    const auto& entries = json["entries"];
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0]["key"], "first");
    EXPECT_EQ(entries[0]["value"]["$id"], 1);
    EXPECT_EQ(entries[0]["value"]["items"], nlohmann::json::parse("[4, 5]"));
    // Two items in four slots: items must stop at the list's size, not at its capacity.
    EXPECT_EQ(entries[0]["value"]["capacity"], 4);
    EXPECT_EQ(entries[1]["value"], nlohmann::json::parse(R"({"$ref": 1})"));
    const auto& amounts = entries[2]["value"]["entries"];
    // Light was set before Dark, so entries come in the order of insertion, not of the enum's
    // numbers.
    EXPECT_EQ(amounts[0]["key"], nlohmann::json::parse(R"({"enum": "Paint.Shade", "value": 3})"));
    // 2^100 fits no 64-bit number, so a BigInteger is dumped as a decimal string, even one as
    // small as -3.
    EXPECT_EQ(amounts[0]["value"], "1267650600228229401496703205376");
    EXPECT_EQ(amounts[1]["value"], "-3");
    EXPECT_TRUE(entries[3]["value"].is_null());
    EXPECT_EQ(entries[4]["value"], "é");
}

TEST(NetGraphJson, UnknownClassesShowTheirMembers) {
    Platform::Nrbf::Graph graph;
    // The node below keeps only a pointer to the class info, so the graph has to own it.
    const auto& info = graph.Own(
        Platform::Nrbf::ClassInfo{"Foreign.Thing",
                                  "Elsewhere",
                                  {"count", "name"},
                                  {Platform::Nrbf::TypeSpec::Primitive(Platform::Nrbf::PrimitiveType::Int64),
                                   Platform::Nrbf::TypeSpec::Of(Platform::Nrbf::BinaryType::String)}});
    auto& node = graph.NewNode(Platform::Nrbf::NodeKind::Class);
    node.classInfo = &info;
    node.values = {Platform::Nrbf::Value::Primitive(Platform::Nrbf::PrimitiveType::Int64, uint64_t(-2)),
                   Platform::Nrbf::Value::Of(&graph.NewString("x"))};
    graph.root = &node;
    auto json = nlohmann::ordered_json::parse(GraphJson::Dump(graph));
    EXPECT_EQ(
        json,
        nlohmann::ordered_json::parse(
            R"({"class": "Foreign.Thing", "library": "Elsewhere", "members": {"count": -2, "name": "x"}})"));
}

} // namespace
