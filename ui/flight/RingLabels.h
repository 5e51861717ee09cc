#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Platform {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Gameplay::Fly {

class Ring;

// The rings' values, drawn in the interface's font on badges that hang over the rings on screen: they
// face the camera, grow as a ring comes closer and never shrink below a size that reads, so that the
// next pair can be compared in time to choose. The badge takes the ring's colour and a shape of its
// operation's family (a rounded box for + and –, a disc for × and ÷), and the operation's sign leads the
// number, so no two operations rely on colour alone. Each ring's text and colour are those the ring set
// on its own label and background; a ring that has fired takes its badge with it.
class RingLabels : public Platform::Component {
public:
    Platform::Ref<Platform::Canvas> canvas;
    float lift = 4.6f;        // world units from a ring's centre up to its badge's foot
    float worldHeight = 2.6f; // the badge's height as if it stood in the world there
    float minHeight = 92;     // reference pixels: the smallest a badge gets
    float maxHeight = 190;    // and the largest
    float reach = 190;        // rings further ahead than this (world units) show no badge yet
    // Interface elements a badge never covers (the level number, the settings button): a badge that would
    // reach into one hangs just under it.
    std::vector<Platform::Ref<Platform::RectTransform>> keepClear;

    void LateUpdate() override;

    // The badge shown over a ring, or null while it shows none.
    const Platform::RectTransform* BadgeOf(const Ring& ring) const;

private:
    struct Badge {
        Platform::Ref<Ring> ring;
        Platform::GameObject* root = nullptr;
        Platform::Image* plate = nullptr;
        Platform::Text* text = nullptr;
        bool round = false;
    };

    void Search();
    static float WidthFor(const Badge& badge, const std::string& value, float height);
    Badge MakeBadge(Ring& ring);

    std::vector<Badge> _badges;
    int _framesSinceSearch = 1 << 20;
    int _sceneHandle = 0;
};

} // namespace Gameplay::Fly
