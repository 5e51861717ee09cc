/*
 * Checks the data that rendering works from, not drawn pictures: mesh shape and sharing, the
 * choice of main camera, particle counts, material copies, line length and the refusal of bad font
 * paths. The mesh and font tests build their objects directly and need no engine. The camera,
 * particle and renderer tests run on the EngineTest fixture, where objects live in a scene and
 * time moves only through Frame() or engine->RunFor(), so the order of those calls is part of what
 * is tested.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SharedMeshes.h"
#include "platform/render/text/SdfFont.h"
#include "support/EngineFixture.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using namespace Platform;

namespace {

TEST(MeshFactory, EveryShapeIsWellFormed) {
    const std::pair<const char*, std::function<std::shared_ptr<Mesh>()>> shapes[] = {
        {"box",
         [] {
             return MeshFactory::Box({2, 1, 3});
         }},
        {"sphere", [] { return MeshFactory::Sphere(); }},
        {"dome", [] { return MeshFactory::Dome(); }},
        {"cylinder", [] { return MeshFactory::Cylinder(); }},
        {"torus", [] { return MeshFactory::Torus(); }},
        {"paper plane", [] { return MeshFactory::PaperPlane(); }},
        {"balloon", [] { return MeshFactory::Balloon(); }},
        {"drone", [] { return MeshFactory::Drone(); }},
        {"car", [] { return MeshFactory::Car(); }},
    };
    for (const auto& [name, make] : shapes) {
        auto mesh = make();
        // Must come first: an empty mesh would pass everything below, as its sizes all match at
        // zero and the loops never run.
        ASSERT_GT(mesh->triangleCount(), 0u) << name;
        ASSERT_EQ(mesh->triangles.size() % 3, 0u) << name;
        // Normals, uv and colors are parallel to the vertices: one index picks an entry from all
        // four, so a shorter array would be read past its end.
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(mesh->colors.size(), mesh->vertices.size()) << name;
        // An index equal to the vertex count is already out of range, hence less-than.
        for (uint32_t index : mesh->triangles) {
            ASSERT_LT(index, mesh->vertices.size()) << name;
        }
        for (const Vector3& n : mesh->normals) {
            ASSERT_NEAR(glm::length(n), 1, 1e-3f) << name;
        }
    }
}

// A closed mesh lets the renderer skip the triangles facing away, so every triangle must be wound
// clockwise seen from the side its normals point to; a wrong one would leave a hole in the shape. None is
// a point or a line (the poles of a sphere): it would cost the renderer and show nothing.
TEST(MeshFactory, EveryShapeIsClosedAndWoundTowardsItsNormals) {
    const std::pair<const char*, std::shared_ptr<Mesh>> shapes[] = {
        {"box", MeshFactory::Box({2, 1, 3})},
        {"sphere", MeshFactory::Sphere()},
        {"coarse sphere", MeshFactory::Sphere(0.5f, 3, 4)},
        {"dome", MeshFactory::Dome(0.5f, 4, 12)},
        {"cylinder", MeshFactory::Cylinder()},
        {"torus", MeshFactory::Torus()},
        {"paper plane", MeshFactory::PaperPlane()},
        {"balloon", MeshFactory::Balloon()},
        {"drone", MeshFactory::Drone()},
        {"car", MeshFactory::Car()},
    };
    for (const auto& [name, mesh] : shapes) {
        EXPECT_TRUE(mesh->closed) << name;
        int wrong = 0, flat = 0;
        // Stepping by three relies on the index count being a multiple of three, which the test
        // above asserts.
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            uint32_t a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
            // The cross product's direction follows the order of the corners and its length is
            // twice the triangle's area. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1).
            Vector3 face =
                glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
            // A flat triangle has no usable direction. Without the skip its dot product of about
            // zero could count as wrong too and blur the two tallies.
            if (glm::length(face) < 1e-7f) {
                ++flat;
                continue;
            }
            // Corner normals differ on curved shapes, so their sum stands for the whole triangle.
            // It needs no normalizing, as only the sign of the dot product is used.
            Vector3 normal = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            wrong += glm::dot(face, normal) <= 0;
        }
        EXPECT_EQ(wrong, 0) << name;
        EXPECT_EQ(flat, 0) << name;
    }
}

TEST(Mesh, AppendedMeshesStayClosedOnlyWhileEveryPartIsClosedAndUnmirrored) {
    // Its closed flag is left at the default, and it has no normals, uv or colors, so Append must
    // also cope with a part that lacks them.
    auto open = std::make_shared<Mesh>();
    open->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    open->triangles = {0, 1, 2};
    // Negating one axis reverses the winding: (0,0,0), (0,1,0), (1,0,0) becomes (0,0,0), (0,1,0),
    // (-1,0,0), and its cross product turns from (0,0,-1) to (0,0,1).
    const Matrix4 mirror = glm::scale(Matrix4(1), Vector3(-1, 1, 1));
    struct Case {
        const char* name;
        std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>> parts;
        bool closed;
    };
    // The open part is tried in both places because a flag taken only from the newest part would
    // pass with it last and fail with it first.
    const Case cases[] = {
        {"closed parts", {{MeshFactory::Box(), Matrix4(1)}, {MeshFactory::Sphere(), Matrix4(1)}}, true},
        {"an open part last", {{MeshFactory::Box(), Matrix4(1)}, {open, Matrix4(1)}}, false},
        {"an open part first", {{open, Matrix4(1)}, {MeshFactory::Box(), Matrix4(1)}}, false},
        {"a mirrored part", {{MeshFactory::Box(), Matrix4(1)}, {MeshFactory::Box(), mirror}}, false},
    };
    for (const auto& test : cases) {
        Mesh mesh;
        for (const auto& [part, placement] : test.parts) {
            mesh.Append(*part, placement);
        }
        EXPECT_EQ(mesh.closed, test.closed) << test.name;
    }
}

// Renderers draw in one call per mesh, so alike things must get the very same mesh, and unlike ones not.
TEST(SharedMeshes, OneMeshPerShapeAndSize) {
    // This compares pointers, not contents: two equal but separate boxes would fail.
    EXPECT_EQ(SharedMeshes::Box({1, 2, 3}), SharedMeshes::Box({1, 2, 3}));
    EXPECT_NE(SharedMeshes::Box({1, 2, 3}), SharedMeshes::Box({1, 2, 4}));
    EXPECT_EQ(SharedMeshes::Cylinder(0.5f, 16, 12), SharedMeshes::Cylinder(0.5f, 16, 12));
    EXPECT_NE(SharedMeshes::Cylinder(0.5f, 16, 12), SharedMeshes::Cylinder(0.5f, 16, 8));
    EXPECT_NE(SharedMeshes::Sphere(0.5f, 12, 16), SharedMeshes::Sphere(0.6f, 12, 16));
    EXPECT_EQ(SharedMeshes::Balloon(), SharedMeshes::Balloon());
    // Boxes are centred on the origin, so size {1, 2, 3} reaches half of each.
    EXPECT_EQ(SharedMeshes::Box({1, 2, 3})->boundsMax(), Vector3(0.5f, 1, 1.5f));
    // The top at 8 shows that the second argument, 16, is the full height.
    EXPECT_EQ(SharedMeshes::Cylinder(0.5f, 16, 12)->boundsMax().y, 8);
}

TEST(MeshFactory, BoxFacesPointOutwardsAndBoundsFit) {
    auto box = MeshFactory::Box({2, 4, 6});
    EXPECT_EQ(box->boundsMin(), Vector3(-1, -2, -3));
    EXPECT_EQ(box->boundsMax(), Vector3(1, 2, 3));
    // A copy is needed, since RecalculateNormals overwrites the mesh's own normals.
    auto stored = box->normals;
    box->RecalculateNormals(); // winding agrees with the stored normals
    for (size_t i = 0; i < stored.size(); ++i) {
        // For unit vectors, above 0.5 means less than 60 degrees apart; a face wound the wrong way
        // would give about -1.
        EXPECT_GT(glm::dot(stored[i], box->normals[i]), 0.5f) << i;
    }
    auto plane = MeshFactory::PaperPlane();
    EXPECT_GT(plane->boundsMax().z, 0.4f); // nose forward
}

class ParticleTest : public Testing::EngineTest {};

using CameraTest = Testing::EngineTest;

// The main camera is the first live camera of an active object tagged "MainCamera", in the scenes' order.
TEST_F(CameraTest, TheMainCameraIsTheFirstLiveTaggedOneInTheScenesOrder) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject::Create("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* rig = GameObject::Create("Rig");
    auto* later = GameObject::Create("Later");
    later->SetTag("MainCamera");
    auto* second = later->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), second);
    // Made after it, but its parent comes first in the scene.
    auto* first = GameObject::Create("First", rig->transform());
    first->SetTag("MainCamera");
    auto* inRig = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), inRig);
    // Switching off the parent is enough to rule out the child's camera, though the child itself
    // is not touched.
    rig->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the next null result can only come from Destroy.
    second->SetEnabled(true);
    Object::Destroy(second);
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera on its way out";
    // The check above ran before any frame had passed, so a destroyed camera must drop out at
    // once, not at the next frame.
    Frame();
    rig->SetActive(true);
    EXPECT_EQ(Camera::Main(), inRig);
}

TEST_F(ParticleTest, BurstEndsByItselfAndLoopsKeepGoing) {
    auto* effect = GameObject::Create("Explosion")->AddComponent<ParticleSystem>();
    // Twenty particles at time 0. They are all there at 0.1 s, and by 0.6 s both the 0.5 s
    // lifetime and the 0.2 s duration have run out.
    effect->bursts = {{0, 20}};
    effect->duration = 0.2f;
    effect->startLifetime = 0.5f;
    effect->Play();
    Frame(0.1);
    EXPECT_EQ(effect->particleCount(), 20u);
    EXPECT_TRUE(effect->IsAlive());
    engine->RunFor(0.5);
    EXPECT_EQ(effect->particleCount(), 0u);
    EXPECT_FALSE(effect->IsAlive());

    effect->looping = true;
    effect->duration = 0.25f;
    effect->Play();
    // Two seconds cover eight rounds of 0.25 s. Particles of the first burst die after 0.5 s, so
    // any left now come from later rounds.
    engine->RunFor(2);
    EXPECT_GT(effect->particleCount(), 0u);
    // No frame runs before the checks, so Stop(true) must remove the living particles itself.
    effect->Stop(true);
    EXPECT_EQ(effect->particleCount(), 0u);
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticleTest, StreamRateAndGravity) {
    auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    // Without bursts, only the stream adds to the count.
    smoke->bursts.clear();
    smoke->rateOverTime = 40;
    smoke->duration = 1;
    // Outlasts the one-second run, so no particle dies before the count: 40 per second for 1 s
    // gives 40, give or take one for frame steps.
    smoke->startLifetime = 5;
    // With no speed at the start, any downward velocity must come from gravity.
    smoke->startSpeed = 0;
    smoke->shapeRadius = 0;
    smoke->gravityModifier = 1;
    smoke->Play();
    engine->RunFor(1);
    EXPECT_NEAR(double(smoke->particleCount()), 40, 1);
    for (const auto& particle : smoke->particles()) {
        EXPECT_LT(particle.velocity.y, 0); // falling
    }
}

TEST_F(ParticleTest, RenderersCopyTheirMaterialOnlyWhenAsked) {
    auto shared = std::make_shared<Material>();
    shared->SetColor({1, 0, 0, 1});
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;
    a->material().SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->sharedMaterial->color(), Color(1, 0, 0, 1));
    // The second call must return the same copy; a fresh one made from the shared material would
    // be red again.
    EXPECT_EQ(a->material().color(), Color(0, 1, 0, 1));
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_FALSE(b->hasOwnMaterial());

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    // The two segments are 3 and 4 long. Looping adds the way back from (3,4,0) to the start, 5
    // more, which makes 12.
    EXPECT_FLOAT_EQ(line->Length(), 7);
    line->loop = true;
    EXPECT_FLOAT_EQ(line->Length(), 12);
}

} // namespace

namespace {

// A font named by TOLVANE_FONT that is no font file (a device, a FIFO, a folder) is refused at once with
// one clear error, never read on and on.
TEST(FontFile, OnlyARegularFileOfAFontsSizeIsRead) {
    // An endless device, a folder and a missing path: three ways to not be a font file, all of
    // which must end in the same error.
    for (const char* file : {"/dev/zero", "/tmp", "/no/such/font.ttf"}) {
        try {
            Platform::SdfFont font({file}, false);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << file << " was read as a font";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("cannot read the font"), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
