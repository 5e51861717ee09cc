/*
 * Sends objects through the whole save path and checks what comes back: objects become a node
 * graph, the graph becomes bytes, the bytes are read into a new graph, and the binder turns that
 * into objects again. Between reading and binding a test may edit the nodes, which is how damaged
 * files are imitated. Intact graphs must come back with sharing and bookkeeping preserved;
 * damaged, too deep or cyclic ones must end in a SaveFileError.
 */
#include "platform/net/Dictionary.h"
#include "platform/net/GraphBinder.h"
#include "platform/net/List.h"
#include "platform/net/TypeRegistry.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Net;
using Store = Dictionary<StringPtr, ObjectPtr>;
using Counts = Dictionary<int32_t, int32_t>;

namespace {

class NetGraphBinder : public ::testing::Test {
protected:
    void SetUp() override {
        // The binder can only make classes that are registered. Tests that use lists of objects
        // register that type themselves.
        TypeRegistry::Register<Store>();
        TypeRegistry::Register<Counts>();
        TypeRegistry::Register<List<int32_t>>();
    }

    // Writes objects, lets `damage` edit the read graph, and binds it again.
    template <class T, class F>
    std::shared_ptr<T> RoundTrip(const Object& root, F&& damage) {
        auto bytes = Nrbf::Writer::Write(GraphBuilder::Build(root));
        // Replaces the graph of the previous trip, so node references taken from that one must not
        // be used any more.
        _graph = Nrbf::Reader::Read(bytes);
        damage(_graph);
        GraphBinder binder(_graph);
        return binder.BindObjectAs<T>(Nrbf::Value::Of(_graph.root), *_graph.root);
    }
    template <class T>
    std::shared_ptr<T> RoundTrip(const Object& root) {
        return RoundTrip<T>(root, [](Nrbf::Graph&) {});
    }

    Nrbf::Graph _graph;
};

// A member's position in the class info is also its position in the node's values. The member must
// exist and hold an object, not a plain number or null.
Nrbf::Node& MemberNode(Nrbf::Node& node, std::string_view member) {
    return *node.values[static_cast<size_t>(node.classInfo->MemberIndex(member))].object;
}

TEST_F(NetGraphBinder, SharedObjectsStaySharedAndBookkeepingComesBack) {
    auto store = std::make_shared<Store>();
    auto list = List<int32_t>::Make({1, 2, 3});
    // Leaves two items in a backing array of four, with the old 3 still in slot 2. The version is
    // 4: three adds and one removal.
    list->RemoveAt(2);
    store->Set(String::Make("a"), list);
    store->Set(String::Make("b"), list);
    store->Set(String::Make("c"), std::make_shared<Counts>(30));
    // Three stores and one removal make version 4 for two remaining entries, so the version cannot
    // be worked out from the entries and has to come from the saved data.
    store->Remove("c");

    auto read = RoundTrip<Store>(*store);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Version(), store->Version());
    EXPECT_EQ(read->HashSize(), store->HashSize());
    auto a = std::dynamic_pointer_cast<List<int32_t>>(read->At("a"));
    ASSERT_NE(a, nullptr);
    // Compares pointers: both keys must lead to the same list, not to two equal ones.
    EXPECT_EQ(a, read->At("b"));
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Capacity(), 4);
    EXPECT_EQ(a->Version(), 4);
    EXPECT_EQ(a->Slot(2), 3);
    // Written again, the read graph gives the same bytes.
    EXPECT_EQ(Nrbf::Writer::Write(GraphBuilder::Build(*read)),
              Nrbf::Writer::Write(GraphBuilder::Build(*store)));
}

// As .NET rebuilds a dictionary: the prime at or above the recorded size, the recorded version.
TEST_F(NetGraphBinder, DictionariesAreRebuiltAsTheRuntimeRebuildsThem) {
    Counts counts;
    counts.Set(1, 1);
    auto read = RoundTrip<Counts>(counts, [](Nrbf::Graph& graph) {
        // No prime equals 4, so the rebuilt table gets the next one, 7. Values go by position: 0
        // is the version, 2 the bucket count and 3 the pairs.
        graph.root->values[2] = Nrbf::Value::Int32(4); // HashSize
        graph.root->values[0] = Nrbf::Value::Int32(77);
    });
    EXPECT_EQ(read->HashSize(), 7);
    EXPECT_EQ(read->Version(), 77);
    EXPECT_EQ(read->At(1), 1);
}

// One edit to a freshly read graph, with a fragment of the message that must result.
struct Damage {
    const char* name;
    std::function<void(Nrbf::Graph&)> apply;
    const char* reason;
};

TEST_F(NetGraphBinder, DamagedGraphsAreSaveFileErrors) {
    auto store = std::make_shared<Store>();
    store->Set(String::Make("list"), List<int32_t>::Make({1}));
    store->Set(String::Make("counts"), Counts::Make({{1, 1}, {2, 2}}));
    // Finds the value stored under a key. Each element of the pair array is a node with the key at
    // position 0 and the value at 1.
    auto pairs = [](Nrbf::Graph& graph, std::string_view key) -> Nrbf::Node& {
        Nrbf::Node& array = MemberNode(*graph.root, "KeyValuePairs");
        for (auto& element : array.values) {
            if (element.object->values[0].object->text == key) {
                return *element.object->values[1].object;
            }
        }
        // Deliberately not a SaveFileError: a mistake in the test's own lookup must not pass for
        // the refusal it expects.
        throw std::logic_error("no such key");
    };
    const Damage damages[] = {
        {"a list larger than its array",
         [&](Nrbf::Graph& graph) { pairs(graph, "list").values[1] = Nrbf::Value::Int32(9); },
         "a list of 9 items"},
        {"a duplicate key",
         [&](Nrbf::Graph& graph) {
             auto& entries = MemberNode(pairs(graph, "counts"), "KeyValuePairs");
             // Turns the second pair's key from 2 into 1, which the first pair already has.
             entries.values[1].object->values[0] = Nrbf::Value::Int32(1);
         },
         "the key 1 twice"},
        {"a negative bucket count",
         [](Nrbf::Graph& graph) { graph.root->values[2] = Nrbf::Value::Int32(-1); }, "with -1 buckets"},
        {"buckets without pairs", [](Nrbf::Graph& graph) { graph.root->values[3] = Nrbf::Value::Null(); },
         "must be an array"},
        {"a null key",
         [](Nrbf::Graph& graph) {
             MemberNode(*graph.root, "KeyValuePairs").values[0].object->values[0] = Nrbf::Value::Null();
         },
         "null key"},
        {"a class the game does not know",
         [&](Nrbf::Graph& graph) {
             Nrbf::Node& list = pairs(graph, "list");
             // The node keeps only a pointer to its class info, so the graph takes ownership; a
             // local object would be gone before the binder runs.
             list.classInfo = &graph.Own(Nrbf::ClassInfo{
                 "Foreign.Thing", "Elsewhere", list.classInfo->memberNames, list.classInfo->memberTypes});
         },
         "the game has no class Foreign.Thing"},
        {"a string for a list's items",
         [&](Nrbf::Graph& graph) { pairs(graph, "list").values[0] = Nrbf::Value::Of(&graph.NewString("x")); },
         "must be an array of System.Int32"},
        {"an extra member",
         [&](Nrbf::Graph& graph) {
             Nrbf::Node& list = pairs(graph, "list");
             // Works on a copy, since other nodes may point to the same class info.
             Nrbf::ClassInfo info = *list.classInfo;
             info.memberNames.push_back("_extra");
             info.memberTypes.push_back(Nrbf::TypeSpec::Primitive(Nrbf::PrimitiveType::Int32));
             list.classInfo = &graph.Own(std::move(info));
             // Names, types and values each grow by one, so the node stays consistent and the
             // unknown member is its only fault.
             list.values.push_back(Nrbf::Value::Int32(0));
         },
         "a member _extra the game does not know"},
    };
    // Every case writes and reads the store anew, so no damage carries over to the next.
    for (const auto& damage : damages) {
        try {
            RoundTrip<Store>(*store, damage.apply);
            ADD_FAILURE() << damage.name << ": no error";
        } catch (const Nrbf::SaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find(damage.reason), std::string::npos)
                << damage.name << ": " << error.what();
        }
    }
}

// A graph whose objects nest deeper than the binder goes is refused instead of exhausting the stack.
TEST_F(NetGraphBinder, DeepNestingIsBounded) {
    TypeRegistry::Register<List<ObjectPtr>>();
    auto root = std::make_shared<List<ObjectPtr>>();
    auto current = root;
    // Each list holds the next one, which puts the innermost 200 levels below the root.
    for (int i = 0; i < 200; ++i) {
        auto next = std::make_shared<List<ObjectPtr>>();
        current->Add(next);
        current = next;
    }
    EXPECT_THROW(RoundTrip<List<ObjectPtr>>(*root), Nrbf::SaveFileError);
}

// Held by shared pointers, a cycle would never be freed: a graph that contains itself is refused, while
// an object reached twice without a cycle is shared.
TEST_F(NetGraphBinder, CyclesAreRefused) {
    TypeRegistry::Register<List<ObjectPtr>>();
    auto root = std::make_shared<List<ObjectPtr>>();
    auto inner = std::make_shared<List<ObjectPtr>>();
    root->Add(inner);
    inner->Add(root);
    try {
        RoundTrip<List<ObjectPtr>>(*root);
        ADD_FAILURE() << "no error";
    } catch (const Nrbf::SaveFileError& error) {
        EXPECT_NE(std::string(error.what()).find("contains itself"), std::string::npos) << error.what();
    }
    // Clearing one link is enough: inner no longer holds root, so both are freed when the local
    // pointers go.
    inner->Clear(); // the test's own cycle goes too

    auto shared = std::make_shared<List<ObjectPtr>>();
    auto twice = std::make_shared<List<ObjectPtr>>();
    twice->Add(shared);
    twice->Add(shared);
    auto read = RoundTrip<List<ObjectPtr>>(*twice);
    // Pointer equality again: one list reached twice has to be bound once.
    EXPECT_EQ((*read)[0], (*read)[1]);
}

} // namespace
