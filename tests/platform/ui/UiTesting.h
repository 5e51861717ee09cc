/*
 * Gives UI tests a canvas with its scaler, and helpers that place rectangles and widgets under a
 * parent and tap them. SetUp sets the screen size before it creates the canvas, so a derived
 * fixture calls it first and then adds its own elements. Tap runs the frame that handles its
 * events, so a test can check the outcome as soon as it returns.
 */
#pragma once

#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/UiElements.h"

#include <memory>
#include <string>

namespace Testing {

// A scaled canvas on the default phone screen, and helpers that add elements to it. The screen size
// is global: tests that change it get it back at the end.
class UiTest : public EngineTest {
protected:
    Platform::Canvas* canvas = nullptr;
    Platform::CanvasScaler* scaler = nullptr;

    void SetUp() override {
        Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
        canvas = NewCanvas("Canvas");
        // NewCanvas returns only the canvas, so the scaler it added is fetched from the same
        // object.
        scaler = canvas->GetComponent<Platform::CanvasScaler>();
    }
    void TearDown() override {
        // The engine's teardown runs first, so the screen size changes back only after that
        // cleanup is done.
        EngineTest::TearDown();
        Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
    }

    static Platform::Canvas* NewCanvas(const std::string& name) {
        auto* root =
            Platform::GameObject::CreateWith(std::make_unique<Platform::RectTransform>(), name, nullptr);
        root->AddComponent<Platform::CanvasScaler>();
        return root->AddComponent<Platform::Canvas>();
    }

    static Platform::RectTransform* Element(const std::string& name, Platform::Transform& parent,
                                            Platform::Vector2 corner = {0, 0},
                                            Platform::Vector2 size = {100, 100}) {
        return NewElement(name, parent, corner, size);
    }

    template <class Widget>
    Widget* Widgeted(const std::string& name, Platform::Transform& parent, Platform::Vector2 corner,
                     Platform::Vector2 size = {100, 100}) {
        auto& object = Element(name, parent, corner, size)->gameObject();
        // The Image goes on first, so it is already on the object when the widget is added.
        object.AddComponent<Platform::Image>();
        return object.AddComponent<Widget>();
    }

    void Tap(Platform::Vector2 point) {
        auto& events = Platform::EventSystem::Get();
        // Press and release at the same point are queued together and handled by the single frame
        // below, so one call makes a whole click.
        events.Enqueue({Platform::PointerAction::Down, point});
        events.Enqueue({Platform::PointerAction::Up, point});
        Frame();
    }
};

} // namespace Testing
