/*
 * Writes the player's wallet to its save record and reads it back, leaving the amounts to the base
 * class.
 */
#include "core/wallet/PlayerWallet.h"

using namespace Platform;

void PlayerWallet::Describe(Net::GraphBuilder& builder, Nrbf::Node& node) const {
    // Static because the node keeps only a pointer to it, which must stay valid after this call.
    static const Nrbf::ClassInfo info = MakeInfo(StaticTypeName(), StaticAssembly());
    DescribeWallet(info, builder, node);
}

std::shared_ptr<PlayerWallet> PlayerWallet::Bind(const Nrbf::Node& node, Net::GraphBinder& binder) {
    binder.ExpectClass(node, StaticTypeName(), {WalletMember});
    auto wallet = std::make_shared<PlayerWallet>();
    binder.Remember(node, wallet);
    wallet->BindWallet(node, binder);
    return wallet;
}
