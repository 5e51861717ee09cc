#pragma once

#include "gameplay/flight/BonusType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Gameplay::Fly {

class PlanesManager;

// A gate along the level carrying an operation on the plane count; it vanishes when anything flies
// into it and reports its operation to the level's ring counter.
class Ring : public Platform::Component {
public:
    using BonusType = Gameplay::Fly::BonusType;

    // The look of one ring type.
    struct BonusTemplate {
        BonusType type = BonusType::Add;
        std::string text = "+{0}"; // composite format; {0} is the ring's value
        Platform::Color color = Platform::Color::White();
        std::shared_ptr<Platform::Material> material;
    };

    int bonus = 1;
    BonusType bonusType = BonusType::Add;
    Platform::Ref<Platform::Text> bonusLabel;
    Platform::Ref<Platform::Image> background;
    std::vector<BonusTemplate> bonusTemplates;

    Platform::Event<BonusType, int> TriggeredEvent;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    bool initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

// The on-screen count of live planes, shown while the group has more than one.
class CountView : public Platform::Component {
public:
    Platform::Ref<Platform::Text> label;
    Platform::Ref<PlanesManager> planesManager;

    void Start() override;
    void OnDestroy() override;
    void Activate(bool active);
    void UpdateLabel();

private:
    bool _active = false;
    bool _subscribed = false;
};

} // namespace Gameplay::Fly
