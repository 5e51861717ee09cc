/*
 * Lets code read and change balances by currency key without knowing the concrete wallet; the
 * changing calls return nothing, so a new balance takes another GetCurrency.
 */
#pragma once

#include "core/registry/IManager.h"
#include "platform/net/BigInteger.h"

namespace Core::Wallet {

template <class T>
class IWallet : public ManagersSystem::IManager {
public:
    virtual Platform::Net::BigInteger GetCurrency(T type) = 0;
    virtual void SetCurrency(T type, const Platform::Net::BigInteger& value) = 0;
    virtual void IncreaseCurrency(T type, const Platform::Net::BigInteger& value) = 0;
    virtual void DecreaseCurrency(T type, const Platform::Net::BigInteger& value) = 0;
};

} // namespace Core::Wallet
