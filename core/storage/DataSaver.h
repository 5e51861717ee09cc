#pragma once

#include "core/registry/IManager.h"
#include "core/storage/GameAssembly.h"
#include "core/storage/IDataSaveContainer.h"
#include "platform/engine/Exceptions.h"
#include "platform/net/Boxed.h"
#include "platform/net/Dictionary.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Core {

// The string-keyed store of the game's persistent values (every key is in the value-store table: "Level",
// "PurchasedSkins", ...). It is one of the two save containers. Values are held by reference: the store
// keeps the very object that was put, so changing a collection put earlier (or got from GetData) changes
// what the next save writes. Main thread only.
class DataSaver final : public Platform::Net::Object,
                        public ManagersSystem::IManager,
                        public DataStorage::IDataSaveContainer {
public:
    using Store = Platform::Net::Dictionary<Platform::Net::StringPtr, Platform::Net::ObjectPtr>;

    DataSaver() : _data(std::make_shared<Store>()) {}

    // Stores `value` (null allowed) under `key`, replacing an earlier value.
    void PutData(std::string_view key, Platform::Net::ObjectPtr value) {
        _data->Set(Platform::Net::String::Make(key), std::move(value));
    }
    // A missing key is no error.
    void RemoveData(std::string_view key) { _data->Remove(key); }

    // The value stored under `key` as a T, or `defaultValue` (not stored) when the key is missing.
    // - T a shared_ptr<U>: a stored null is null; a stored value that is not a U is an InvalidCastException.
    // - T a primitive (int32_t): the value must be exactly a boxed T (a boxed integer of another width is an
    //   InvalidCastException, not a conversion); a stored null is a NullReferenceException.
    template <class T>
    T GetData(std::string_view key, T defaultValue) const {
        Platform::Net::ObjectPtr stored;
        if (!_data->TryGetValue(key, stored)) {
            return defaultValue;
        }
        if constexpr (IsSharedPtr<T>::value) {
            if (stored == nullptr) {
                return nullptr;
            }
            auto typed = std::dynamic_pointer_cast<typename T::element_type>(stored);
            if (typed == nullptr) {
                throw CastError(key, stored);
            }
            return typed;
        } else {
            if (stored == nullptr) {
                throw Platform::NullReferenceException();
            }
            auto* boxed = dynamic_cast<const Platform::Net::Boxed<T>*>(stored.get());
            if (boxed == nullptr) {
                throw CastError(key, stored);
            }
            return boxed->value;
        }
    }

    Platform::Net::ObjectPtr GetInstance() override { return shared_from_this(); }
    const Store& data() const { return *_data; }

    static std::string_view StaticTypeName() { return "Core.DataSaver"; }
    static std::string_view StaticAssembly() { return GameAssembly; }
    std::string_view NetTypeName() const override { return StaticTypeName(); }
    void Describe(Platform::Net::GraphBuilder& builder, Platform::Nrbf::Node& node) const override;
    static std::shared_ptr<DataSaver> Bind(const Platform::Nrbf::Node& node,
                                           Platform::Net::GraphBinder& binder);

private:
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class U>
    struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

    static Platform::InvalidCastException CastError(std::string_view key,
                                                    const Platform::Net::ObjectPtr& stored);

    std::shared_ptr<Store> _data;
};

} // namespace Core
