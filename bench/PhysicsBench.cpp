// The physics frame of a level at its busiest (a full group of planes flying through rings past hanging
// obstacles while a crate wall comes apart on the ground) through the game's physics world, beside a bare
// Bullet world holding the same bodies and shapes and stepping them the same way (target in
// bench/print-figures: the ratio of the two).
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

constexpr int Planes = 50;
constexpr int Rings = 8;
constexpr int Obstacles = 20;
constexpr int Crates = 48;
// 300 steps of 0.02 make 6 simulated seconds, in which the group covers about 60 units.
constexpr int Steps = 300;
constexpr float Step = 0.02f;

// One body described without reference to either engine, so that GameWorld and BareWorld build the
// same level from the same list. A radius above zero selects a sphere, otherwise `half` gives a
// box by its half extents.
struct Body {
    Vector3 at;
    Vector3 half{0, 0, 0}; // a box; zero: a sphere of `radius`
    float radius = 0;
    enum Kind { Static, Trigger, Kinematic, Dynamic } kind = Static;
    // Both worlds test only whether this is negative: bodies from zero up are moved along with the
    // group, the others are not.
    int plane = -1; // formation slot of a plane
};

std::vector<Body> Level() {
    std::vector<Body> bodies;
    // Centred at -1 with a half height of 1, the ground has its top at height 0, where the crates
    // stand.
    bodies.push_back({{0, -1, 100}, {20, 1, 120}, 0, Body::Static}); // the ground
    for (int i = 0; i < Planes; ++i) {
        // Five rows of ten, each row higher and further back along z: plane 23 has column 3 and
        // row 2, so it starts at (-1.5, 4.2, 1.6).
        bodies.push_back({{float(i % 10) - 4.5f, 3 + float(i / 10) * 0.6f, float(i / 10) * 0.8f},
                          {0, 0, 0},
                          0.35f,
                          Body::Kinematic,
                          i});
    }
    for (int i = 0; i < Rings; ++i) {
        // Rings are box triggers on alternating sides, 9 units apart: ring 3 is at x 3.5 and z 39.
        bodies.push_back(
            {{i % 2 == 0 ? -3.5f : 3.5f, 3, 12 + float(i) * 9}, {2.5f, 2.5f, 0.3f}, 0, Body::Trigger});
    }
    for (int i = 0; i < Obstacles; ++i) {
        bodies.push_back(
            {{float(i % 4) * 3 - 4.5f, 3, 20 + float(i) * 7}, {0.6f, 0.6f, 0.6f}, 0, Body::Kinematic});
    }
    for (int i = 0; i < Crates; ++i) {
        // Eight columns and six rows. Crates are 0.5 wide but placed 0.52 apart, so they start
        // with a gap of 0.02 and not overlapping, which would make the solver push them apart at
        // once. The lowest centres at 0.25 put the bottom row exactly on the ground.
        bodies.push_back({{float(i % 8) * 0.52f + 3, 0.25f + float(i / 8) * 0.52f, 16},
                          {0.25f, 0.25f, 0.25f},
                          0,
                          Body::Dynamic});
    }
    return bodies;
}

// Where the group is at step `step`: forward at 10 units a second, sliding from side to side.
Vector3 GroupAt(int step) {
    // The place depends on the step number alone, so both worlds follow the same path. At step
    // 100, t is 2 and the group is at z 20 and x about 1.55.
    float t = float(step) * Step;
    return {std::sin(t * 1.3f) * 3, 0, t * 10};
}

double Median(std::vector<double> values) {
    // The list is taken by value because nth_element reorders it. It must not be empty; for the
    // 300 steps used here the result is the 151st smallest value.
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The game's world: objects with colliders and bodies; the planes moved by their transforms.
double GameWorld(const std::vector<Body>& bodies) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Get();
    std::vector<std::pair<Transform*, Vector3>> planes;
    for (const Body& body : bodies) {
        auto* object = GameObject::Create(body.plane >= 0 ? "Plane" : "Part");
        object->transform().SetPosition(body.at);
        if (body.radius > 0) {
            object->AddComponent<SphereCollider>()->SetRadius(body.radius);
        } else {
            auto* box = object->AddComponent<BoxCollider>();
            // SetSize is given full edge lengths here, while btBoxShape in BareWorld takes the
            // half extents as they are.
            box->SetSize(body.half * 2.0f);
            box->SetIsTrigger(body.kind == Body::Trigger);
        }
        if (body.kind == Body::Kinematic || body.kind == Body::Dynamic) {
            auto* rigid = object->AddComponent<Rigidbody>();
            rigid->SetIsKinematic(body.kind == Body::Kinematic);
            rigid->SetUseGravity(body.kind == Body::Dynamic);
        }
        if (body.plane >= 0) {
            // The starting place is kept as the plane's slot. Each step adds the group's offset to
            // it afresh, so rounding does not build up over the steps.
            planes.emplace_back(&object->transform(), body.at);
        }
    }
    world.SyncTransforms();
    std::vector<double> steps;
    for (int step = 0; step < Steps; ++step) {
        Vector3 group = GroupAt(step);
        for (auto& [transform, slot] : planes) {
            // The transforms are set before the clock starts, so the timed span holds
            // OnPhysicsStep alone.
            transform->SetPosition(slot + group);
        }
        auto start = std::chrono::steady_clock::now();
        world.OnPhysicsStep(Step);
        steps.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(steps);
}

// The same bodies in Bullet alone: plain shapes, the planes moved by their world transforms.
double BareWorld(const std::vector<Body>& bodies) {
    // Bullet's world keeps pointers to these four parts and does not own them. They are declared
    // first so that they are destroyed after the world.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Declared before the objects, the shapes outlive the bodies that point to them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::pair<btCollisionObject*, Vector3>> planes;
    for (const Body& body : bodies) {
        std::unique_ptr<btCollisionShape> shape;
        if (body.radius > 0) {
            shape = std::make_unique<btSphereShape>(body.radius);
        } else {
            shape = std::make_unique<btBoxShape>(btVector3(body.half.x, body.half.y, body.half.z));
        }
        btTransform pose(btQuaternion::getIdentity(), btVector3(body.at.x, body.at.y, body.at.z));
        if (body.kind == Body::Kinematic || body.kind == Body::Dynamic) {
            // In Bullet a mass of zero marks a body that forces do not move, and inertia is needed
            // only for the crates, which have mass 1.
            btScalar mass = body.kind == Body::Dynamic ? 1 : 0;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) {
                shape->calculateLocalInertia(mass, inertia);
            }
            // There is no motion state, so the body takes its pose from the start transform, and
            // the planes can later be moved by writing their world transform directly.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto rigid = std::make_unique<btRigidBody>(info);
            if (body.kind == Body::Kinematic) {
                rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Keeps Bullet from putting the body to sleep.
                rigid->setActivationState(DISABLE_DEACTIVATION);
            }
            world.addRigidBody(rigid.get());
            objects.push_back(std::move(rigid));
        } else {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(pose);
            if (body.kind == Body::Trigger) {
                // Overlaps are still found, but nothing is pushed away by the ring.
                object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        if (body.plane >= 0) {
            // This has to follow the push_back above. The pointer stays valid as the vector grows,
            // since the object itself lives on the heap.
            planes.emplace_back(objects.back().get(), body.at);
        }
        shapes.push_back(std::move(shape));
    }
    std::vector<double> steps;
    for (int step = 0; step < Steps; ++step) {
        Vector3 group = GroupAt(step);
        auto start = std::chrono::steady_clock::now();
        // Here the moves are inside the timed span, unlike the transform writes in GameWorld.
        for (auto& [object, slot] : planes) {
            Vector3 at = slot + group;
            object->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
        }
        // With zero as the maximum of substeps, Bullet makes one step of exactly the given length,
        // without collecting leftover time or interpolating.
        world.stepSimulation(Step, 0, Step);
        steps.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The objects are declared after the world and so are destroyed before it. They must be taken
    // out first, or the world's destructor would reach for freed bodies.
    for (auto& object : objects) {
        if (auto* rigid = btRigidBody::upcast(object.get())) {
            world.removeRigidBody(rigid);
        } else {
            world.removeCollisionObject(object.get());
        }
    }
    return Median(steps);
}

// Each iteration builds both worlds anew, so the crates start standing again. The counters hold
// the medians of the last iteration: 300 against 200 microseconds would give a ratio of 1.5. The
// benchmark's own time also includes building the worlds.
void BM_PhysicsFrameVsBareBullet(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Off);
    const std::vector<Body> bodies = Level();
    double game = 0, bare = 0;
    for (auto _ : state) {
        game = GameWorld(bodies);
        bare = BareWorld(bodies);
    }
    state.counters["game_world_us"] = game;
    state.counters["bare_bullet_us"] = bare;
    state.counters["game_vs_bare"] = bare > 0 ? game / bare : 0;
}
BENCHMARK(BM_PhysicsFrameVsBareBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
