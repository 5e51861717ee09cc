#pragma once

#include "core/registry/IManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"

#include <string>

namespace UI {

// Hides scene changes behind a full-screen cover. A caller fades to the cover with Fade(scene), then
// loads that scene itself once the cover has had its time; the cover fades away on its own as soon as
// that scene is the active one. The cover's object is hidden at the end of every fade, the fade to
// opaque included; the fade away shows it again at the opacity it had reached. Lives on a persistent
// object and registers itself in the manager registry when it wakes.
class FadeManager : public Platform::Component, public Core::ManagersSystem::IManager {
public:
    FadeManager() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Image> background; // the cover
    float fadeInValue = 1;                     // opacity while the screen is covered
    float fadeOutValue = 0;                    // opacity the cover fades to in the new scene
    float fadeDuration = 0.5f;                 // seconds, each way

    // Hides the cover, then registers.
    void Awake() override;
    void OnDestroy() override;

    // Covers the screen now and uncovers it when `targetScene` becomes active. A later call retargets
    // the wait; scenes other than the target leave the cover waiting.
    void Fade(const std::string& targetScene);

private:
    // Shows the cover and fades it to `endValue`, hiding it at the end. A running fade is not stopped.
    void FadeTo(float endValue, float duration);
    void OnActiveSceneChanged(Platform::Scene previous, Platform::Scene next);
    void Unsubscribe();

    Platform::TweenPtr<Platform::Sequence> _sequence;
    std::string _targetScene;
    Platform::EventToken _sceneChangedToken;
};

} // namespace UI
