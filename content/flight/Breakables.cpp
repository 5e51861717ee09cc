/*
 * Assembles a crate wall in two forms at once: the root carries one box, one body, the burst and
 * the Destruction component for the whole wall, while each child crate has a collider, body and
 * renderer of its own for when it comes loose. Both forms are sized from the entry's piece size
 * and its layers, rows and columns, so they fill the same space. Reach works from the same entry
 * and needs no wall to be built.
 */
#include "content/flight/Breakables.h"

#include "content/flight/ParticleBursts.h"
#include "core/audio/GameSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SharedMeshes.h"
#include "platform/resources/Resources.h"

#include <memory>

namespace Content::Flight {
using namespace Platform;

namespace {

// Makes a new material on each call, so tinting one crate later leaves the others alone; only the
// mesh is shared.
std::shared_ptr<Material> CrateMaterial(const Color& color) {
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    return material;
}

// The puff of a crate's first knock; copied at the crate by DestructionPart.
const Template& CrateDust() {
    // Static because the crates keep its address in `fx`: one template serves every wall and
    // outlives them all.
    static const Template dust("Fx_CrateDust", [](GameObject& root) {
        AddBurst(root, {.duration = 0.4f,
                        .lifetime = 0.5f,
                        .speed = 3,
                        .size = 0.35f,
                        .color = {0.85f, 0.75f, 0.55f, 1},
                        .count = 12,
                        .radius = 0.4f});
    });
    return dust;
}

} // namespace

ObjectDestruction::Destruction& Breakables::Build(Transform& parent,
                                                  const LevelDescription::BreakableEntry& entry) {
    const float size = entry.pieceSize;
    // Layers run along the flight (x), rows up (y), columns across (z): 3 layers, 4 rows and 5
    // columns of size 2 give 6 x 8 x 10.
    const Vector3 extent{float(entry.layers) * size, float(entry.rows) * size, float(entry.columns) * size};

    auto* root = GameObject::Create("CrateWall", parent);
    root->transform().SetLocalPosition(entry.position);
    // While whole, the wall is one body that hangs in the air (no gravity) and collides as one box.
    auto* whole = root->AddComponent<BoxCollider>();
    whole->SetSize(extent);
    // Raised by half the height, so the box stands on the root's origin as the bottom row does.
    whole->SetCenter({0, extent.y / 2, 0});
    auto* body = root->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // One unit of mass per piece, in step with the mass of 1 each crate gets below.
    body->SetMass(float(entry.pieces()));
    // The wall, and its crates once it bursts, move in physics steps.
    root->AddComponent<StepInterpolator>();

    static const Color shades[] = {
        {0.78f, 0.55f, 0.3f, 1}, {0.7f, 0.48f, 0.26f, 1}, {0.84f, 0.62f, 0.36f, 1}};
    const auto crate = SharedMeshes::Box({size * 0.96f, size * 0.96f, size * 0.96f});
    // Runs on through all three loops, so crate names stay unique within the wall and the shades
    // cycle; with a column count divisible by 3, each column keeps a single shade.
    int index = 0;
    for (int layer = 0; layer < entry.layers; ++layer) {
        for (int row = 0; row < entry.rows; ++row) {
            for (int column = 0; column < entry.columns; ++column, ++index) {
                auto* piece = GameObject::Create("Crate" + std::to_string(index), root->transform());
                // The half steps give crate centres: 3 layers of size 2 land at x = -2, 0 and 2,
                // while rows start at y = 1, above the origin.
                piece->transform().SetLocalPosition({(float(layer) + 0.5f) * size - extent.x / 2,
                                                     (float(row) + 0.5f) * size,
                                                     (float(column) + 0.5f) * size - extent.z / 2});
                // Slightly smaller than its cell, like the mesh: at size 2 neighbours stand 0.08
                // apart instead of touching.
                piece->AddComponent<BoxCollider>()->SetSize({size * 0.96f, size * 0.96f, size * 0.96f});
                piece->AddComponent<Rigidbody>()->SetMass(1);
                piece->AddComponent<StepInterpolator>();
                auto* renderer = piece->AddComponent<MeshRenderer>();
                renderer->mesh = crate;
                renderer->sharedMaterial = CrateMaterial(shades[index % 3]);
                piece->AddComponent<ObjectDestruction::DestructionPart>()->fx = &CrateDust();
            }
        }
    }

    // Shown when the wall explodes: a ball in its middle that shoves the loose crates apart.
    auto* exploderObject = GameObject::Create("Exploder", root->transform());
    exploderObject->transform().SetLocalPosition({0, extent.y / 2, 0});
    auto* exploder = exploderObject->AddComponent<SphereCollider>();
    exploder->SetRadius(size * 0.8f);

    AddBurst(*root, {.duration = 0.6f,
                     .lifetime = 0.8f,
                     .speed = 6,
                     .size = 0.6f,
                     .color = {0.9f, 0.8f, 0.6f, 1},
                     .count = 30,
                     .radius = extent.y / 3});

    auto* destruction = root->AddComponent<ObjectDestruction::Destruction>();
    destruction->exploder = exploder;
    destruction->particlesOnBreak = true;
    // Without the clip the list keeps its default, so no null entry gets into it.
    if (AudioClip* crash = Resources::Load<AudioClip>(Core::Audio::GameSounds::Explosion)) {
        destruction->clips = {crash};
    }
    return *destruction;
}

float Breakables::Reach(const LevelDescription::BreakableEntry& entry) {
    // Half the wall's depth plus 20 units, measured from its centre: 3 layers of size 2 give 23.
    return float(entry.layers) * entry.pieceSize / 2 + 20;
}

} // namespace Content::Flight
