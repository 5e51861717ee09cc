#pragma once

#include "core/storage/GameAssembly.h"
#include "core/wallet/CurrencyType.h"
#include "core/wallet/Wallet.h"

// The player's wallet: the registry holds it under this type, and the save file records it by this name.
class PlayerWallet final : public Core::Wallet::Wallet<CurrencyType> {
public:
    PlayerWallet() = default;

    static std::string_view StaticTypeName() { return "PlayerWallet"; }
    static std::string_view StaticAssembly() { return Core::GameAssembly; }
    std::string_view NetTypeName() const override { return StaticTypeName(); }
    void Describe(Platform::Net::GraphBuilder& builder, Platform::Nrbf::Node& node) const override;
    static std::shared_ptr<PlayerWallet> Bind(const Platform::Nrbf::Node& node,
                                              Platform::Net::GraphBinder& binder);
};
