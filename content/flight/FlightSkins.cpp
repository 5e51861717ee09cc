/*
 * Turns a catalogue of skins into the lists of plane and bomb looks that the plane group is given.
 * Templates are built the first time an id turns up and kept in static maps inside PlaneSkins and
 * BombSkins, so a later build of the scene gets the same ones again. The lists carry plain
 * pointers into those maps, which own the templates; entries must therefore not be erased while a
 * list is in use.
 */
#include "content/flight/FlightSkins.h"

#include "content/SkinLooks.h"
#include "content/flight/ParticleBursts.h"

#include "gameplay/flight/PlaneController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <map>
#include <memory>

namespace Content::Flight {
using namespace Platform;
using Gameplay::Fly::PlanesManager;

namespace {

// The paper plane is 0.8 across: scaled, it still leaves a gap to its neighbours a unit away.
constexpr float PlaneScale = 1.2f;
// The bomb of the shop is 2.2 across its ball; under a plane it is a ball 0.18 across, fuse on top.
constexpr float BombScale = 0.18f / 2.2f;
const Vector3 FlightRotation{0, 90, 0}; // the mesh's nose (+z) along the flight (+x)

// One cached look per skin id: it owns both templates, while the material is shared with the lists
// handed out.
struct PlaneLook {
    std::unique_ptr<Template> plane;
    std::unique_ptr<Template> burst;
    std::shared_ptr<Material> material;
};

std::unique_ptr<Template> MakeBurst(int id, Color color) {
    // The colour is captured by value, so the builder does not depend on this function's parameter
    // after it returns.
    return std::make_unique<Template>("PlaneBurst_" + std::to_string(id), [color](GameObject& root) {
        AddBurst(root, {.duration = 0.6f,
                        .lifetime = 0.6f,
                        .speed = 6,
                        .size = 0.15f,
                        .color = color,
                        .count = 24,
                        .radius = 0.2f,
                        .gravity = 1});
    });
}

std::unique_ptr<Template> MakePlane(int id) {
    return std::make_unique<Template>("Plane_" + std::to_string(id), [](GameObject& root) {
        root.SetTag("Plane");
        // 0.8 across times 1.2 is 0.96, which leaves 0.04 between planes one unit apart in a row.
        root.transform().SetLocalScale({PlaneScale, PlaneScale, PlaneScale});
        auto* body = root.AddComponent<Rigidbody>();
        // Kinematic and without gravity, so that physics does not pull the plane out of its place
        // in the formation.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        root.AddComponent<StepInterpolator>(); // banks in fixed steps
        root.AddComponent<BoxCollider>()->SetSize({0.8f, 0.3f, 1});
        auto* model = GameObject::Create("Model", root.transform());
        // No material is set on this renderer: it travels beside the template in the PlaneSkin
        // entry, unlike the bomb's, which is set in its template.
        auto* renderer = model->AddComponent<MeshRenderer>();
        // Every plane of every skin shares one mesh, the shop's: a full group draws in one call.
        renderer->mesh = SkinLooks::Mesh(SkinLooks::SkinType::Plane);
        auto* slot = GameObject::Create("BombSlot", root.transform());
        // Under the root's scale of 1.2 this is 0.24 below the plane and 0.12 towards its nose.
        slot->transform().SetLocalPosition({0, -0.2f, 0.1f});
        auto* plane = root.AddComponent<Gameplay::Fly::PlaneController>();
        plane->meshRenderer = renderer;
        plane->rigidBody = body;
        plane->startScale = {0, 0, 0};
        // The same scale as the root's above; change the two together.
        plane->endScale = {PlaneScale, PlaneScale, PlaneScale};
        plane->scaleDuration = 0.3f;
        plane->startRotation = FlightRotation;
        plane->bombSlot = &slot->transform();
    });
}

std::unique_ptr<Template> MakeBomb(int id, Color color) {
    return std::make_unique<Template>("BombSkin_" + std::to_string(id), [color](GameObject& root) {
        root.transform().SetLocalScale({BombScale, BombScale, BombScale});
        auto* renderer = root.AddComponent<MeshRenderer>();
        renderer->mesh = SkinLooks::Mesh(SkinLooks::SkinType::Bomb);
        renderer->sharedMaterial = std::make_shared<Material>();
        renderer->sharedMaterial->SetColor(color);
    });
}

} // namespace

Color FlightSkins::PlaneColor(int id) {
    return SkinLooks::Color(SkinLooks::SkinType::Plane, id);
}

Color FlightSkins::BombColor(int id) {
    return SkinLooks::Color(SkinLooks::SkinType::Bomb, id);
}

// The list keeps the catalogue's order and repeats: ids 1, 2, 1 give three entries but build only
// two looks. An empty catalogue gives an empty list, so the flight scene passes skin 1 instead.
std::vector<PlanesManager::PlaneSkin>
FlightSkins::PlaneSkins(const std::vector<Gameplay::Skins::Skin>& catalogue) {
    static std::map<int, PlaneLook> looks;
    std::vector<PlanesManager::PlaneSkin> skins;
    for (const auto& skin : catalogue) {
        // A new id gets an empty look here, and its null plane marks it as not yet built.
        PlaneLook& look = looks[skin.id];
        if (look.plane == nullptr) {
            look.plane = MakePlane(skin.id);
            look.burst = MakeBurst(skin.id, PlaneColor(skin.id));
            look.material = std::make_shared<Material>();
            look.material->SetColor(PlaneColor(skin.id));
        }
        skins.push_back({skin.id, look.plane.get(), look.material, look.burst.get()});
    }
    return skins;
}

std::vector<PlanesManager::BombSkin>
FlightSkins::BombSkins(const std::vector<Gameplay::Skins::Skin>& catalogue) {
    static std::map<int, std::unique_ptr<Template>> models;
    std::vector<PlanesManager::BombSkin> bombs;
    for (const auto& skin : catalogue) {
        // Held by reference, so that the bomb made below is stored in the map and found by the
        // next call.
        auto& model = models[skin.id];
        if (model == nullptr) {
            model = MakeBomb(skin.id, BombColor(skin.id));
        }
        bombs.push_back({skin.id, model.get()});
    }
    return bombs;
}

} // namespace Content::Flight
