/*
 * Checks the mapping between world and screen, and the way from a pointer event to a component on
 * a collider. Events are queued first and take effect in the next Frame, where a press goes to the
 * collider under the pointer and the release to the object that was pressed.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/ColliderRaycaster.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerHandlers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class Flap : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

class ColliderInputTest : public Testing::EngineTest {
protected:
    Camera* camera = nullptr;
    void SetUp() override {
        auto* object = GameObject::Create("Main Camera");
        // Camera::Main finds the camera by this tag.
        object->SetTag("MainCamera");
        object->transform().SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
        ColliderRaycaster::Install();
    }
};

TEST_F(ColliderInputTest, CameraMapsWorldAndScreenBothWays) {
    EXPECT_EQ(Camera::Main(), camera);
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The camera looks along +z from z = -10, so the world origin lies at the screen centre, at
    // depth 10.
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    Vector3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(up.y, 960); // y grows upwards on screen
    Vector3 right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 540);

    Vector3 origin, direction;
    camera->ScreenPointToRay({right.x, right.y}, origin, direction);
    // Solves origin.z + t * direction.z = 0 for t, which holds for a direction of any length.
    Vector3 along = origin + direction * ((0 - origin.z) / direction.z); // where the ray crosses z = 0
    EXPECT_NEAR(along.x, 1, 1e-3f);
    EXPECT_NEAR(along.y, 0, 1e-3f);
}

TEST_F(ColliderInputTest, PressOnAColliderAndReleaseAnywhereReachIt) {
    auto* flapObject = GameObject::Create("Flap");
    // Centred on the world origin, so it covers the screen centre pressed below.
    flapObject->AddComponent<BoxCollider>()->SetSize({2, 2, 0.1f});
    auto* flap = flapObject->AddComponent<Flap>();
    auto& events = EventSystem::Get();
    events.Enqueue({PointerAction::Down, {540, 960}});
    Frame();
    events.Enqueue({PointerAction::Up, {10, 10}}); // released far off the flap
    Frame();
    EXPECT_EQ(flap->downs, 1);
    EXPECT_EQ(flap->ups, 1);
    events.Enqueue({PointerAction::Down, {10, 10}});
    Frame();
    // This press misses the box, so the count stays.
    EXPECT_EQ(flap->downs, 1);
    // Were there no screen point, the fallback (0, 0) would fail the comparison.
    EXPECT_EQ(events.ScreenPointOf(*flapObject).value_or(Vector2(0)), Vector2(540, 960));
}

} // namespace
