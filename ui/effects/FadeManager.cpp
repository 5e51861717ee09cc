/*
 * Fade starts covering the screen, remembers the target scene and listens for scene changes; when
 * the target becomes active, the listener is dropped and the cover fades out. An empty background
 * skips the visuals, but the wait still runs.
 */
#include "ui/effects/FadeManager.h"

#include "core/registry/ManagersHolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace UI {
using namespace Platform;

void FadeManager::Awake() {
    if (background) {
        background->gameObject().SetActive(false);
    }
    Core::ManagersSystem::ManagersHolder::AddManager(*this);
}

void FadeManager::OnDestroy() {
    Unsubscribe();
}

void FadeManager::Fade(const std::string& targetScene) {
    FadeTo(fadeInValue, fadeDuration);
    _targetScene = targetScene;
    // One subscription however many fades are asked for: the last target is the one waited for.
    if (!_sceneChangedToken) {
        _sceneChangedToken =
            Engine::Current().scenes().activeSceneChanged.Add([this](Scene previous, Scene next) {
                OnActiveSceneChanged(std::move(previous), std::move(next));
            });
    }
}

void FadeManager::FadeTo(float endValue, float duration) {
    if (!background) {
        return;
    }
    background->gameObject().SetActive(true);
    // The callback holds its own reference to the cover and checks it, since the image may be gone
    // when the fade ends.
    Ref<Image> cover = background;
    _sequence =
        Sequence::Create()->Append(Tweens::Fade(*background, endValue, duration))->AppendCallback([cover] {
            if (cover) {
                cover->gameObject().SetActive(false);
            }
        });
}

void FadeManager::OnActiveSceneChanged(Scene, Scene next) {
    if (next.name != _targetScene) {
        return;
    }
    Unsubscribe();
    FadeTo(fadeOutValue, fadeDuration);
}

void FadeManager::Unsubscribe() {
    // The engine may already be gone when this runs from OnDestroy. The token is cleared either
    // way, which lets a later Fade subscribe anew.
    if (_sceneChangedToken && Engine::HasCurrent()) {
        Engine::Current().scenes().activeSceneChanged.Remove(_sceneChangedToken);
    }
    _sceneChangedToken = {};
}

} // namespace UI
