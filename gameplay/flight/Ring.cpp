/*
 * Styles a ring from the template that matches its type, registers it with the bonus manager, and
 * turns a trigger contact into an event carrying its operation. The plane counter listens to the
 * planes manager from Start until OnDestroy, and the flag set by Activate gates each refresh.
 */
#include "gameplay/flight/Ring.h"

#include "core/registry/ManagerReference.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/engine/CompositeFormat.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace Gameplay::Fly {
using namespace Platform;

void Ring::Awake() {
    auto look = std::find_if(bonusTemplates.begin(), bonusTemplates.end(),
                             [&](const BonusTemplate& t) { return t.type == bonusType; });
    // Without a matching template the label and background keep their designed look; among
    // duplicates the first wins.
    if (look == bonusTemplates.end()) {
        return;
    }
    if (bonusLabel) {
        bonusLabel->SetFontMaterial(look->material.get());
        bonusLabel->SetText(CompositeFormatOf(look->text, bonus));
    }
    if (background) {
        background->SetColor(look->color);
    }
}

// Joins the level's ring counter as soon as there is one; until then the lookup fails quietly and is
// tried again next frame.
void Ring::Update() {
    if (_initialized) {
        return;
    }
    Core::ManagersSystem::ManagerReference<BonusManager> bonusManager;
    try {
        BonusManager& manager = bonusManager.Value();
        // Set only once Value() has succeeded: a failed lookup throws before this, so the flag
        // stays false and the next frame retries.
        _initialized = true;
        manager.AddRing(*this);
    } catch (const NotFoundException&) {
    }
}

void Ring::OnTriggerEnter(Collider&) {
    gameObject().SetActive(false);
    TriggeredEvent.Invoke(bonusType, bonus);
}

void CountView::Start() {
    UpdateLabel();
    if (planesManager) {
        planesManager->PlanesUpdated.Add(this, &CountView::UpdateLabel);
        _subscribed = true;
    }
}

void CountView::OnDestroy() {
    if (_subscribed && planesManager) {
        planesManager->PlanesUpdated.Remove(this, &CountView::UpdateLabel);
    }
}

void CountView::Activate(bool active) {
    _active = active;
    gameObject().SetActive(active);
}

void CountView::UpdateLabel() {
    // Keeps a count change from showing a view that Activate(false) has hidden.
    if (!_active || !planesManager) {
        return;
    }
    int planes = planesManager->PlanesCount();
    gameObject().SetActive(planes > 1);
    if (label) {
        label->SetText(std::to_string(planes));
    }
}

} // namespace Gameplay::Fly
