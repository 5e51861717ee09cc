/*
 * Checks the point the chase camera follows, so that planes of the group stay on screen whatever
 * slots they hold. Each case asks GroupFocus for a point from the plane positions, the field of
 * view and the aspect. It then places a real camera relative to that point and projects the planes
 * through its matrices. The flight direction is +x, so rows further back have lower x values.
 */
#include "gameplay/flight/GroupFocus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// The flight scene's arrow: row r holds r + 1 planes, 1.4 apart backwards and 1 apart sideways.
std::vector<Vector3> Arrow(int rows) {
    std::vector<Vector3> planes;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i <= row; ++i) {
            // Centres the row on z = 0: row 9 lies at x = -12.6 and runs from z = -4.5 to 4.5. Ten
            // rows make 55 planes.
            planes.push_back({-1.4f * float(row), 0, float(i) - float(row) / 2});
        }
    }
    return planes;
}

class GroupFocusTest : public Testing::EngineTest {
protected:
    GroupFocus focus;
    Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();

    // Whether every plane is inside the view of the chase camera that follows the point.
    ::testing::AssertionResult AllInView(const std::vector<Vector3>& planes, float fieldOfView,
                                         float aspect) {
        const Vector3 point = focus.FocusFor(planes, fieldOfView, aspect);
        // Uses the same distances and pitch that GroupFocus holds, because the point is only right
        // for a camera placed with them. The yaw of 90 turns the camera towards +x.
        camera->transform().SetPosition(point + Vector3{-focus.behind, focus.above, 0});
        camera->transform().SetEulerAngles({focus.pitch, 90, 0});
        camera->SetFieldOfView(fieldOfView);
        camera->SetAspect(aspect);
        const Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        for (const Vector3& plane : planes) {
            const Vector4 clip = viewProjection * Vector4(plane, 1);
            // In clip space a point is within the view's sides when x and y lie between -w and w.
            // A w of zero or less means that it is not in front of the camera, and must be ruled
            // out first. Depth is not checked.
            if (clip.w <= 0 || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) {
                return ::testing::AssertionFailure()
                       << "the plane at " << plane.x << ", " << plane.z << " is out of view (focus "
                       << point.x << ", " << point.z << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(GroupFocusTest, FollowsTheLeadAloneAndKeepsSurvivorsInFarSlotsInView) {
    struct Case {
        std::string name;
        std::vector<Vector3> planes;
        float fieldOfView, aspect;
        Vector3 focus; // where the point goes; NaN where only the framing matters
    };
    // NaN marks an axis whose exact value is left open; the loop below skips it and relies on the
    // view check alone.
    const float any = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vector3> full = Arrow(10);
    const Case cases[] = {
        {"the lead alone", {{0, 0, 0}}, 38, 9.0f / 16, {0, 0, 0}},
        {"a full arrow", full, 75, 9.0f / 16, {0, 0, 0}},
        {"a full arrow on a 9:20 phone", full, 75, 0.45f, {any, 0, 0}},
        {"one survivor at a wing's rear", {{-9.8f, 0, 3.5f}}, 38, 9.0f / 16, {any, 0, 3.5f}},
        {"a pair: the lead and the last row's wing",
         {{0, 0, 0}, {-12.6f, 0, 4.5f}},
         42,
         9.0f / 16,
         {any, 0, 2.25f}},
        {"a wide pair in the last row", {{-12.6f, 0, -4.5f}, {-12.6f, 0, 4.5f}}, 42, 0.45f, {any, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 point = focus.FocusFor(c.planes, c.fieldOfView, c.aspect);
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isnan(c.focus[axis])) {
                EXPECT_NEAR(point[axis], c.focus[axis], 1e-4f) << c.name << ", axis " << axis;
            }
        }
        EXPECT_TRUE(AllInView(c.planes, c.fieldOfView, c.aspect)) << c.name;
    }
    // On the narrow phone the full arrow needs the camera further back than the lead's own point.
    EXPECT_LT(focus.FocusFor(full, 75, 0.45f).x, 0);
}

} // namespace
