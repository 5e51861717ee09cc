/*
 * Writes and reads the root object of the save file as a record with one member, the container
 * list. Describe and Bind must name that member alike, or a written file could not be read back.
 */
#include "core/storage/DataStorage.h"

namespace Core::DataStorage {

using namespace Platform;
using Containers = std::shared_ptr<Net::List<Net::ObjectPtr>>;

void DataStorage::Describe(Net::GraphBuilder& builder, Nrbf::Node& node) const {
    static const Nrbf::ClassInfo info{std::string(StaticTypeName()),
                                      std::string(StaticAssembly()),
                                      {"containers"},
                                      {Net::SlotTraits<Containers>::TypeOf()}};
    node.classInfo = &info;
    node.values = {Net::SlotTraits<Containers>::ToValue(containers, builder)};
}

std::shared_ptr<DataStorage> DataStorage::Bind(const Nrbf::Node& node, Net::GraphBinder& binder) {
    binder.ExpectClass(node, StaticTypeName(), {"containers"});
    auto storage = std::make_shared<DataStorage>();
    // The root is known to the binder before its containers are bound, in case one refers back to
    // it.
    binder.Remember(node, storage);
    storage->containers =
        Net::SlotTraits<Containers>::FromValue(binder.Member(node, "containers"), binder, node);
    if (storage->containers == nullptr) {
        Net::GraphBinder::Fail(node, "the storage has no container list");
    }
    return storage;
}

} // namespace Core::DataStorage
