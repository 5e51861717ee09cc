/*
 * Checks that a storage root survives the trip to bytes and back, and which error each kind of bad
 * input raises. Storage builds the common sample, Serialize turns it into a stream, and
 * Deserialize rebuilds the objects and checks the class of the root. A wrong root class is an
 * InvalidCastException, while unknown classes and empty or cut-off data are SaveFileErrors.
 */
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataSaver.h"
#include "core/storage/DataStorage.h"
#include "core/wallet/PlayerWallet.h"
#include "platform/net/GraphBuilder.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/SaveFileError.h"
#include "platform/nrbf/Writer.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Core::DataStorage;

namespace {

// The order is fixed: the tests expect the saver as container 0 and the wallet as container 1.
std::shared_ptr<DataStorage> Storage() {
    auto storage = std::make_shared<DataStorage>();
    auto saver = std::make_shared<Core::DataSaver>();
    saver->PutData("Level", Net::Box(12));
    saver->PutData("BonusSkinProgression", Net::List<int32_t>::Make({2, 5}));
    auto wallet = std::make_shared<PlayerWallet>();
    // 2 to the power 80 does not fit in 64 bits, so a value narrowed on the way would be noticed.
    wallet->SetCurrency(CurrencyType::Money, Net::BigInteger::Pow(2, 80));
    storage->containers->Add(saver);
    storage->containers->Add(wallet);
    return storage;
}

TEST(BinarySerializer, TheGamesContainersComeBackAsTheSameClassesAndValues) {
    auto bytes = BinarySerializer::Serialize(*Storage());
    auto read = BinarySerializer::Deserialize<DataStorage>(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->containers->Count(), 2);
    auto saver = std::dynamic_pointer_cast<Core::DataSaver>((*read->containers)[0]);
    auto wallet = std::dynamic_pointer_cast<PlayerWallet>((*read->containers)[1]);
    ASSERT_NE(saver, nullptr);
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(saver->GetData<int32_t>("Level", 0), 12);
    EXPECT_EQ(saver->GetData<std::shared_ptr<Net::List<int32_t>>>("BonusSkinProgression", nullptr)->Count(),
              2);
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Money), Net::BigInteger::Pow(2, 80));
    // Writing the restored graph again must give identical bytes, which also covers details the
    // checks above do not look at.
    EXPECT_EQ(BinarySerializer::Serialize(*read), bytes);
}

TEST(BinarySerializer, ARootOfAnotherClassIsAnInvalidCast) {
    auto bytes = BinarySerializer::Serialize(Core::DataSaver());
    EXPECT_THROW(BinarySerializer::Deserialize<DataStorage>(bytes), InvalidCastException);
    EXPECT_NE(BinarySerializer::Deserialize<Core::DataSaver>(bytes), nullptr);
}

// A well-formed stream that holds a class the game does not know is not a save: a clear error.
TEST(BinarySerializer, UnknownClassesMakeAFileUnreadable) {
    Nrbf::Graph graph = Net::GraphBuilder::Build(*Storage());
    // Walks from the root to its container list, then to the list's item array, and takes element
    // 1, the wallet.
    Nrbf::Node& wallet = *graph.root->values[0].object->values[0].object->values[1].object;
    // A copy is renamed and handed to the graph to own, so the class info that was there stays
    // unchanged and the pointer stays valid while the graph lives.
    Nrbf::ClassInfo renamed = *wallet.classInfo;
    renamed.name = "RivalWallet";
    wallet.classInfo = &graph.Own(std::move(renamed));
    auto bytes = Nrbf::Writer::Write(graph);
    Nrbf::Reader::Read(bytes); // the stream itself is fine
    try {
        BinarySerializer::Deserialize<DataStorage>(bytes);
        FAIL() << "no error";
    } catch (const Nrbf::SaveFileError& error) {
        EXPECT_NE(std::string(error.what()).find("the game has no class RivalWallet"), std::string::npos)
            << error.what();
    }
}

TEST(BinarySerializer, EmptyAndDamagedFilesAreSaveFileErrors) {
    EXPECT_THROW(BinarySerializer::Deserialize<DataStorage>({}), Nrbf::SaveFileError);
    auto bytes = BinarySerializer::Serialize(*Storage());
    // Half of a valid stream starts correctly and then ends too early, unlike the empty input
    // above.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(BinarySerializer::Deserialize<DataStorage>(bytes), Nrbf::SaveFileError);
}

} // namespace
