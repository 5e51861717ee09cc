#include "services/ads/ServiceAccounts.h"
#include "tests/services/ServicesFixture.h"

using namespace Core::Ads;

namespace {

class ServiceAccountsTest : public Testing::ServicesTest {};

// The settings file that ships under assets/ holds a value of the right form for every account value.
TEST_F(ServiceAccountsTest, TheShippedSettingsHoldEveryAccountValueInItsForm) {
    EXPECT_FALSE(ServiceAccounts::SdkKey().empty());
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
        EXPECT_FALSE(ServiceAccounts::AdUnitId(type, true).empty());
        EXPECT_FALSE(ServiceAccounts::AdUnitId(type, false).empty());
        EXPECT_NE(ServiceAccounts::AdUnitId(type, true), ServiceAccounts::AdUnitId(type, false));
    }
    EXPECT_EQ(ServiceAccounts::AppsFlyerDevKey().size(), 22u);
    EXPECT_EQ(ServiceAccounts::AppsFlyerStoreId().size(), 10u);
    EXPECT_EQ(ServiceAccounts::AmplitudeApiKey().size(), 32u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
}

} // namespace
