/*
 * Carries the value store to and from the save file's object graph: Describe lays it out as a
 * class record with the single member _data, and Bind rebuilds it from one.
 */
#include "core/storage/DataSaver.h"

namespace Core {

using namespace Platform;
using StorePtr = std::shared_ptr<DataSaver::Store>;

InvalidCastException DataSaver::CastError(std::string_view key, const Net::ObjectPtr& stored) {
    return InvalidCastException("Specified cast is not valid. (\"" + std::string(key) + "\" holds " +
                                std::string(stored->NetTypeName()) + ".)");
}

void DataSaver::Describe(Net::GraphBuilder& builder, Nrbf::Node& node) const {
    static const Nrbf::ClassInfo info{std::string(StaticTypeName()),
                                      std::string(StaticAssembly()),
                                      {"_data"},
                                      {Net::SlotTraits<StorePtr>::TypeOf()}};
    // The node keeps only the address, so info is static and outlives this call.
    node.classInfo = &info;
    node.values = {Net::SlotTraits<StorePtr>::ToValue(_data, builder)};
}

std::shared_ptr<DataSaver> DataSaver::Bind(const Nrbf::Node& node, Net::GraphBinder& binder) {
    binder.ExpectClass(node, StaticTypeName(), {"_data"});
    auto saver = std::make_shared<DataSaver>();
    // Remembered before the dictionary is read, so the node already has its object while the
    // values inside are bound.
    binder.Remember(node, saver);
    saver->_data = Net::SlotTraits<StorePtr>::FromValue(binder.Member(node, "_data"), binder, node);
    // PutData, RemoveData and GetData use _data without a null check.
    if (saver->_data == nullptr) {
        Net::GraphBinder::Fail(node, "the value store has no dictionary");
    }
    return saver;
}

} // namespace Core
