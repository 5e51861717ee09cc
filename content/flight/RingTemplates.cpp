#include "content/flight/RingTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <memory>

namespace Content::Flight {
using namespace Platform;
using Gameplay::Fly::BonusType;
using Gameplay::Fly::Ring;

namespace {

std::shared_ptr<Material> RingMaterial(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
}

// Gains read as cool colours, losses as warm ones, so a choice is seen before its label is read; the
// two losses are apart in hue (red, violet) and every sign is its own glyph (+ – × ÷).
Ring::BonusTemplate Look(BonusType type, const char* text, const Color& color) {
    return {type, text, color, RingMaterial(Color::White())};
}

// Rings far down the path are drawn with fewer facets: from 90 units on a ring is at most some 110 pixels
// across on a full-HD phone, and a 20-sided one is as round to within a pixel (12 sides from 200 on).
const std::shared_ptr<Mesh>& TorusMesh() {
    static const auto mesh = [] {
        auto ring = MeshFactory::Torus(RingTemplates::Radius - 0.35f, 0.35f, 32, 10);
        auto far = MeshFactory::Torus(RingTemplates::Radius - 0.35f, 0.35f, 20, 8);
        far->lod = MeshFactory::Torus(RingTemplates::Radius - 0.35f, 0.35f, 12, 6);
        far->lodDistance = 200;
        ring->lod = far;
        ring->lodDistance = 90;
        return ring;
    }();
    return mesh;
}

} // namespace

const std::vector<Ring::BonusTemplate>& RingTemplates::BonusTemplates() {
    static const std::vector<Ring::BonusTemplate> templates{
        Look(BonusType::Add, "+{0}", {0.18f, 0.80f, 0.35f, 1}),
        Look(BonusType::Subtract, "\u2013{0}", {0.90f, 0.22f, 0.20f, 1}),
        Look(BonusType::Multiply, "\u00D7{0}", {0.20f, 0.55f, 0.95f, 1}),
        Look(BonusType::Divide, "\u00F7{0}", {0.62f, 0.32f, 0.88f, 1}),
    };
    return templates;
}

Ring& RingTemplates::Build(Transform& parent, BonusType type, int value, const Vector3& localPosition) {
    const auto& looks = BonusTemplates();
    const auto look = std::find_if(looks.begin(), looks.end(),
                                   [&](const Ring::BonusTemplate& t) { return t.type == type; });
    const Color color = look != looks.end() ? look->color : Color::White();

    auto* object = GameObject::Create("Ring", parent);
    object->transform().SetLocalPosition(localPosition);
    auto* trigger = object->AddComponent<BoxCollider>();
    trigger->SetSize({RingDepth, 2 * Radius, 2 * Radius});
    trigger->SetIsTrigger(true);

    // The torus is built around y; turned a quarter about z its hole faces the flight along x.
    auto* torus = GameObject::Create("Torus", object->transform());
    torus->transform().SetLocalEulerAngles({0, 0, 90});
    auto* torusRenderer = torus->AddComponent<MeshRenderer>();
    torusRenderer->mesh = TorusMesh();
    torusRenderer->sharedMaterial = RingMaterial(color);

    // The ring's label and background hold its text and colour; the flight's interface draws them as a
    // badge over the ring (RingLabels), in the interface's font.
    auto* background = GameObject::Create("Background", object->transform());
    auto* label = GameObject::Create("Label", object->transform());

    auto* ring = object->AddComponent<Ring>();
    ring->bonus = value;
    ring->bonusType = type;
    ring->bonusLabel = label->AddComponent<Text>();
    ring->background = background->AddComponent<Image>();
    ring->bonusTemplates = looks;
    return *ring;
}

} // namespace Content::Flight
