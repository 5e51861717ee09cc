/*
 * Turns live save objects into file bytes and back by way of an intermediate NRBF graph: building
 * the graph is split from encoding it, so the two halves can run on different threads.
 */
#include "core/storage/BinarySerializer.h"

#include "core/storage/SaveTypes.h"
#include "platform/net/GraphBinder.h"
#include "platform/net/GraphBuilder.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

namespace Core::DataStorage {

using namespace Platform;

std::vector<std::byte> BinarySerializer::Serialize(const Net::Object& graph) {
    return Write(Snapshot(graph));
}

Nrbf::Graph BinarySerializer::Snapshot(const Net::Object& graph) {
    return Net::GraphBuilder::Build(graph);
}

std::vector<std::byte> BinarySerializer::Write(const Nrbf::Graph& snapshot) {
    return Nrbf::Writer::Write(snapshot);
}

Net::ObjectPtr BinarySerializer::DeserializeObject(std::span<const std::byte> bytes) {
    // Registered on every read, ahead of the binding, so callers need no set-up step.
    RegisterSaveTypes();
    Nrbf::Graph graph = Nrbf::Reader::Read(bytes);
    Net::GraphBinder binder(graph);
    return binder.BindObject(Nrbf::Value::Of(graph.root));
}

} // namespace Core::DataStorage
