// libFuzzer target for the save file reader: any input either reads or fails with a SaveFileError (or,
// for the game's own classes, an invalid cast of the root). What reads must write back to a stream that
// reads again and writes to the same bytes.
#include "core/storage/BinarySerializer.h"
#include "core/storage/DataStorage.h"
#include "gameplay/skins/SkinType.h"
#include "platform/engine/Log.h"
#include "platform/net/GraphJson.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <cstdio>
#include <cstdlib>
#include <span>

using namespace Platform;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "save reader fuzz: %s\n", what);
        std::abort();
    }
}

void Records(std::span<const std::byte> bytes) {
    try {
        Nrbf::Graph graph = Nrbf::Reader::Read(bytes);
        auto written = Nrbf::Writer::Write(graph);
        auto again = Nrbf::Writer::Write(Nrbf::Reader::Read(written));
        Check(again == written, "a written graph does not write back to the same bytes");
        (void)Net::GraphJson::Dump(graph);
    } catch (const Nrbf::SaveFileError&) {
    }
}

void Save(std::span<const std::byte> bytes) {
    using Core::DataStorage::BinarySerializer;
    using Core::DataStorage::DataStorage;
    try {
        auto storage = BinarySerializer::Deserialize<DataStorage>(bytes);
        auto image = BinarySerializer::Serialize(*storage);
        auto back = BinarySerializer::Deserialize<DataStorage>(image);
        Check(BinarySerializer::Serialize(*back) == image, "a save does not rewrite to the same bytes");
    } catch (const Nrbf::SaveFileError&) {
    } catch (const InvalidCastException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Log::SetConsoleLevel(LogLevel::Off);
        Gameplay::Skins::RegisterSkinSaveTypes();
        return true;
    }();
    (void)ready;
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    Records(bytes);
    Save(bytes);
    return 0;
}
