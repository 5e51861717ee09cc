#pragma once

#include "core/storage/IDataSaveContainer.h"
#include "core/wallet/IWallet.h"
#include "platform/engine/Event.h"
#include "platform/net/Dictionary.h"

#include <memory>

namespace Core::Wallet {

// The amount of each currency, as arbitrary-precision integers. A save container: its dictionary goes
// into the save file (recorded by the concrete wallet class as "Wallet`1+_wallet", the base class's
// field); WalletUpdated, raised after every change with the currency that changed, does not. There is no
// lower bound: callers check a balance before they spend it. Main thread only.
template <class T>
class Wallet : public IWallet<T>, public Platform::Net::Object, public DataStorage::IDataSaveContainer {
public:
    using Amounts = Platform::Net::Dictionary<T, Platform::Net::BigInteger>;

    Platform::Event<T> WalletUpdated;

    // Asking for a currency never set creates its entry with 0 (and that entry is saved); no event.
    Platform::Net::BigInteger GetCurrency(T type) override {
        CheckCurrencyExistence(type);
        return _wallet->At(type);
    }
    void SetCurrency(T type, const Platform::Net::BigInteger& value) override {
        CheckCurrencyExistence(type);
        _wallet->Set(type, value);
        WalletUpdated.Invoke(type);
    }
    void IncreaseCurrency(T type, const Platform::Net::BigInteger& value) override {
        CheckCurrencyExistence(type);
        _wallet->Set(type, _wallet->At(type) + value);
        WalletUpdated.Invoke(type);
    }
    void DecreaseCurrency(T type, const Platform::Net::BigInteger& value) override {
        CheckCurrencyExistence(type);
        _wallet->Set(type, _wallet->At(type) - value);
        WalletUpdated.Invoke(type);
    }

    Platform::Net::ObjectPtr GetInstance() override { return this->shared_from_this(); }
    const Amounts& amounts() const { return *_wallet; }

    // The record's one member, named after the base class that declares it.
    static constexpr std::string_view WalletMember = "Wallet`1+_wallet";

protected:
    Wallet() : _wallet(std::make_shared<Amounts>()) {}

    void CheckCurrencyExistence(T type) {
        if (!_wallet->ContainsKey(type)) {
            _wallet->Add(type, Platform::Net::BigInteger(0));
        }
    }

    // The concrete class's record: its name and library, and the base class's member.
    static Platform::Nrbf::ClassInfo MakeInfo(std::string_view typeName, std::string_view assembly) {
        return Platform::Nrbf::ClassInfo{std::string(typeName),
                                         std::string(assembly),
                                         {std::string(WalletMember)},
                                         {Platform::Net::SlotTraits<std::shared_ptr<Amounts>>::TypeOf()}};
    }
    void DescribeWallet(const Platform::Nrbf::ClassInfo& info, Platform::Net::GraphBuilder& builder,
                        Platform::Nrbf::Node& node) const {
        node.classInfo = &info;
        node.values = {Platform::Net::SlotTraits<std::shared_ptr<Amounts>>::ToValue(_wallet, builder)};
    }
    void BindWallet(const Platform::Nrbf::Node& node, Platform::Net::GraphBinder& binder) {
        _wallet = Platform::Net::SlotTraits<std::shared_ptr<Amounts>>::FromValue(
            binder.Member(node, WalletMember), binder, node);
        if (_wallet == nullptr) {
            Platform::Net::GraphBinder::Fail(node, "the wallet has no amounts");
        }
    }

    std::shared_ptr<Amounts> _wallet;
};

} // namespace Core::Wallet
