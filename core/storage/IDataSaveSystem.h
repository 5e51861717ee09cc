#pragma once

#include "core/storage/IDataSaveContainer.h"

#include <memory>
#include <typeinfo>

namespace Core::DataStorage {

class IDataSaveSystem {
public:
    virtual ~IDataSaveSystem() = default;

    virtual void Save() = 0;
    // The first object read from the file whose class is exactly T (a subclass does not match), or null.
    template <class T>
    std::shared_ptr<T> GetDataSaveContainer() const {
        return std::static_pointer_cast<T>(FindStoredContainer(typeid(T)));
    }
    virtual void AddSaveContainer(std::shared_ptr<IDataSaveContainer> container) = 0;
    virtual void RemoveDataSaveContainer(const IDataSaveContainer& container) = 0;
    virtual void RemoveAll() = 0;

protected:
    // What GetDataSaveContainer<T> finds: an object whose dynamic type is exactly `type`.
    virtual Platform::Net::ObjectPtr FindStoredContainer(const std::type_info& type) const = 0;
};

} // namespace Core::DataStorage
