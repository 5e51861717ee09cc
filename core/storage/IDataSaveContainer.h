#pragma once

#include "platform/net/Object.h"

namespace Core::DataStorage {

// An object whose state goes into the save file.
class IDataSaveContainer {
public:
    virtual ~IDataSaveContainer() = default;
    // The object written to the file for this container (both of the game's containers return
    // themselves).
    virtual Platform::Net::ObjectPtr GetInstance() = 0;
};

} // namespace Core::DataStorage
