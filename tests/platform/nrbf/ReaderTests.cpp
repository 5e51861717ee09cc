/*
 * Tests how the reader turns bytes into a graph and how it refuses bad ones. SampleStream gives a
 * valid stream that tests cut, damage, lengthen or read under a low record limit, while Damages
 * holds small handmade streams with one fault each. ReadError turns a refusal into its reason and
 * offset, so that tests can compare both. Where a graph does come out, some tests also write it
 * again, because the writer has to cope with whatever the reader lets through.
 */
#include "platform/net/BigInteger.h"
#include "platform/net/Dictionary.h"
#include "platform/net/List.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/StreamBytes.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

using namespace Platform;
using Nrbf::Reader;
using Nrbf::SaveFileError;
using Tests::StreamBytes;

namespace {

// A stream with most record kinds: classes and their reuse, structs inline, libraries, strings shared,
// primitive and object arrays, runs of nulls, references back and forward.
std::vector<std::byte> SampleStream() {
    using namespace Net;
    auto root = std::make_shared<Dictionary<StringPtr, ObjectPtr>>();
    auto shared = String::Make("shared");
    root->Set(String::Make("level"), Box(12));
    root->Set(String::Make("list"), List<int32_t>::Make({1, 2, 3, 4, 5}));
    // Both keys hold the same String object, so the second one can be stored as a reference to the
    // first.
    root->Set(String::Make("text"), std::const_pointer_cast<String>(shared));
    root->Set(String::Make("again"), std::const_pointer_cast<String>(shared));
    // Room for 40 with two items added leaves a long tail of empty slots, which gives the stream
    // its run of nulls.
    auto objects = std::make_shared<List<ObjectPtr>>(40);
    objects->Add(nullptr);
    objects->Add(root);
    auto amounts = std::make_shared<Dictionary<StringPtr, BigInteger>>();
    amounts->Set(String::Make("big"), BigInteger::Pow(2, 100));
    amounts->Set(String::Make("small"), BigInteger(-7));
    root->Set(String::Make("objects"), objects);
    root->Set(String::Make("amounts"), amounts);
    root->Set(String::Make("nothing"), nullptr);
    auto bytes = Nrbf::Writer::Write(GraphBuilder::Build(*root));
    // Has to come after the bytes are made. Root and objects hold each other by shared_ptr, so
    // without this neither would be freed.
    objects->Clear(); // the reference back to the root made a cycle
    return bytes;
}

// Returns the reason of the SaveFileError, or an empty string when the read succeeds. The offset
// is set only on failure, so callers start it at SIZE_MAX to notice when it was left alone. Any
// other exception passes through and fails the test.
std::string ReadError(const std::vector<std::byte>& bytes, size_t* offset = nullptr,
                      const Nrbf::ReaderLimits& limits = {}) {
    try {
        Reader::Read(bytes, limits);
    } catch (const SaveFileError& error) {
        if (offset) {
            *offset = error.offset();
        }
        return error.reason();
    }
    return "";
}

TEST(NrbfReader, EveryCutOfAStreamIsASaveFileErrorAndBytesAfterTheEndAreIgnored) {
    auto bytes = SampleStream();
    Nrbf::Graph full = Reader::Read(bytes);
    EXPECT_EQ(full.streamLength, bytes.size());
    // Stops one short of the full length, which would read without error; even the longest cut
    // lacks the end record.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<std::byte> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        size_t offset = SIZE_MAX;
        EXPECT_NE(ReadError(cut, &offset), "") << "cut at " << length;
        // The offset must lie inside the cut or at its end, which also rules out the SIZE_MAX set
        // above.
        EXPECT_LE(offset, length);
    }
    auto longer = bytes;
    // The tail must neither be read as records nor count towards streamLength, and writing the
    // graph must give the stream without it.
    longer.insert(longer.end(), 100, std::byte{0x99});
    Nrbf::Graph withTail = Reader::Read(longer);
    EXPECT_EQ(withTail.streamLength, bytes.size());
    EXPECT_EQ(Nrbf::Writer::Write(withTail), bytes);
}

// Any damage gives a graph or a SaveFileError: never another exception, a crash or a hang.
TEST(NrbfReader, DamagedBytesNeverEscapeAsAnythingButSaveFileError) {
    auto bytes = SampleStream();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // In a 32-bit length 0xFF can set the sign and 0x7F makes a huge positive number; in a
        // string's length 0xFF also asks for another byte. 0x0B is the type of the end record.
        // Where the byte already has the value nothing changes, so a successful read is accepted
        // too.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x0B)}) {
            auto damaged = bytes;
            damaged[i] = std::byte(value);
            try {
                // The graph is written as well, since damage the reader accepts could still upset
                // the writer.
                Nrbf::Graph graph = Reader::Read(damaged);
                (void)Nrbf::Writer::Write(graph);
            } catch (const SaveFileError&) {
            } catch (const std::exception& error) {
                ADD_FAILURE() << "byte " << i << " = " << int(value) << ": " << error.what();
            }
        }
    }
}

// One faulty stream with the error it must give. The reason only has to contain the fragment, but
// the offset must match exactly.
struct Damage {
    const char* name;
    StreamBytes bytes;
    const char* reason; // a fragment of the reason
    size_t offset;
};

// Offsets follow from the bytes StreamBytes appends. The header takes 17, one byte and four
// Int32s, so the first record starts at 17. IntClass(1, "A", {"x"}) adds 15 more and its value 4,
// so the next record starts at 36. Some errors point to the start of a record, others to the field
// at fault inside it.
std::vector<Damage> Damages() {
    std::vector<Damage> cases;
    cases.push_back({"empty", StreamBytes{}, "the file is empty", 0});
    cases.push_back(
        {"not a stream", StreamBytes{}.Text("hello world, this is no save"), "not an MS-NRBF stream", 0});
    cases.push_back(
        {"version 2.0", StreamBytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0), "format version 2.0", 0});
    cases.push_back({"unknown record", StreamBytes{}.Header().U8(99), "unknown record type 99", 17});
    cases.push_back({"method call", StreamBytes{}.Header().U8(21), "not supported", 17});
    cases.push_back({"no end record", StreamBytes{}.Header().IntClass(1, "A", {"x"}).I32(5), "ends", 36});
    // The header asks for root 7 but only object 1 exists. No single record is to blame, so the
    // offset is 0.
    cases.push_back({"root never defined", StreamBytes{}.Header(7).IntClass(1, "A", {"x"}).I32(5).End(),
                     "root object 7", 0});
    // The array record takes nine bytes after the header, so 26 is where the reference starts, not
    // where the stream ends.
    cases.push_back({"dangling reference", StreamBytes{}.Header().U8(16).I32(1).I32(1).U8(9).I32(42).End(),
                     "reference to object 42", 26});
    cases.push_back({"id twice",
                     StreamBytes{}.Header().IntClass(1, "A", {"x"}).I32(5).U8(6).I32(1).Text("s").End(),
                     "object id 1 is defined twice", 36});
    // The two length bytes carry seven bits each: 127 + 127 * 128 = 16383. The offset 22 is that
    // of the length, after the record type and the id.
    cases.push_back({"string longer than the file", StreamBytes{}.Header().U8(6).I32(1).U8(0xFF).U8(0x7F),
                     "a string of 16383 bytes", 22});
    // Five groups of seven set bits make 2^35 - 1, more than an Int32 can hold.
    cases.push_back({"string length over 2^31",
                     StreamBytes{}.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
                     "longer than 2^31", 22});
    cases.push_back({"array longer than the file",
                     StreamBytes{}.Header().U8(15).I32(1).I32(1000000).U8(8).End(),
                     "an array of 1000000 values", 17});
    cases.push_back(
        {"negative array length", StreamBytes{}.Header().U8(16).I32(1).I32(-1).End(), "negative length", 17});
    // A null run of five bytes could fill this whole array, so its length can't be judged by the
    // bytes that remain alone; a limit on nulls has to stop it before memory is taken.
    cases.push_back({"object array beyond its bytes and the null budget",
                     StreamBytes{}.Header().U8(16).I32(1).I32(1 << 30).U8(14).I32(1 << 30).End(),
                     "an array of 1073741824 elements", 17});
    // The array has three elements, so the run of four must be refused before it is stored.
    cases.push_back({"run of nulls past the array's end",
                     StreamBytes{}.Header().U8(16).I32(1).I32(3).U8(13).U8(4).End(), "a run of 4 nulls", 26});
    cases.push_back({"run of nulls in a member",
                     StreamBytes{}.Header().U8(4).I32(1).Text("A").I32(1).Text("x").U8(2).U8(13).U8(2).End(),
                     "outside an array", 31});
    cases.push_back({"negative member count", StreamBytes{}.Header().U8(4).I32(1).Text("A").I32(-5),
                     "negative member count", 24});
    cases.push_back({"member count beyond the bytes",
                     StreamBytes{}.Header().U8(4).I32(1).Text("A").I32(100000), "member count 100000", 24});
    cases.push_back({"unknown member type",
                     StreamBytes{}.Header().U8(4).I32(1).Text("A").I32(1).Text("x").U8(9),
                     "unknown member type code 9", 30});
    // Record type 5 carries a library id after its members; 28 is the place of that id.
    cases.push_back({"library used before it is defined",
                     StreamBytes{}.Header().U8(5).I32(1).Text("A").I32(0).I32(3).End(), "library 3", 28});
    cases.push_back({"metadata of an unknown object", StreamBytes{}.Header().U8(1).I32(2).I32(77).End(),
                     "class metadata of object 77", 22});
    cases.push_back({"primitive outside any object", StreamBytes{}.Header().U8(8).U8(8).I32(1).End(),
                     "outside any object", 17});
    cases.push_back({"class records without types",
                     StreamBytes{}.Header().U8(2).I32(1).Text("A").I32(0).End(), "without member types", 17});
    // The member is declared an Int32 array but its value is a string record. The error points to
    // the class record at 17 that holds the member, not to the string at 32.
    cases.push_back({"a string where an int array is declared",
                     StreamBytes{}
                         .Header()
                         .U8(4)
                         .I32(1)
                         .Text("A")
                         .I32(1)
                         .Text("x")
                         .U8(7)
                         .U8(8)
                         .U8(6)
                         .I32(2)
                         .Text("s")
                         .End(),
                     "typed System.Int32[]", 17});
    return cases;
}

TEST(NrbfReader, DamagedStreamsNameTheOffsetAndTheReason) {
    for (const auto& damage : Damages()) {
        size_t offset = SIZE_MAX;
        std::string reason = ReadError(damage.bytes.bytes, &offset);
        EXPECT_NE(reason.find(damage.reason), std::string::npos) << damage.name << ": " << reason;
        EXPECT_EQ(offset, damage.offset) << damage.name << ": " << reason;
    }
}

TEST(NrbfReader, NestingAndRecordCountAreBounded) {
    // A struct inside a struct inside ... 200 deep: each level a class record with one object member.
    StreamBytes deep;
    // The root id is -1 because the outermost struct below gets that id.
    deep.Header(-1);
    for (int level = 0; level < 200; ++level) {
        // No value is appended after the member's type: the record of the next level is the value.
        // The ids run from -1 down to -200, so none is defined twice.
        deep.U8(4).I32(-1 - level).Text("S").I32(1).Text("inner").U8(2);
    }
    // A null as the innermost member completes the stream, which leaves the depth as its only
    // fault.
    deep.U8(10).End();
    EXPECT_NE(ReadError(deep.bytes).find("nested deeper than 64"), std::string::npos);

    auto bytes = SampleStream();
    Nrbf::ReaderLimits limits;
    // The same sample reads without error under the default limits, so only the lowered limit can
    // refuse it.
    limits.maxRecords = 10;
    EXPECT_NE(ReadError(bytes, nullptr, limits).find("more than 10 records"), std::string::npos);
}

TEST(NrbfReader, NullRunsAndForwardReferencesBuildTheGraph) {
    StreamBytes stream;
    // The records below must fill the 600 elements exactly: 1 + 300 + 1 + 255 + 1 + 1 + 41. So the
    // boxed number lands at index 301, the single null at 557 and the string at 558.
    stream.Header().U8(16).I32(1).I32(600);
    stream.U8(9).I32(5);           // element 0: the object defined below
    stream.U8(14).I32(300);        // 300 nulls
    stream.U8(8).U8(8).I32(-3);    // a boxed Int32
    stream.U8(13).U8(255);         // 255 nulls
    stream.U8(10);                 // one null
    stream.U8(6).I32(2).Text("é"); // an inline string
    stream.U8(13).U8(41);          // the rest
    // Object 5 comes after the array that refers to it, so element 0 can only be resolved once
    // this record is read.
    stream.IntClass(5, "Point", {"x", "y"}).I32(3).I32(4);
    stream.End();
    Nrbf::Graph graph = Reader::Read(stream.bytes);
    const Nrbf::Node& array = *graph.root;
    ASSERT_EQ(array.values.size(), 600u);
    ASSERT_EQ(array.values[0].kind, Nrbf::Value::Kind::Object);
    EXPECT_EQ(array.values[0].object->classInfo->name, "Point");
    EXPECT_EQ(array.values[0].object->values[1].AsInt32(), 4);
    EXPECT_TRUE(array.values[300].IsNull());
    EXPECT_EQ(array.values[301].AsInt32(), -3);
    EXPECT_TRUE(array.values[557].IsNull());
    EXPECT_EQ(array.values[558].object->text, "é");
    EXPECT_TRUE(array.values[599].IsNull());
    // The result isn't compared with the handmade bytes, as the writer joins the runs of 255 and 1
    // into one of 256. Instead, what it wrote must read and write again unchanged.
    auto written = Nrbf::Writer::Write(graph);
    EXPECT_EQ(Nrbf::Writer::Write(Reader::Read(written)), written);
}

} // namespace
