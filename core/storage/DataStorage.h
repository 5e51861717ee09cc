#pragma once

#include "core/storage/GameAssembly.h"
#include "platform/net/List.h"

namespace Core::DataStorage {

// The root of the save file: the stored container objects, in the order the containers were registered.
class DataStorage final : public Platform::Net::Object {
public:
    DataStorage() : containers(std::make_shared<Platform::Net::List<Platform::Net::ObjectPtr>>()) {}

    std::shared_ptr<Platform::Net::List<Platform::Net::ObjectPtr>> containers;

    static std::string_view StaticTypeName() { return "Core.DataStorage.DataStorage"; }
    static std::string_view StaticAssembly() { return GameAssembly; }
    std::string_view NetTypeName() const override { return StaticTypeName(); }
    void Describe(Platform::Net::GraphBuilder& builder, Platform::Nrbf::Node& node) const override;
    static std::shared_ptr<DataStorage> Bind(const Platform::Nrbf::Node& node,
                                             Platform::Net::GraphBinder& binder);
};

} // namespace Core::DataStorage
