#pragma once

namespace Content {

// The boot scene's part for the outside services: the persistent object that carries the ad manager,
// its three ad components and the banner controller; the persistent reminder controller with its
// designer texts; and the start-up's factory for the notification manager (phase 6).
class OutsideServices {
public:
    static constexpr const char* AdsObjectName = "AppLovinAds";
    static constexpr const char* NotificationsObjectName = "GameNotificationsController";

    // Called by the boot scene's builder.
    static void Build();
    static void RegisterManagerFactories();
};

} // namespace Content
