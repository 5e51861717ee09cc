/*
 * Paints the current ad state over the game and decides which presses the ads take. Draw and Press
 * each fetch a fresh state from the registered ad SDK, and share BannerHeight and CloseControl so
 * that what is seen matches what reacts. Nothing is stored in the overlay itself. All rectangles
 * are in pixels with y pointing up, so y = 0 is the bottom edge.
 */
#include "platform/render/gles/AdOverlay.h"

#include "platform/engine/Time.h"
#include "platform/render/gles/UiRenderer.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/SafeArea.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform::Gles {
namespace {

// With no SDK registered this gives a default state, which the callers handle like any other.
Sdk::AdScreenState ScreenState() {
    auto sdk = Sdk::SdkRegistry::AdMediation();
    return sdk ? sdk->screenState() : Sdk::AdScreenState{};
}

// The countdown compares this with the ad's `since` and `until`, so those must be on the same game
// clock.
double Now() {
    return double(Time::time());
}

} // namespace

float AdOverlay::BannerHeight(int width, int height) {
    return BannerStrip::Height(width, height);
}

// Sits in the top right corner, sized from the shorter side but at least 40 pixels. At 1080 by
// 1920 the size is 97.2 and the margin 38.88, which puts the corner at about x 943.9, y 1783.9.
Rect AdOverlay::CloseControl(int width, int height) {
    float size = std::max(40.0f, float(std::min(width, height)) * 0.09f);
    float margin = size * 0.4f;
    return {float(width) - size - margin, float(height) - size - margin, size, size};
}

bool AdOverlay::fullscreenShowing() const {
    return ScreenState().fullscreen.has_value();
}

bool AdOverlay::Draw(UiRenderer& ui, int width, int height) {
    const Sdk::AdScreenState state = ScreenState();
    const float w = float(width), h = float(height);
    bool drawn = false;
    // Only a bottom-centre banner is drawn; Press tests the same condition, so the two must change
    // together.
    if (state.banner && state.banner->position == Sdk::BannerPosition::BottomCenter) {
        float strip = BannerHeight(width, height);
        Color background = state.banner->background;
        // A fully transparent background would let the game show through the strip, so black takes
        // its place.
        if (background.a <= 0) {
            background = Color::Black();
        }
        ui.Solid({0, 0, w, strip}, background);
        // The layout scales with the strip's height: for 100 pixels the padding is 16, the "Ad"
        // badge is 50 by 36 at (32, 32), and the text starts at x 102.
        float pad = strip * 0.16f;
        ui.Rounded({pad, pad, w - pad * 2, strip - pad * 2}, strip * 0.14f, Color(0.16f, 0.17f, 0.22f));
        ui.Rounded({pad * 2, strip * 0.32f, strip * 0.5f, strip * 0.36f}, strip * 0.08f,
                   Color(1.0f, 0.78f, 0.2f));
        ui.DrawText("Ad", {pad * 2, strip * 0.32f, strip * 0.5f, strip * 0.36f}, strip * 0.26f,
                    TextAnchor::MiddleCenter, Color(0.1f, 0.1f, 0.1f));
        ui.DrawText("Paper planes, folded fresh every day",
                    {pad * 2 + strip * 0.7f, 0, w - strip * 1.5f, strip}, strip * 0.26f,
                    TextAnchor::MiddleLeft, Color(0.92f, 0.94f, 1.0f));
        drawn = true;
    }
    if (state.fullscreen) {
        const auto& ad = *state.fullscreen;
        const bool rewarded = ad.kind == Sdk::AdScreenState::FullscreenKind::Rewarded;
        // Drawn after the banner, so the nearly opaque cover lies over it as well as over the
        // game.
        ui.Solid({0, 0, w, h}, Color(0.06f, 0.07f, 0.12f, 0.97f));
        float unit = std::min(w, h);
        Rect card{w * 0.1f, h * 0.32f, w * 0.8f, h * 0.36f};
        ui.Rounded(card, unit * 0.05f, rewarded ? Color(0.98f, 0.55f, 0.18f) : Color(0.25f, 0.55f, 0.98f));
        ui.DrawText(rewarded ? "Rewarded video" : "Advertisement",
                    {card.x, card.y + card.height * 0.62f, card.width, card.height * 0.3f}, unit * 0.075f,
                    TextAnchor::MiddleCenter, Color::White());
        // Held at zero once the end has passed, so the countdown never goes negative.
        double left = std::max(0.0, ad.until - Now());
        float radius = unit * 0.09f;
        Vector2 center{w * 0.5f, card.y + card.height * 0.36f};
        ui.Disc(center, radius, Color(1, 1, 1, 0.95f));
        // Rounded up, so 2.1 seconds left reads 3, and 0 appears only when the time is really
        // over.
        ui.DrawText(std::to_string(int(std::ceil(left))),
                    {center.x - radius, center.y - radius, radius * 2, radius * 2}, unit * 0.09f,
                    TextAnchor::MiddleCenter, Color(0.1f, 0.12f, 0.2f));
        // Progress through the ad along the card's bottom.
        double length = std::max(ad.until - ad.since, 1e-6);
        // For an ad from 10 to 15 seconds, at 12 there are 3 of 5 left, so the bar is 0.4 full.
        // The minimum length above avoids a division by zero when both times are equal.
        float done = float(std::clamp(1.0 - left / length, 0.0, 1.0));
        Rect bar{card.x + card.width * 0.1f, card.y + card.height * 0.08f, card.width * 0.8f, unit * 0.02f};
        ui.Rounded(bar, bar.height * 0.5f, Color(1, 1, 1, 0.35f));
        ui.Rounded({bar.x, bar.y, bar.width * done, bar.height}, bar.height * 0.5f, Color::White());
        ui.DrawText(rewarded ? "Watch to the end for your reward" : "Your game continues right after",
                    {0, card.y - unit * 0.16f, w, unit * 0.1f}, unit * 0.045f, TextAnchor::MiddleCenter,
                    Color(0.8f, 0.84f, 0.95f));
        Rect close = CloseControl(width, height);
        Vector2 closeCenter{close.x + close.width * 0.5f, close.y + close.height * 0.5f};
        // The disc fits inside the control's square, while Press accepts the whole square, corners
        // included.
        ui.Disc(closeCenter, close.width * 0.5f, Color(1, 1, 1, 0.2f));
        ui.DrawText("\xC3\x97", close, close.height * 0.8f, TextAnchor::MiddleCenter, Color::White());
        drawn = true;
    }
    return drawn;
}

bool AdOverlay::Press(const Vector2& point, int width, int height) {
    const Sdk::AdScreenState state = ScreenState();
    if (state.fullscreen) {
        if (CloseControl(width, height).Contains(point)) {
            if (auto* standIn =
                    dynamic_cast<Sdk::AdMediationStandIn*>(Sdk::SdkRegistry::AdMediation().get())) {
                standIn->CloseFullscreenAd();
            }
        }
        // A full-screen ad takes every press, wherever it lands, so none reaches the game beneath.
        return true;
    }
    // Testing y alone is enough, because the strip starts at the bottom edge and spans the full
    // width.
    return state.banner && state.banner->position == Sdk::BannerPosition::BottomCenter &&
           point.y <= BannerHeight(width, height);
}

} // namespace Platform::Gles
