#pragma once

#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "gameplay/folding/ClickTrigger.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldPlanesPool.h"
#include "gameplay/folding/FoldableItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "tests/core/audio/AudioFixture.h"

#include <functional>
#include <string>

namespace Testing {

// Flaps on a sheet as a fold plane's builder makes them: each flap has one tap area (a trigger box that
// is its click trigger, its only trigger and its only own collider, off until the flap is activated)
// and a hidden marker. The registry holds the value store, the autosave, the fold state and the audio.
class FoldTest : public AudioTest {
protected:
    std::shared_ptr<FoldManager> fold;

    void SetUp() override {
        AudioTest::SetUp();
        Core::ManagersSystem::ManagersHolder::AddManager(std::make_shared<Core::DataSaver>());
        auto* watcher = Platform::GameObject::Create("DataSaveWatcher")
                            ->AddComponent<Core::DataStorage::DataSaveWatcher>();
        Core::ManagersSystem::ManagersHolder::AddManager(*watcher);
        Platform::Resources::Register(FoldPlanesPool::ResourcePath,
                                      [] { return std::make_unique<FoldPlanesPool>(); });
        fold = std::make_shared<FoldManager>();
        Core::ManagersSystem::ManagersHolder::AddManager(fold);
        StartManager();
    }
    void TearDown() override {
        AudioTest::TearDown();
        Platform::Resources::Clear();
    }

    static FoldableItem* AddFlap(Platform::GameObject& parent, const std::string& name,
                                 const Platform::Vector3& position, const Platform::Vector3& endPosition,
                                 float duration = 0.5f) {
        using namespace Platform;
        auto* object = GameObject::Create(name, parent.transform());
        object->transform().SetLocalPosition(position);
        auto* tapObject = GameObject::Create("Tap", object->transform());
        auto* box = tapObject->AddComponent<BoxCollider>();
        box->SetSize({1, 0.05f, 1});
        box->SetIsTrigger(true);
        box->SetEnabled(false);
        auto* trigger = tapObject->AddComponent<ClickTrigger>();
        auto* line = GameObject::Create("DashedLine", object->transform());
        line->SetActive(false);
        auto* flap = object->AddComponent<FoldableItem>();
        flap->clickTrigger = trigger;
        flap->triggers = {trigger};
        flap->colliders = {box};
        flap->dashedLine = line;
        flap->endPosition = endPosition;
        flap->duration = duration;
        return flap;
    }

    // Builds the tree through a template, so that every component wakes with its designer data set.
    static Platform::GameObject* Build(std::function<void(Platform::GameObject&)> build) {
        Platform::Template sheet("Sheet", std::move(build));
        return Platform::Instantiate(sheet);
    }

    // The release of a press on the flap's tap area, as the event system delivers it.
    static void Tap(FoldableItem& flap) {
        Platform::PointerEventData data;
        flap.triggers[0]->OnPointerDown(data);
        flap.triggers[0]->OnPointerUp(data);
    }
    static bool Tappable(const FoldableItem& flap) { return flap.clickTrigger->Interactable(); }
    static bool MarkerShown(const FoldableItem& flap) { return flap.dashedLine->activeSelf(); }
};

} // namespace Testing
