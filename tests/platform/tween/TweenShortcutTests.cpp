#include "TweenTesting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <glm/gtc/epsilon.hpp>
#include <memory>

using namespace Platform;
using Testing::TweenTest;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected) {
    if (glm::all(glm::epsilonEqual(actual, expected, 1e-4f))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected) {
    return Near(Vector3(actual, 0), Vector3(expected, 0));
}

::testing::AssertionResult Near(const Color& actual, const Color& expected) {
    Vector4 a(actual.r, actual.g, actual.b, actual.a);
    Vector4 e(expected.r, expected.g, expected.b, expected.a);
    if (glm::all(glm::epsilonEqual(a, e, 1e-5f))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") != (" << e.x << ", " << e.y
           << ", " << e.z << ", " << e.w << ")";
}

::testing::AssertionResult Turned(const Quaternion& actual, const Vector3& expectedEuler) {
    float degrees = Math::Angle(actual, Math::Euler(expectedEuler));
    if (degrees < 0.05f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << degrees << " degrees away from (" << expectedEuler.x << ", "
                                         << expectedEuler.y << ", " << expectedEuler.z << ")";
}

// Fresh targets for every case: a mover under a shifted parent (world and local positions differ), a
// turner under a turned parent (world and local rotations differ), interface elements, a camera and
// a material.
struct Targets {
    Transform* mover = nullptr;
    Transform* turner = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Slider* slider = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<Material> material = std::make_unique<Material>();

    Targets() {
        auto* shifted = GameObject::Create("Shifted");
        shifted->transform().SetLocalPosition({100, 0, 0});
        mover = &GameObject::Create("Mover", shifted->transform())->transform();
        mover->SetLocalPosition({1, 2, 3});

        auto* turned = GameObject::Create("Turned");
        turned->transform().SetLocalEulerAngles({0, 40, 0});
        turner = &GameObject::Create("Turner", turned->transform())->transform();
        turner->SetLocalEulerAngles({0, 30, 0});

        auto* panel = GameObject::CreateWith(std::make_unique<RectTransform>(), "Panel", nullptr);
        rect = static_cast<RectTransform*>(&panel->transform());
        group = panel->AddComponent<CanvasGroup>();
        image = panel->AddComponent<Image>();
        image->SetColor({1, 0.5f, 0.25f, 1});
        slider = panel->AddComponent<Slider>();
        slider->SetMaxValue(100);
        slider->SetValue(40);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
};

struct Shortcut {
    const char* name;
    std::function<TweenPtr<Tween>(Targets&)> build; // a one-second tween
    std::function<void(Targets&, double)> check;    // the property halfway (0.5) and at the end (1)
    std::function<void(Targets&)> destroy;          // destroys the tween's target
};

void DestroyMover(Targets& t) {
    Object::Destroy(&t.mover->gameObject());
}
void DestroyTurner(Targets& t) {
    Object::Destroy(&t.turner->gameObject());
}
void DestroyPanel(Targets& t) {
    Object::Destroy(&t.rect->gameObject());
}

Vector3 Lerp(const Vector3& a, const Vector3& b, double t) {
    return a + (b - a) * float(t);
}

const Shortcut Shortcuts[] = {
    {"Move",
     [](Targets& t) {
         return Tweens::Move(*t.mover, {111, 12, 3}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->position(), Lerp({101, 2, 3}, {111, 12, 3}, p)));
     },
     DestroyMover},
    {"LocalMove",
     [](Targets& t) {
         return Tweens::LocalMove(*t.mover, {11, 2, -7}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localPosition(), Lerp({1, 2, 3}, {11, 2, -7}, p)));
     },
     DestroyMover},
    {"MoveX", [](Targets& t) { return Tweens::MoveX(*t.mover, 121, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->position(), Lerp({101, 2, 3}, {121, 2, 3}, p)));
     },
     DestroyMover},
    {"MoveY", [](Targets& t) { return Tweens::MoveY(*t.mover, 12, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->position(), Lerp({101, 2, 3}, {101, 12, 3}, p)));
     },
     DestroyMover},
    {"MoveZ", [](Targets& t) { return Tweens::MoveZ(*t.mover, 13, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->position(), Lerp({101, 2, 3}, {101, 2, 13}, p)));
     },
     DestroyMover},
    {"LocalMoveX", [](Targets& t) { return Tweens::LocalMoveX(*t.mover, 11, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localPosition(), Lerp({1, 2, 3}, {11, 2, 3}, p)));
     },
     DestroyMover},
    {"LocalMoveY", [](Targets& t) { return Tweens::LocalMoveY(*t.mover, -8, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localPosition(), Lerp({1, 2, 3}, {1, -8, 3}, p)));
     },
     DestroyMover},
    {"LocalMoveZ", [](Targets& t) { return Tweens::LocalMoveZ(*t.mover, 23, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localPosition(), Lerp({1, 2, 3}, {1, 2, 23}, p)));
     },
     DestroyMover},
    // World yaw 70 to 340 the short way: back through 25.
    {"Rotate",
     [](Targets& t) {
         return Tweens::Rotate(*t.turner, {0, 340, 0}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Turned(t.turner->rotation(), {0, float(70 - 90 * p), 0}));
     },
     DestroyTurner},
    // Local yaw 30 to 300 the short way: back through -15.
    {"LocalRotate",
     [](Targets& t) {
         return Tweens::LocalRotate(*t.turner, {0, 300, 0}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Turned(t.turner->localRotation(), {0, float(30 - 90 * p), 0}));
     },
     DestroyTurner},
    // Each Euler angle on its own, the shorter way: x 0 to -10, y 30 to 90, z 0 to -90.
    {"LocalRotate, three axes",
     [](Targets& t) {
         return Tweens::LocalRotate(*t.turner, {-10, 90, -90}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Turned(t.turner->localRotation(), {float(-10 * p), float(30 + 60 * p), float(-90 * p)}));
     },
     DestroyTurner},
    {"RotateQuaternion",
     [](Targets& t) { return Tweens::RotateQuaternion(*t.turner, Math::Euler(0, 160, 0), 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Turned(t.turner->rotation(), {0, float(70 + 90 * p), 0}));
     },
     DestroyTurner},
    {"LocalRotateQuaternion",
     [](Targets& t) { return Tweens::LocalRotateQuaternion(*t.turner, Math::Euler(0, 130, 0), 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Turned(t.turner->localRotation(), {0, float(30 + 100 * p), 0}));
     },
     DestroyTurner},
    {"Scale", [](Targets& t) { return Tweens::Scale(*t.mover, Vector3(2, 3, 1), 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localScale(), Lerp({1, 1, 1}, {2, 3, 1}, p)));
     },
     DestroyMover},
    {"Scale, uniform", [](Targets& t) { return Tweens::Scale(*t.mover, 0.4f, 1); },
     [](Targets& t, double p) { EXPECT_TRUE(Near(t.mover->localScale(), Vector3(float(1 - 0.6 * p)))); },
     DestroyMover},
    {"Path",
     [](Targets& t) {
         return Tweens::Path(*t.mover, {{100, 0, 0}, {110, 0, 0}, {110, 10, 0}}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->position(), p < 1 ? Vector3(110, 0, 0) : Vector3(110, 10, 0)));
     },
     DestroyMover},
    {"LocalPath",
     [](Targets& t) {
         return Tweens::LocalPath(*t.mover, {{0, 0, 0}, {0, 0, 8}}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.mover->localPosition(), {0, 0, float(8 * p)}));
     },
     DestroyMover},
    {"Fade, group", [](Targets& t) { return Tweens::Fade(*t.group, 0.35f, 1); },
     [](Targets& t, double p) { EXPECT_FLOAT_EQ(t.group->alpha(), float(1 - 0.65 * p)); }, DestroyPanel},
    {"Fade, image", [](Targets& t) { return Tweens::Fade(*t.image, 0, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.image->color(), {1, 0.5f, 0.25f, float(1 - p)}));
     },
     DestroyPanel},
    {"Tint",
     [](Targets& t) {
         return Tweens::Tint(*t.image, {0, 0.5f, 1, 0.5f}, 1);
     },
     [](Targets& t, double p) {
         auto f = float(p);
         EXPECT_TRUE(Near(t.image->color(), {1 - f, 0.5f, 0.25f + 0.75f * f, 1 - 0.5f * f}));
     },
     DestroyPanel},
    {"AnchoredPosition",
     [](Targets& t) {
         return Tweens::AnchoredPosition(*t.rect, {100, -50}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.rect->anchoredPosition(), {float(100 * p), float(-50 * p)}));
     },
     DestroyPanel},
    {"AnchoredPositionX", [](Targets& t) { return Tweens::AnchoredPositionX(*t.rect, 40, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.rect->anchoredPosition(), {float(40 * p), 0}));
     },
     DestroyPanel},
    {"AnchoredPositionY", [](Targets& t) { return Tweens::AnchoredPositionY(*t.rect, 10, 1); },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.rect->anchoredPosition(), {0, float(10 * p)}));
     },
     DestroyPanel},
    {"AnchorMin",
     [](Targets& t) {
         return Tweens::AnchorMin(*t.rect, {1, 0}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.rect->anchorMin(), {float(0.5 + 0.5 * p), float(0.5 - 0.5 * p)}));
         EXPECT_TRUE(Near(t.rect->anchorMax(), {0.5f, 0.5f}));
     },
     DestroyPanel},
    {"AnchorMax",
     [](Targets& t) {
         return Tweens::AnchorMax(*t.rect, {1, 1}, 1);
     },
     [](Targets& t, double p) { EXPECT_TRUE(Near(t.rect->anchorMax(), Vector2(float(0.5 + 0.5 * p)))); },
     DestroyPanel},
    {"Value", [](Targets& t) { return Tweens::Value(*t.slider, 60, 1); },
     [](Targets& t, double p) { EXPECT_FLOAT_EQ(t.slider->value(), float(40 + 20 * p)); }, DestroyPanel},
    {"FieldOfView", [](Targets& t) { return Tweens::FieldOfView(*t.camera, 75, 1); },
     [](Targets& t, double p) { EXPECT_FLOAT_EQ(t.camera->fieldOfView(), float(60 + 15 * p)); },
     [](Targets& t) { Object::Destroy(t.camera); }},
    {"TextureOffset",
     [](Targets& t) {
         return Tweens::TextureOffset(*t.material, {0.5f, 1}, 1);
     },
     [](Targets& t, double p) {
         EXPECT_TRUE(Near(t.material->mainTextureOffset(), {float(0.5 * p), float(p)}));
     },
     [](Targets& t) { t.material.reset(); }},
};

TEST_F(TweenTest, EveryShortcutAnimatesItsPropertyOverItsDuration) {
    for (const Shortcut& shortcut : Shortcuts) {
        SCOPED_TRACE(shortcut.name);
        Targets targets;
        TweenPtr<Tween> tween = shortcut.build(targets);
        engine->Step(0.5);
        shortcut.check(targets, 0.5);
        engine->Step(0.5);
        shortcut.check(targets, 1);
        EXPECT_TRUE(tween->IsComplete());
    }
}

TEST_F(TweenTest, EveryShortcutDiesQuietlyWithItsTarget) {
    for (const Shortcut& shortcut : Shortcuts) {
        SCOPED_TRACE(shortcut.name);
        Targets targets;
        TweenPtr<Tween> tween = shortcut.build(targets)->OnComplete(Note("complete"))->OnKill(Note("kill"));
        engine->Step(0.25);
        shortcut.destroy(targets);
        Steps(4, 0.25);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_FALSE(tween->IsComplete());
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, SnappingShortcutsWriteWholeNumbers) {
    Targets targets;
    Tweens::LocalMove(*targets.mover, {11, 12, 13}, 1, true);
    Tweens::AnchoredPosition(*targets.rect, {10, -10}, 1, true);
    Tweens::Value(*targets.slider, 50, 1, true);
    engine->Step(0.33);
    EXPECT_EQ(targets.mover->localPosition(), Vector3(4, 5, 6));
    EXPECT_EQ(targets.rect->anchoredPosition(), Vector2(3, -3));
    EXPECT_EQ(targets.slider->value(), 43);
}

TEST_F(TweenTest, ZeroSecondRotationsLandOnTheNextUpdate) {
    // A rotation reset "immediately" still waits for the next update, then lands exactly.
    Targets targets;
    Tweens::LocalRotate(*targets.turner, {0, 90, 0}, 0)->OnComplete(Note("done"));
    EXPECT_TRUE(Turned(targets.turner->localRotation(), {0, 30, 0}));
    engine->Step(1.0 / 60);
    EXPECT_TRUE(Turned(targets.turner->localRotation(), {0, 90, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
}

} // namespace
