/*
 * Sets up the advert and reminder objects of the boot scene and the factory for the notification
 * manager. Build registers the factory first and then creates two separate objects, each marked to
 * outlive a scene change. On the advert object the three ad components are made and given their
 * keys before the manager that lists them. The reminder object only receives its icons and texts
 * here.
 */
#include "content/OutsideServices.h"

#include "core/startup/GameInitializer.h"
#include "core/utils/DontDestroyOnLoad.h"
#include "platform/engine/GameObject.h"
#include "services/ads/AppLovinAds.h"
#include "services/ads/AppLovinBannerAds.h"
#include "services/ads/AppLovinInterstitialAds.h"
#include "services/ads/AppLovinRewardedAds.h"
#include "services/ads/BannerController.h"
#include "services/ads/ServiceAccounts.h"
#include "services/notifications/AndroidNotificationSystem.h"
#include "services/notifications/GameNotificationsController.h"
#include "services/notifications/NotificationsManager.h"

namespace Content {

using namespace Core::Ads;

namespace {

// Works for any component with `type`, `androidKey` and `iosKey` members. The component's own type
// picks the ad unit, and the flag picks the platform: true for Android, false for iOS.
template <class T>
T* AddAdComponent(Platform::GameObject& object) {
    auto* component = object.AddComponent<T>();
    component->androidKey = ServiceAccounts::AdUnitId(component->type, true);
    component->iosKey = ServiceAccounts::AdUnitId(component->type, false);
    return component;
}

void BuildAds() {
    auto* object = Platform::GameObject::Create(OutsideServices::AdsObjectName);
    // The adverts must keep working after the boot scene is unloaded, so the object may not go
    // with it.
    object->AddComponent<Core::Utils::DontDestroyOnLoad>();
    auto* banner = AddAdComponent<AppLovinBannerAds>(*object);
    auto* interstitial = AddAdComponent<AppLovinInterstitialAds>(*object);
    auto* rewarded = AddAdComponent<AppLovinRewardedAds>(*object);

    auto* ads = object->AddComponent<AppLovinAds>();
    ads->sdkKey = ServiceAccounts::SdkKey();
    // Holds the same three components that were given their keys above; a new ad kind has to be
    // added to this list as well as to the object.
    ads->adComponents = {banner, interstitial, rewarded};

    // The folding scene keeps the bottom of the screen for its flaps; the banner waits for the flight.
    auto* bannerController = object->AddComponent<BannerController>();
    // Matched by scene name, so renaming the folding scene means changing this entry too.
    bannerController->scenesBlackList = {"MainScreen"};
}

void BuildReminders() {
    auto* object = Platform::GameObject::Create(OutsideServices::NotificationsObjectName);
    object->AddComponent<Core::Utils::DontDestroyOnLoad>();
    auto* reminders = object->AddComponent<Notifications::GameNotificationsController>();
    reminders->largeIcon = Core::GameInitializer::LargeIcon;
    // The three reminder kinds share the small icon; only the large one differs.
    reminders->userComebackIcon = Core::GameInitializer::SmallIcon;
    reminders->userMotivationIcon = Core::GameInitializer::SmallIcon;
    reminders->eveningIcon = Core::GameInitializer::SmallIcon;
    reminders->comebackTexts = {
        "Your squadron is still on the runway. Come back and fly!",
        "The paper planes miss their pilot. Ready for take-off?",
        "Two days without a flight? The sky is waiting for you.",
    };
    reminders->missYouTexts = {
        "We miss you! New rings are waiting in the sky.",
        "Fold, fly, repeat: your next level is ready.",
        "A new plane skin is closer than you think.",
        "How many planes will reach the finish this time?",
    };
    reminders->motivationTexts = {
        "Evening flight? One quick level before dinner.",
        "The sky is clear tonight. Time to fly!",
        "Beat your best squadron today.",
    };
}

} // namespace

void OutsideServices::RegisterManagerFactories() {
    // The system and the manager are made inside the factory, not here, and the manager receives
    // the system as a shared pointer. The number is the start-up phase.
    Core::GameInitializer::SetManagerFactory(6, [] {
        using Core::GameInitializer;
        auto system = std::make_shared<Notifications::AndroidNotificationSystem>(
            GameInitializer::ChannelId, GameInitializer::ChannelName, GameInitializer::ChannelDescription,
            GameInitializer::SmallIcon, GameInitializer::LargeIcon);
        return std::make_shared<Notifications::NotificationsManager>(system);
    });
}

void OutsideServices::Build() {
    RegisterManagerFactories();
    BuildAds();
    BuildReminders();
}

} // namespace Content
