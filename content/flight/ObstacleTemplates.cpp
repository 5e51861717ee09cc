/*
 * Builds the hazards of a flight level out of game objects, colliders, bodies and gameplay
 * components. Build picks the builder for an entry's kind and hands it the fields that kind uses;
 * the builder places a new object under the parent and wires the gameplay component to the parts
 * it drives. Drones and floating blocks are a single tagged object, while the bomb, bar and car
 * sit under an untagged root that is what the caller gets back. Reach repeats the builders' sizes
 * as plain numbers, so a change of size in a builder has to be carried over there by hand.
 */
#include "content/flight/ObstacleTemplates.h"

#include "content/MeshDetail.h"
#include "content/flight/ParticleBursts.h"
#include "core/audio/GameSounds.h"
#include "gameplay/flight/Obstacles.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SharedMeshes.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Content::Flight {
using namespace Platform;
using Kind = LevelDescription::ObstacleKind;

namespace {

constexpr const char* ObstacleTag = "Obstacle";

// Makes a new material on each call, so recolouring one part later leaves the others as they are.
std::shared_ptr<Material> Colored(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
}

MeshRenderer& Draw(GameObject& object, const std::shared_ptr<Mesh>& mesh, const Color& color) {
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = Colored(color);
    return *renderer;
}

Rigidbody& Kinematic(GameObject& object) {
    auto* body = object.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    return *body;
}

// A burst that waits to be played by its hazard.
ParticleSystem& Burst(GameObject& parent, const Color& color) {
    // The particle system gets a child object of its own at the parent's origin, so it moves with
    // the parent: a falling bomb bursts where it is, not where it hung.
    auto* object = GameObject::Create("Burst", parent.transform());
    return AddBurst(*object, {.duration = 0.6f,
                              .lifetime = 0.7f,
                              .speed = 9,
                              .size = 0.5f,
                              .color = color,
                              .count = 40,
                              .radius = 0.6f,
                              .gravity = 0.4f});
}

// The bomb and the balloons with coarser copies for the distance (most of them are far down the path).
// Near, each keeps its full rings; its coarser copies have half as many rings as segments, so that their
// outline from top to bottom has as many corners as the one round their middle and strays no more.
const std::shared_ptr<Mesh>& BombMesh() {
    // Built on the first call and then shared by every bomb, so a change to the returned mesh
    // shows on all of them. The copies form a chain, 16 segments to 12 to 8, each mesh holding the
    // next one and the distance for it. The radius 1.1 is repeated in the distances and in the
    // bomb's collider; keep them equal.
    static const auto mesh = [] {
        auto bomb = MeshFactory::Sphere(1.1f, 12, 16);
        auto coarser = MeshFactory::Sphere(1.1f, 6, 12);
        coarser->lod = MeshFactory::Sphere(1.1f, 4, 8);
        coarser->lodDistance = MeshDetail::From12To8(1.1f);
        bomb->lod = coarser;
        bomb->lodDistance = MeshDetail::From16To12(1.1f);
        return bomb;
    }();
    return mesh;
}

const std::shared_ptr<Mesh>& BalloonMesh() {
    static const auto mesh = [] {
        // The body is half a unit round, stretched to 0.6 high.
        auto balloon = MeshFactory::Balloon(12, 16);
        // The same chain as the bomb's. The distances are worked out from 0.6, the larger of the
        // body's two half extents.
        auto coarser = MeshFactory::Balloon(6, 12);
        coarser->lod = MeshFactory::Balloon(4, 8);
        coarser->lodDistance = MeshDetail::From12To8(0.6f);
        balloon->lod = coarser;
        balloon->lodDistance = MeshDetail::From16To12(0.6f);
        return balloon;
    }();
    return mesh;
}

AudioClip* ExplosionSound() {
    return Resources::Load<AudioClip>(Core::Audio::GameSounds::Explosion);
}

} // namespace

GameObject& ObstacleTemplates::Build(Transform& parent, const LevelDescription::ObstacleEntry& entry) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a builder. The return after the switch serves only a value outside the enum, which
    // becomes a bomb.
    switch (entry.kind) {
    case Kind::Bomb:
        return Bomb(parent, entry.position, entry.balloons);
    case Kind::Drone:
        return Drone(parent, entry.position);
    case Kind::RotatingBar:
        return RotatingBar(parent, entry.position, entry.length, entry.spin);
    case Kind::Levitating:
        return Levitating(parent, entry.position, entry.size, entry.to, entry.duration, entry.loops);
    case Kind::Car:
        return Car(parent, entry.position, entry.route, entry.lap);
    }
    return Bomb(parent, entry.position, entry.balloons);
}

// Measured from the entry's position and the same in both directions, so it is a half extent and
// not a full length.
float ObstacleTemplates::Reach(const LevelDescription::ObstacleEntry& entry) {
    switch (entry.kind) {
    case Kind::Bomb:
        // Covers the bomb's radius of 1.1 and a balloon's 0.55 * 1.8 = 0.99. The balloons spread
        // along z, so their number does not matter here.
        return 2;
    case Kind::Drone:
        // The drone's box is 1.4 * 2.5 = 3.5 wide, and half its diagonal is about 2.47, so this
        // holds however the drone is turned about the vertical.
        return 2.5f;
    case Kind::RotatingBar:
        // A bar spinning about anything but the flight axis sweeps along the flight too.
        return entry.spin.y != 0 || entry.spin.z != 0 ? entry.length / 2 + 0.5f : 0.5f;
    case Kind::Levitating:
        return entry.size.x / 2;
    case Kind::Car: {
        float reach = 0;
        for (const Vector2& point : entry.route) {
            // The sign is dropped, so the farther side counts for both: a route from x -4 to 6
            // gives 6, and 9 with the margin below.
            reach = std::max(reach, std::abs(point.x));
        }
        // The margin is for the car itself: it is 5 long and 2.5 wide once scaled, so its corners
        // lie about 2.8 from its middle. An empty route leaves just this margin.
        return reach + 3;
    }
    }
    return 0;
}

// The bomb hangs from its balloons' strings; only the bomb kills. The balloons are harmless and float
// off without gravity once released.
GameObject& ObstacleTemplates::Bomb(Transform& parent, const Vector3& at, int balloons) {
    // Bomb and balloons are siblings under this root, so the bomb can fall and the balloons rise
    // without one carrying the other along.
    auto* root = GameObject::Create("BombOnBalloons", parent);
    root->transform().SetLocalPosition(at);

    auto* bombObject = GameObject::Create("Bomb", root->transform());
    bombObject->SetTag(ObstacleTag);
    bombObject->AddComponent<SphereCollider>()->SetRadius(1.1f);
    auto* body = bombObject->AddComponent<Rigidbody>();
    body->SetMass(2);
    bombObject->AddComponent<StepInterpolator>(); // falls in physics steps once let go
    Draw(*bombObject, BombMesh(), {0.15f, 0.15f, 0.17f, 1});
    auto* fuse = GameObject::Create("Fuse", bombObject->transform());
    fuse->transform().SetLocalPosition({0, 1.2f, 0});
    Draw(*fuse, SharedMeshes::Cylinder(0.25f, 0.4f, 10), {0.55f, 0.5f, 0.45f, 1});
    ParticleSystem& burst = Burst(*bombObject, {1, 0.6f, 0.15f, 1});

    auto* bomb = bombObject->AddComponent<Gameplay::Fly::Bomb>();
    bomb->body = body;
    bomb->bodyParticles = &burst;
    bomb->explosionSound = ExplosionSound();

    static const Color balloonColors[] = {
        {0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.98f, 0.85f, 0.25f, 1}, {0.5f, 0.85f, 0.45f, 1}};
    for (int i = 0; i < balloons; ++i) {
        // Spaces the balloons evenly from -1.2 to 1.2 across the flight: three stand at -1.2, 0
        // and 1.2. A single balloon is handled apart because it would divide 0 by 0.
        const float spread = balloons == 1 ? 0 : (float(i) / float(balloons - 1) - 0.5f) * 2.4f;
        auto* balloonObject = GameObject::Create("Balloon", root->transform());
        // The balloon's origin is its knot. At 3.2 it is 2.1 above the top of the bomb, whose
        // radius is 1.1; the string's figures below rest on that 2.1.
        balloonObject->transform().SetLocalPosition({0, 3.2f, spread});
        balloonObject->transform().SetLocalScale({1.8f, 1.8f, 1.8f});
        auto* collider = balloonObject->AddComponent<SphereCollider>();
        // In the balloon's own units: scaled by 1.8, the sphere sits 1.35 above the knot with a
        // radius of 0.99.
        collider->SetCenter({0, 0.75f, 0});
        collider->SetRadius(0.55f);
        auto& balloonBody = Kinematic(*balloonObject);
        balloonBody.SetUseGravity(false);
        balloonBody.SetDrag(0.2f);
        balloonObject->AddComponent<StepInterpolator>();
        Draw(*balloonObject, BalloonMesh(), balloonColors[i % 4]);
        // The string hangs from the knot to the bomb and leaves with the balloon.
        auto* string = GameObject::Create("String", balloonObject->transform());
        // The string is a child of the balloon and inherits its scale of 1.8, so every length is
        // divided by it. For a spread of 1.2 the distance is sqrt(2.1 * 2.1 + 1.2 * 1.2), about
        // 2.42, or 1.34 in local units.
        const float length = std::sqrt(2.1f * 2.1f + spread * spread) / 1.8f;
        // Halfway from the knot to the top of the bomb, as the cylinder is placed by its middle.
        // The z is negative because the bomb lies back towards the centre.
        string->transform().SetLocalPosition({0, -2.1f / 1.8f / 2, -spread / 1.8f / 2});
        // Leans the string's top outwards to its balloon, about 30 degrees for a spread of 1.2 and
        // none for a balloon in the middle.
        string->transform().SetLocalEulerAngles({std::atan2(spread, 2.1f) * Math::Rad2Deg, 0, 0});
        string->transform().SetLocalScale({1, length, 1});
        Draw(*string, SharedMeshes::Cylinder(0.02f, 1, 4), {0.9f, 0.9f, 0.9f, 1});
        auto* balloon = balloonObject->AddComponent<Gameplay::Fly::Balloon>();
        balloon->upwardsSpeed = 400;
        bomb->balloons.emplace_back(balloon);
    }
    return *root;
}

GameObject& ObstacleTemplates::Drone(Transform& parent, const Vector3& at) {
    auto* object = GameObject::Create("Drone", parent);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
    object->SetTag(ObstacleTag);
    auto* collider = object->AddComponent<BoxCollider>();
    // In local units, before the scale of 2.5: the box comes to 3.5 by 1 by 3.5. Reach depends on
    // this size.
    collider->SetSize({1.4f, 0.4f, 1.4f});
    collider->SetCenter({0, 0.05f, 0});
    // Not made kinematic, unlike the bar, the block and the car, because the drone has to fall.
    object->AddComponent<Rigidbody>()->SetMass(1.5f);
    object->AddComponent<StepInterpolator>(); // falls in physics steps once hit
    Draw(*object, SharedMeshes::Drone(), {0.85f, 0.85f, 0.9f, 1});
    ParticleSystem& burst = Burst(*object, {0.9f, 0.9f, 1, 1});
    auto* drone = object->AddComponent<Gameplay::Fly::Drone>();
    drone->destroyFx = &burst;
    drone->explosionSound = ExplosionSound();
    return *object;
}

// A bar across the flight on a hub; spinning about x it is a windmill the planes slip past.
GameObject& ObstacleTemplates::RotatingBar(Transform& parent, const Vector3& at, float length,
                                           const Vector3& spin) {
    auto* root = GameObject::Create("RotatingBar", parent);
    root->transform().SetLocalPosition(at);
    auto* hub = GameObject::Create("Hub", root->transform());
    // The cylinder stands along y; a quarter turn about z lays it along x, the axis of the flight.
    hub->transform().SetLocalEulerAngles({0, 0, 90});
    Draw(*hub, SharedMeshes::Cylinder(0.8f, 1.4f, 16), {0.3f, 0.3f, 0.35f, 1});

    auto* bar = GameObject::Create("Bar", root->transform());
    bar->SetTag(ObstacleTag);
    bar->AddComponent<BoxCollider>()->SetSize({0.9f, 0.9f, length});
    Kinematic(*bar);
    // The same size as the collider above, so what is seen is what hits; change both together.
    Draw(*bar, SharedMeshes::Box({0.9f, 0.9f, length}), {0.95f, 0.35f, 0.25f, 1});
    // The spin is on the bar alone, so the hub and the root stay still. Reach reads the same
    // vector to tell how far the bar sweeps.
    bar->AddComponent<Gameplay::Fly::RotatingObstaclePart>()->direction = spin;
    bar->AddComponent<StepInterpolator>(); // it turns in fixed steps
    return *root;
}

GameObject& ObstacleTemplates::Levitating(Transform& parent, const Vector3& at, const Vector3& size, float to,
                                          float duration, int loops) {
    auto* object = GameObject::Create("FloatingBlock", parent);
    object->transform().SetLocalPosition(at);
    object->SetTag(ObstacleTag);
    // Collider and mesh take the size directly and the object stays unscaled, which is why Reach
    // can use half of size.x as it is.
    object->AddComponent<BoxCollider>()->SetSize(size);
    Kinematic(*object);
    Draw(*object, SharedMeshes::Box(size), {0.6f, 0.35f, 0.85f, 1});
    auto* levitation = object->AddComponent<Gameplay::Fly::LevitationComponent>();
    levitation->endPosition = to;
    levitation->duration = duration;
    levitation->loopsCount = loops;
    return *object;
}

// A toy car lapping a road in the air; the road is scenery, only the car kills.
GameObject& ObstacleTemplates::Car(Transform& parent, const Vector3& at, const std::vector<Vector2>& route,
                                   float lap) {
    // Scales the car and sets the road's width with it: the road is 3.5 wide under a car 2.5 wide,
    // leaving half a unit on each side.
    constexpr float Scale = 2.5f;
    auto* root = GameObject::Create("CarLoop", parent);
    root->transform().SetLocalPosition(at);

    std::vector<Ref<Transform>> points;
    for (size_t i = 0; i < route.size(); ++i) {
        auto* point = GameObject::Create("Point" + std::to_string(i), root->transform());
        // Route points are flat, so their y becomes z here. They hang from the root and not from
        // the car, which would otherwise drag its own targets along.
        point->transform().SetLocalPosition({route[i].x, 0, route[i].y});
        points.emplace_back(&point->transform());

        // The modulo joins the last point back to the first and closes the lap.
        const Vector2& next = route[(i + 1) % route.size()];
        const Vector2 delta = next - route[i];
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        // Skips a stretch without length, as between equal neighbours or for a route of one point,
        // since it has no direction. With two points the way back would cover the same ground, so
        // only the first stretch is laid; from three points on the closing one is drawn too.
        if (length > 0 && (i + 1 < route.size() || route.size() > 2)) {
            auto* road = GameObject::Create("Road", root->transform());
            const Vector2 middle = (route[i] + next) * 0.5f;
            // Half the slab's thickness of 0.3 below the route, so that its top lies level with
            // the bottom of the car.
            road->transform().SetLocalPosition({middle.x, -0.15f, middle.y});
            // Turns the slab's long z side along the stretch: a delta of (3, 0) gives 90 degrees.
            road->transform().SetLocalEulerAngles({0, std::atan2(delta.x, delta.y) * Math::Rad2Deg, 0});
            // The extra 3.5 carries the slab 1.75, half its width, past both points, so that
            // neighbouring stretches overlap and fill the corner.
            Draw(*road, SharedMeshes::Box({Scale * 1.4f, 0.3f, length + Scale * 1.4f}),
                 {0.35f, 0.35f, 0.4f, 1});
        }
    }

    auto* carObject = GameObject::Create("Car", root->transform());
    carObject->SetTag(ObstacleTag);
    // The car starts on the first point of its lap; without a route it stays at the root.
    if (!route.empty()) {
        carObject->transform().SetLocalPosition({route[0].x, 0, route[0].y});
    }
    carObject->transform().SetLocalScale({Scale, Scale, Scale});
    auto* collider = carObject->AddComponent<BoxCollider>();
    collider->SetSize({1, 1.1f, 2});
    // Raised by half its height, so the box stands on the car's origin instead of being centred on
    // it.
    collider->SetCenter({0, 0.55f, 0});
    Kinematic(*carObject);
    Draw(*carObject, SharedMeshes::Car(), {0.95f, 0.8f, 0.2f, 1});
    auto* car = carObject->AddComponent<Gameplay::Environment::Car>();
    // The local list is empty after this move, so it has to come after the loop that fills it.
    car->points = std::move(points);
    car->speed = lap;
    return *root;
}

} // namespace Content::Flight
