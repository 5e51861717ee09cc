/*
 * Finds the settings that apply now by searching the active scene, then the persistent one.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform {
namespace {

// Returns the first match in root order, or null; roots that are inactive are skipped with
// everything below them.
const RenderSettings* FindIn(const SceneContent& scene) {
    for (const auto& root : scene.roots()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        if (auto* settings = root->GetComponentInChildren<RenderSettings>(); settings != nullptr) {
            return settings;
        }
    }
    return nullptr;
}

} // namespace

// Searches afresh on each call, so the result follows scene changes.
const RenderSettings* RenderSettings::Current() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    auto& scenes = Engine::Current().scenes();
    if (const auto* found = FindIn(scenes.active())) {
        return found;
    }
    return FindIn(scenes.persistent());
}

} // namespace Platform
