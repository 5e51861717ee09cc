/*
 * Keeps one badge for each ring found in the active scene and lays the badges out afresh in each
 * late update. Search pairs rings with badges; LateUpdate projects the rings, drops those out of
 * view and gathers the rest in canvas units. Places are given from the nearest ring to the
 * farthest, each badge being tested against the fixed elements and the badges placed before it.
 * Only then does a last pass write sizes, positions, texts and colours to the interface objects.
 */
#include "ui/flight/RingLabels.h"

#include "gameplay/flight/Ring.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Gameplay::Fly {
using namespace Platform;

namespace {

// Rings made after the level has loaded join at the next search.
constexpr int FramesPerSearch = 30;

RectTransform& Rect(GameObject& object) {
    return static_cast<RectTransform&>(object.transform());
}

} // namespace

// A disc ignores its text, while a box widens by half its height per character, with room for at
// least two. At height 100, "+5" gives 100 * (0.5 + 0.5 * 2) = 150 and "+125" gives 250.
float RingLabels::WidthFor(const Badge& badge, const std::string& value, float height) {
    if (badge.round) {
        return height * 1.15f;
    }
    size_t glyphs = 0;
    for (char byte : value) {
        glyphs += (static_cast<unsigned char>(byte) & 0xC0) != 0x80; // UTF-8: count the first bytes only
    }
    return height * (0.5f + 0.5f * float(std::max<size_t>(glyphs, 2)));
}

RingLabels::Badge RingLabels::MakeBadge(Ring& ring) {
    Badge badge;
    badge.ring = &ring;
    badge.round = ring.bonusType == BonusType::Multiply || ring.bonusType == BonusType::Divide;
    badge.root = GameObject::CreateWith(std::make_unique<RectTransform>(), "RingBadge", &transform());
    RectTransform& rect = Rect(*badge.root);
    // Anchored to the parent's bottom left corner, with the pivot in the middle of the foot: the
    // anchored position is then the foot's middle in canvas units, just as LateUpdate works it
    // out. Plate and text stretch with the root, so only the root is ever resized.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0.5f, 0});

    auto* plateObject = GameObject::CreateWith(std::make_unique<RectTransform>(), "plate", &transform());
    plateObject->transform().SetParent(&badge.root->transform(), false);
    RectTransform& plateRect = Rect(*plateObject);
    plateRect.SetAnchorMin({0, 0});
    plateRect.SetAnchorMax({1, 1});
    plateRect.SetSizeDelta({0, 0});
    badge.plate = plateObject->AddComponent<Image>();
    badge.plate->SetSprite(&UiSprites::Atlas(), badge.round ? UiSprites::Circle : UiSprites::RoundedPanel);
    badge.plate->SetType(badge.round ? Image::Type::Simple : Image::Type::Sliced);
    badge.plate->SetRaycastTarget(false);

    auto* textObject = GameObject::CreateWith(std::make_unique<RectTransform>(), "value", &transform());
    textObject->transform().SetParent(&badge.root->transform(), false);
    RectTransform& textRect = Rect(*textObject);
    textRect.SetAnchorMin({0, 0});
    textRect.SetAnchorMax({1, 1});
    // With stretched anchors the size is relative to the badge: the text box is 8 units narrower
    // and 4 lower than the plate.
    textRect.SetSizeDelta({-8, -4});
    badge.text = textObject->AddComponent<Text>();
    badge.text->SetFace(FontFace::Display);
    badge.text->SetAlignment(TextAnchor::MiddleCenter);
    badge.text->SetColor(Color::White());
    badge.text->SetOutline({0.05f, 0.08f, 0.15f, 0.9f}, 5);
    badge.text->SetRaycastTarget(false);
    badge.text->SetEllipsis(false);
    return badge;
}

const RectTransform* RingLabels::BadgeOf(const Ring& ring) const {
    for (const Badge& badge : _badges) {
        if (badge.ring.Get() == &ring && badge.root != nullptr && badge.root->activeInHierarchy()) {
            return &Rect(*badge.root);
        }
    }
    return nullptr;
}

void RingLabels::Search() {
    _framesSinceSearch = 0;
    // Badges of rings that are gone go with them.
    std::erase_if(_badges, [](Badge& badge) {
        // The badge hangs under this component and not under the ring, so it does not vanish with
        // the ring and must be destroyed here, before its record is dropped.
        if (badge.ring) {
            return false;
        }
        if (badge.root != nullptr) {
            GameObject::Destroy(badge.root);
        }
        return true;
    });
    SceneContent& scene = Engine::Current().scenes().active();
    // Kept so that LateUpdate notices a change of scene and searches at once, whatever the frame
    // count says.
    _sceneHandle = scene.handle();
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (Ring* ring : root->GetComponentsInChildren<Ring>()) {
            bool known = std::any_of(_badges.begin(), _badges.end(),
                                     [ring](const Badge& badge) { return badge.ring.Get() == ring; });
            if (!known) {
                _badges.push_back(MakeBadge(*ring));
            }
        }
    }
}

void RingLabels::LateUpdate() {
    // The counter starts far above the limit, so the first call searches; after that a search
    // comes every 30th call, or at once in a new scene.
    if (++_framesSinceSearch >= FramesPerSearch ||
        Engine::Current().scenes().active().handle() != _sceneHandle) {
        Search();
    }
    Camera* camera = Camera::Main();
    // Screen pixels divided by this scale are canvas units. Without a canvas, or with a scale of
    // zero, 1 keeps the divisions below valid.
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    scale = scale > 0 ? scale : 1.0f;
    const float screenHeight = float(Screen::height());
    const float screenWidth = float(Screen::width());
    struct Shown {
        Badge* badge;
        float x, y, width, height, distance;
        std::string value;
    };
    std::vector<Shown> shown;
    for (Badge& badge : _badges) {
        Ring* ring = badge.ring.Get();
        bool show = camera != nullptr && ring != nullptr && ring->gameObject().activeInHierarchy();
        Vector3 screen{0, 0, 0};
        float height = 0;
        if (show) {
            // Projected as the ring is drawn, so that the badge keeps to the ring on screen.
            screen = camera->DrawnWorldToScreenPoint(ring->transform().drawnPosition() + Vector3{0, lift, 0});
            // The lower depth limit also rules out rings behind the camera. Sideways a fifth of
            // the screen is allowed beyond either edge: on 1000 pixels, x may lie between -200 and
            // 1200, and the badge is pulled back onto the screen later.
            show = screen.z > 1 && screen.z < reach && screen.x > -0.2f * screenWidth &&
                   screen.x < 1.2f * screenWidth && screen.y > 0;
        }
        if (show) {
            // The height the badge would have standing in the world at the ring, in reference pixels.
            float tanHalf = std::tan(camera->fieldOfView() * 0.5f * Math::Deg2Rad);
            // Half the screen's height spans z * tanHalf world units at the ring, which gives the
            // pixels per unit. With a worldHeight of 2.6, 1600 pixels, a depth of 40 and a 60
            // degree view, this is 2.6 * 800 / 23.1, about 90; at scale 1 a minHeight of 92 then
            // raises it to 92.
            float perspective = worldHeight * screenHeight * 0.5f / (screen.z * tanHalf) / scale;
            height = std::clamp(perspective, minHeight, maxHeight);
            // A ring so high on the screen that its badge would stick out over the top shows none yet.
            show = screen.y / scale + height <= screenHeight / scale;
        }
        if (badge.root->activeSelf() != show) {
            badge.root->SetActive(show);
        }
        if (!show) {
            continue;
        }
        // The ring's own label carries the finished text; without one the bare number is shown.
        std::string value = ring->bonusLabel ? ring->bonusLabel->text() : std::to_string(ring->bonus);
        // The entry points into _badges, which must not change until the end of this call; Search
        // has already run by now.
        shown.push_back({&badge, screen.x / scale, screen.y / scale, WidthFor(badge, value, height), height,
                         screen.z, std::move(value)});
    }
    // Rings side by side far ahead are close together on screen: a badge that would cover one already
    // placed goes up a tier, over its neighbours; only past two tiers does it shrink to fit.
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.distance < b.distance; });
    // A ring at the edge of the screen keeps its whole badge on it.
    const float canvasWidth = screenWidth / scale;
    for (Shown& item : shown) {
        // Half the width plus a margin of 8. On a canvas 1080 wide, a badge of 150 keeps its
        // middle between 83 and 997. One too wide for the canvas is centred instead, as the
        // clamp's limits would cross.
        float half = item.width / 2 + 8;
        item.x = half * 2 < canvasWidth ? std::clamp(item.x, half, canvasWidth - half) : canvasWidth / 2;
    }
    // The elements to keep clear, in canvas units like the badges (x their middle, y their foot).
    std::vector<Shown> fixed;
    for (const auto& element : keepClear) {
        if (element && element->gameObject().activeInHierarchy()) {
            const Platform::Rect& box = element->screenRect();
            fixed.push_back({nullptr,
                             (box.x + box.width / 2) / scale,
                             box.y / scale,
                             box.width / scale,
                             box.height / scale,
                             0,
                             {}});
        }
    }
    // Points into fixed and shown, so neither may grow or be reordered until the placing loop is
    // over.
    std::vector<const Shown*> placed;
    for (const Shown& element : fixed) {
        placed.push_back(&element);
    }
    // Lowers a badge that reaches into a fixed element, or within 6 units of its foot, until its
    // top is 6 below that foot. With the foot at 1000, a badge 100 high at 950 moves to 894.
    auto underFixed = [&](Shown& item) {
        for (const Shown& element : fixed) {
            bool apartX = std::abs(element.x - item.x) * 2 >= element.width + item.width + 12;
            if (!apartX && item.y + item.height + 6 > element.y && item.y < element.y + element.height) {
                item.y = element.y - 6 - item.height;
            }
        }
    };
    auto clear = [&](const Shown& item) {
        for (const Shown* other : placed) {
            // Doubled on both sides to spare the halving: two badges 150 wide are apart once their
            // middles are 156 from each other.
            bool apartX = std::abs(other->x - item.x) * 2 >= other->width + item.width + 12;
            bool apartY = item.y >= other->y + other->height + 6 || other->y >= item.y + item.height + 6;
            if (!apartX && !apartY) {
                return false;
            }
        }
        return true;
    };
    for (Shown& item : shown) {
        underFixed(item);
        float base = item.y;
        bool fits = false;
        // The first try is the place over the ring, the second a badge height plus 10 above it:
        // 100 high at 300 tries 300, then 410.
        for (int tier = 0; tier < 2 && !fits; ++tier) {
            item.y = base + float(tier) * (item.height + 10);
            fits = clear(item);
        }
        // Each step goes back to the base and takes a fifth off the height, down to half of
        // minHeight: 92 becomes 73.6, 58.9, 47.1 and then 46. After six steps the badge is placed
        // whether it fits or not.
        for (int step = 0; step < 6 && !fits; ++step) {
            item.y = base;
            item.height = std::max(item.height * 0.8f, minHeight * 0.5f);
            item.width = WidthFor(*item.badge, item.value, item.height);
            fits = clear(item);
        }
        placed.push_back(&item);
    }
    // The nearest badge draws last, over those behind it.
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.distance > b.distance; });
    for (Shown& item : shown) {
        Badge& badge = *item.badge;
        RectTransform& rect = Rect(*badge.root);
        badge.root->transform().SetAsLastSibling();
        rect.SetSizeDelta({item.width, item.height});
        rect.SetAnchoredPosition({item.x, item.y});
        badge.text->SetText(item.value);
        // Type and outline follow the badge's height, with less type on a disc: at height 100,
        // about 60 on a disc and 78 on a box. The outline never gets thinner than 3.
        badge.text->SetFontSize(int(item.height * (badge.round ? 0.6f : 0.78f)));
        badge.text->SetOutline(badge.text->outlineColor(), std::max(3.0f, item.height * 0.045f));
        Ring* ring = badge.ring.Get();
        Color color = ring->background ? ring->background->color() : Color::White();
        badge.plate->SetColor({color.r, color.g, color.b, 0.95f});
    }
}

} // namespace Gameplay::Fly
