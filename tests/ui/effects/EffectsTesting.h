#pragma once

#include "core/registry/ManagersHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>

namespace Testing {

// A fresh engine with linear default eases (values at known times are easy to state), a clock of the
// time stepped so far, and a journal whose notes carry that time.
class EffectsTest : public EngineTest {
protected:
    void SetUp() override {
        Core::ManagersSystem::ManagersHolder::ClearForTests();
        Platform::Easing::SetDefault(Platform::Ease::Linear);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Platform::Easing::SetDefault(Platform::Ease::OutQuad);
        Core::ManagersSystem::ManagersHolder::ClearForTests();
    }

    // Frames of `seconds` each; `now` ends as the time stepped so far.
    void Steps(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) {
            now += seconds;
            engine->Step(seconds);
        }
    }

    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] { journal.Add(fmt::format("{} {:.2f}", name, now)); };
    }

    // An interface element (a RectTransform), as a root or a child.
    static Platform::GameObject* Element(const std::string& name, Platform::Transform* parent = nullptr) {
        return Platform::GameObject::CreateWith(std::make_unique<Platform::RectTransform>(), name, parent);
    }
    static Platform::RectTransform& Rect(Platform::GameObject& object) {
        return static_cast<Platform::RectTransform&>(object.transform());
    }

    // Adds T to `object` and wakes it only after `configure` has set its fields, as a scene or a
    // template does with designer settings.
    template <class T>
    static T* Configured(Platform::GameObject& object, const std::function<void(T&)>& configure) {
        const bool wasActive = object.activeSelf();
        object.SetActive(false);
        T* component = object.AddComponent<T>();
        configure(*component);
        object.SetActive(wasActive);
        return component;
    }

    double now = 0;
    Journal journal;
};

} // namespace Testing
