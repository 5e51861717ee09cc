/*
 * Checks the interface as it stands at this moment and describes its layout problems as text.
 * CheckLayout gathers the active objects under the canvases of the active and the persistent
 * scene, then drops those that are transparent, masked away or off screen. For the rest it asks
 * the event system what lies on top at their visible middle, so that covered elements raise no
 * complaints. Controls, texts and images are then tested one by one, and the controls that were
 * kept are compared in pairs at the end. Rectangles are in screen pixels with y growing upward
 * from the bottom edge, where the banner's strip lies.
 */
#include "app/gallery/LayoutCheck.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/EventSystem.h"
#include "platform/render/text/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace App::Gallery {
using namespace Platform;

namespace {

// Built from the object up to its root, each name put in front, giving for example
// "ShopWindow/viewport".
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
        path = parent->name() + "/" + path;
    }
    return path;
}

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0. Callers need to test only the size.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The part of an element not cut away by the masks above it.
Rect Visible(const GameObject& object, const Rect& rect) {
    Rect shown = rect;
    // Starts at the object itself, so a mask on it cuts it as well. Nested masks each narrow what
    // is left.
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (const auto* mask = at->GetComponent<RectMask>(); mask != nullptr && mask->enabled()) {
            if (const Rect* clip = mask->clipRect()) {
                shown = Intersect(shown, *clip);
            }
        }
    }
    return shown;
}

// An object counts as its own descendant, which both the reachability and the overlap test rely
// on.
bool Descends(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

float Opacity(const GameObject& object) {
    return CanvasGroup::AlphaAt(object);
}

// `rect` is the part left by the masks, not the full rectangle, so controls scrolled out of a list
// cannot overlap those outside it. The pointer is borrowed for one check.
struct Interactive {
    const GameObject* object;
    Rect rect;
};

void Collect(GameObject& object, std::vector<GameObject*>& into) {
    // An inactive object ends the walk for everything below it too.
    if (!object.activeInHierarchy()) {
        return;
    }
    into.push_back(&object);
    for (const auto& child : object.children()) {
        Collect(*child, into);
    }
}

} // namespace

std::vector<std::string> CheckLayout(int screenWidth, int screenHeight, bool bannerShown,
                                     const SdfFont& font) {
    std::vector<std::string> problems;
    const float strip = bannerShown ? BannerStrip::Height(screenWidth, screenHeight) : 0.0f;
    const Rect screen{0, 0, float(screenWidth), float(screenHeight)};
    // The screen without the strip: its top is still the screen's top, only the bottom edge moves
    // up.
    const Rect usable{0, strip, float(screenWidth), float(screenHeight) - strip};
    constexpr float Slack = 1.5f; // pixels of rounding

    std::vector<GameObject*> objects;
    auto& scenes = Engine::Current().scenes();
    for (SceneContent* scene : {&scenes.active(), &scenes.persistent()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->GetComponent<Canvas>() != nullptr) {
                Collect(*root, objects);
            }
        }
    }
    auto& events = EventSystem::Get();
    std::vector<Interactive> interactive;
    for (GameObject* object : objects) {
        // Objects with a plain transform have no screen rectangle to check.
        auto* rect = dynamic_cast<RectTransform*>(&object->transform());
        if (rect == nullptr || Opacity(*object) < 0.05f) {
            continue;
        }
        Rect shown = Visible(*object, rect->screenRect());
        // Two rectangles are kept: `shown` is cut by masks only and still tells how far an element
        // sticks out, while `onScreen` gives a middle the pointer can really hit.
        Rect onScreen = Intersect(shown, screen);
        if (onScreen.width <= 0.5f || onScreen.height <= 0.5f) {
            continue; // scrolled, clipped or slid out of sight (a hidden side panel)
        }
        // Reachable: the element (or something on it) is what the pointer finds at its visible middle.
        GameObject* top = events.Topmost(onScreen.center());
        // Both directions count: a button may be hit through its label, and a label may lie on the
        // button that takes the hit. Anything else on top means the element is covered.
        const bool reachable = top != nullptr && (Descends(*top, *object) || Descends(*object, *top));

        auto* selectable = object->GetComponent<Selectable>();
        auto* graphic = rect->graphic();
        // Only a control that is enabled and takes the pointer through its graphic is tested as
        // one.
        if (selectable != nullptr && selectable->enabled() && graphic != nullptr &&
            graphic->raycastTarget() && reachable) {
            // Full-screen catchers (a tap anywhere to start) are not laid-out controls.
            bool wholeScreen = rect->screenRect().width >= screen.width - Slack &&
                               rect->screenRect().height >= screen.height * 0.8f;
            if (!wholeScreen) {
                const Rect& r = rect->screenRect();
                // The bottom is compared with the screen's edge, not the strip's, so that the
                // banner gets its own message. At 960 high with a strip of 50, a button at y = 30
                // passes here and is reported as under the banner, since 30 < 48.5.
                if (r.x < usable.x - Slack || r.x + r.width > usable.x + usable.width + Slack ||
                    r.y + r.height > usable.y + usable.height + Slack || r.y < -Slack) {
                    problems.push_back(fmt::format("{}: partly off screen", PathOf(*object)));
                } else if (shown.y < usable.y - Slack) {
                    problems.push_back(fmt::format("{}: under the banner", PathOf(*object)));
                }
                interactive.push_back({object, shown});
            }
        }
        if (auto* text = object->GetComponent<Text>();
            text != nullptr && !text->text().empty() && reachable) {
            // Screen pixels per layout unit: a box 100 units high shown 150 pixels high gives 1.5,
            // and a font size of 40 becomes 60. A box without height falls back to 1 instead of
            // dividing by zero.
            const float unit =
                rect->rectSize().y > 1e-3f ? rect->screenRect().height / rect->rectSize().y : 1.0f;
            TextFit fit;
            // The smallest size allowed is scaled like the font size, so both are in screen
            // pixels.
            fit.minPixelSize = float(text->minFontSize()) * unit;
            fit.ellipsis = text->ellipsis();
            // Lays the text out anew in its full box, not the masked part, so a half-scrolled text
            // is not taken for one that overflows.
            TextLayout layout = LayoutText(font, int(text->face()), text->text(), rect->screenRect(),
                                           float(text->fontSize()) * unit, text->alignment(), fit);
            if (layout.overflows) {
                problems.push_back(
                    fmt::format("{}: text \"{}\" does not fit its box", PathOf(*object), text->text()));
            }
            const Rect& b = layout.bounds;
            if (b.x < -Slack || b.x + b.width > screen.width + Slack ||
                b.y + b.height > screen.height + Slack) {
                problems.push_back(
                    fmt::format("{}: text \"{}\" runs off the screen", PathOf(*object), text->text()));
            }
        }
        // An image that names no sprite is left alone; only a name without a loaded sprite is a
        // problem.
        if (auto* image = object->GetComponent<Image>();
            image != nullptr && reachable && !image->spriteName().empty() && image->sprite() == nullptr) {
            problems.push_back(
                fmt::format("{}: image without its sprite \"{}\"", PathOf(*object), image->spriteName()));
        }
    }
    for (size_t i = 0; i < interactive.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < interactive.size(); ++j) {
            const Interactive& a = interactive[i];
            const Interactive& b = interactive[j];
            // A control inside another one is meant to lie on it.
            if (Descends(*a.object, *b.object) || Descends(*b.object, *a.object)) {
                continue;
            }
            Rect overlap = Intersect(a.rect, b.rect);
            // Both directions must exceed the slack, so neighbours that touch or share one pixel
            // column pass.
            if (overlap.width > Slack && overlap.height > Slack) {
                problems.push_back(fmt::format("{} and {}: overlap", PathOf(*a.object), PathOf(*b.object)));
            }
        }
    }
    return problems;
}

} // namespace App::Gallery
