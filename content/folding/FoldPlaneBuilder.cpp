/*
 * Turns the text of fold plane files into templates, and builds the game objects when a template's
 * function runs. LoadFolder takes the files one by one through Check, which reads, validates and
 * compares plane ids; a plane without problems goes to Build, which keeps its data in a template.
 * BuildPlane later makes the sheet, then the flaps, then the steps with their controller. That
 * order matters: the data links flaps and steps by name or id, and these can become pointers only
 * once the objects exist.
 */
#include "content/folding/FoldPlaneBuilder.h"

#include "content/JsonFiles.h"

#include "content/folding/FoldPlaneReader.h"
#include "content/folding/FoldPlaneValidator.h"
#include "content/folding/PolygonTriangles.h"
#include "gameplay/folding/AnimatedLine.h"
#include "gameplay/folding/ClickTrigger.h"
#include "gameplay/folding/FoldPlane.h"
#include "gameplay/folding/FoldableItem.h"
#include "gameplay/folding/FoldingController.h"
#include "gameplay/folding/Step.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "ui/effects/LinePulse.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Content {
using namespace Platform;
using namespace Gameplay::Folding;
using StepType = FoldPlaneData::StepType;

namespace {

constexpr Color LineColor{0.25f, 0.45f, 0.95f, 1};
constexpr Color MarkerColor{0.95f, 0.55f, 0.15f, 1};
// Markers float above every layer of folded paper, so that none hides under a flap folded earlier.
constexpr float MarkerHeight = 0.2f;

// A sheet point's second coordinate becomes z and the height becomes y: (1, 2) at height 0.2 gives
// (1, 0.2, 2).
Vector3 OnSheet(const Vector2& point, float height = 0) {
    return {point.x, height, point.y};
}

// Both faces, so that a flap turned over still shows.
std::shared_ptr<Mesh> PolygonMesh(const std::vector<Vector2>& polygon, const Vector2& origin,
                                  const Color& color, const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    // The corners are stored twice because the two faces need opposite normals; corner i of the
    // underside is vertex count + i.
    const auto count = uint32_t(polygon.size());
    for (int face = 0; face < 2; ++face) {
        for (const auto& point : polygon) {
            // Measured from `origin`, the hinge start for a flap, so that turning the object turns
            // the mesh about its hinge.
            mesh->vertices.push_back(OnSheet(point - origin));
            mesh->normals.push_back(face == 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0));
            // Taken from the point before the origin is subtracted, so that sheet and flaps share
            // one texture layout.
            mesh->uv.emplace_back(point.x, point.y);
            mesh->colors.push_back(color);
        }
    }
    // A flap may be concave (a wing with a notch): the triangles fill the polygon alone.
    const std::vector<uint32_t> top = PolygonTriangles(polygon);
    // The bound is written as i + 2 < size because size() - 2 would wrap round to a huge number
    // for an empty list.
    for (size_t i = 0; i + 2 < top.size(); i += 3) {
        mesh->triangles.insert(mesh->triangles.end(), {top[i], top[i + 1], top[i + 2]});
        // The underside lists its corners in the opposite order to face the other way: for a
        // square, the top triangle 0, 1, 2 comes back as 4, 6, 5.
        mesh->triangles.insert(mesh->triangles.end(),
                               {count + top[i], count + top[i + 2], count + top[i + 1]});
    }
    return mesh;
}

// The line is left inactive, so it does not show until something activates the returned object.
// The parent decides whether it moves with a flap or stays with the plane.
GameObject* DashedLine(const std::string& name, Transform& parent, std::vector<Vector3> points, bool loop,
                       const Color& color) {
    auto* object = GameObject::Create(name, parent);
    auto* line = object->AddComponent<LineRenderer>();
    line->positions = std::move(points);
    line->loop = loop;
    line->startWidth = line->endWidth = 0.06f;
    line->startColor = line->endColor = color;
    line->textureTiling = 4;
    line->sharedMaterial->SetColor(color);
    object->AddComponent<AnimatedLine>()->speed = {-1.5f, 0};
    // The marker glows: the hint under the sheet sends the player to the glowing lines.
    object->AddComponent<UI::LinePulse>();
    object->SetActive(false);
    return object;
}

// The turn about the hinge that lifts the flap off the sheet on its way over.
Quaternion FoldRotation(const FoldPlaneData::Flap& flap) {
    // The two hinge points must differ, or there is no direction to normalize; the validator
    // refuses a hinge that is a single point.
    Vector3 axis = glm::normalize(OnSheet(flap.hingeEnd) - OnSheet(flap.hingeStart));
    Vector2 centre(0, 0);
    for (const auto& point : flap.polygon) {
        centre += point;
    }
    centre /= float(flap.polygon.size());
    // A quarter turn of the flap's centre shows which side the axis lifts it to: with y below zero
    // the flap would pass under the sheet, so the axis is reversed. The final angle would show
    // this poorly, since at 178 degrees the flap is almost level again.
    Vector3 halfWay = Math::AngleAxis(90, axis) * OnSheet(centre - flap.hingeStart);
    if (halfWay.y < 0) {
        axis = -axis;
    }
    return Math::AngleAxis(flap.angle, axis);
}

// Expects data that passed the validator: names and ids are looked up without checks, and next[0]
// is read as it stands. The data is not changed, so one plane can be built under several roots.
void BuildPlane(const FoldPlaneData& plane, GameObject& root) {
    auto* sheet = GameObject::Create("Sheet", root.transform());
    auto* body = sheet->AddComponent<MeshRenderer>();
    body->mesh = PolygonMesh(plane.sheet, {0, 0}, plane.sheetColor, plane.name + "_Sheet");

    // The later passes find flaps and fold lines here by name. A flap without a tap area has no
    // entry in foldLines.
    std::map<std::string, FoldableItem*> flaps;
    std::map<std::string, GameObject*> foldLines;
    for (const auto& data : plane.flaps) {
        auto* object = GameObject::Create(data.name, root.transform());
        // With the object's origin on the hinge, its own rotation is a turn about the hinge line.
        object->transform().SetLocalPosition(OnSheet(data.hingeStart));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = PolygonMesh(data.polygon, data.hingeStart, data.color, plane.name + "_" + data.name);
        auto* flap = object->AddComponent<FoldableItem>();
        // The flap ends one layer height higher for each layer, so that flaps of different layers
        // do not lie in the same plane: layer 2 ends at 0.04.
        flap->endPosition = OnSheet(data.hingeStart, float(data.layer) * FoldPlaneBuilder::LayerHeight);
        flap->endRotation = Math::ToEuler(FoldRotation(data));
        flap->duration = data.duration;
        flap->isBug = data.isBug;
        if (data.hasTap) {
            // Measured from the hinge start, like the mesh, because the tap area is a child of the
            // flap.
            Vector3 tap = OnSheet(data.tap - data.hingeStart, 0.01f);
            auto* area = GameObject::Create("Tap", object->transform());
            area->transform().SetLocalPosition(tap);
            auto* box = area->AddComponent<BoxCollider>();
            box->SetSize({data.tapSize, 0.04f, data.tapSize});
            box->SetIsTrigger(true);
            box->SetEnabled(false); // lying flaps take no taps
            auto* trigger = area->AddComponent<ClickTrigger>();
            flap->clickTrigger = trigger;
            flap->triggers = {trigger};
            flap->colliders = {box};
            std::vector<Vector3> ring;
            // With the default tapSize of 0.8 the radius is 0.32, inside the tap area's half width
            // of 0.4. The loop flag closes the circle, so the sixteen points need not repeat the
            // first.
            const float radius = data.tapSize * 0.4f;
            for (int i = 0; i < 16; ++i) {
                float angle = float(i) * 2 * 3.14159265f / 16;
                ring.push_back(Vector3(tap.x + radius * std::cos(angle), MarkerHeight,
                                       tap.z + radius * std::sin(angle)));
            }
            // The marker is a child of the flap and goes along with it, while the fold line below
            // belongs to the root and stays at the hinge.
            flap->dashedLine =
                DashedLine("TapMarker", object->transform(), std::move(ring), true, MarkerColor);
            foldLines[data.name] =
                DashedLine("FoldLine_" + data.name, root.transform(),
                           {OnSheet(data.hingeStart, MarkerHeight), OnSheet(data.hingeEnd, MarkerHeight)},
                           false, LineColor);
        }
        flaps[data.name] = flap;
    }
    // Children need a pass of their own, since a flap may carry one that stands later in the list.
    for (const auto& data : plane.flaps) {
        for (const auto& child : data.children) {
            flaps[data.name]->children.emplace_back(flaps[child]);
        }
    }

    auto* stepsObject = GameObject::Create("Steps", root.transform());
    std::map<int, Step*> steps;
    auto* controller = root.AddComponent<FoldingController>();
    controller->stepsCount = plane.stepsCount;
    for (const auto& data : plane.steps) {
        auto* object = GameObject::Create("Step_" + std::to_string(data.id), stepsObject->transform());
        Step* step = nullptr;
        std::vector<Ref<GameObject>> lines;
        for (const auto& name : data.flaps) {
            // A flap without a fold line gives a null entry, which keeps this list in the same
            // order and length as data.flaps.
            lines.emplace_back(foldLines.contains(name) ? foldLines[name] : nullptr);
        }
        switch (data.type) {
        case StepType::AllFolded: {
            auto* allFolded = object->AddComponent<StepAllFolded>();
            allFolded->nextId = data.next[0];
            allFolded->dashedLines = lines;
            step = allFolded;
            break;
        }
        case StepType::AnyFolded: {
            auto* anyFolded = object->AddComponent<StepAnyFolded>();
            // Entry i is the step that follows when flap i is folded, so the order must match that
            // of the flaps.
            anyFolded->nextIds = data.next;
            anyFolded->dashedLines = lines;
            step = anyFolded;
            break;
        }
        case StepType::Rotate: {
            auto* rotate = object->AddComponent<StepRotate>();
            rotate->nextId = data.next[0];
            step = rotate;
            break;
        }
        }
        // Each case above has set `step`; a new StepType needs a case of its own, or this line
        // would go through a null pointer.
        step->id = data.id;
        for (const auto& name : data.flaps) {
            step->items.emplace_back(flaps[name]);
        }
        steps[data.id] = step;
        controller->steps.emplace_back(step);
    }
    // Dependencies wait until all steps exist, because a rotate step may name one that stands
    // after it.
    for (const auto& data : plane.steps) {
        if (data.type == StepType::Rotate) {
            static_cast<StepRotate*>(steps[data.id])->dependency = steps[data.dependency];
        }
    }
    auto* foldPlane = root.AddComponent<FoldPlane>();
    foldPlane->planeId = plane.planeId;
    foldPlane->foldingController = controller;
}

} // namespace

std::shared_ptr<const FoldPlaneTemplate> FoldPlaneBuilder::Build(FoldPlaneData plane) {
    // The function in the template shares ownership of the data, so the data lives as long as the
    // template can still build from it. `plane` is moved from here, which is why the id and name
    // below come from `data`.
    auto data = std::make_shared<const FoldPlaneData>(std::move(plane));
    return std::make_shared<FoldPlaneTemplate>(data->planeId, data->name,
                                               [data](GameObject& root) { BuildPlane(*data, root); });
}

std::shared_ptr<const FoldPlaneTemplate> FoldPlaneBuilder::Build(const std::string& text,
                                                                 const std::string& source) {
    FoldPlaneData plane = FoldPlaneReader::Read(text, source);
    // Only the first broken rule reaches the exception; Check below is the one that reports them
    // all.
    std::string reason = FoldPlaneValidator::Check(plane);
    if (!reason.empty()) {
        throw FormatException(source + ": " + reason);
    }
    return Build(std::move(plane));
}

std::vector<std::string> FoldPlaneBuilder::Check(const std::string& text, const std::string& source,
                                                 std::set<int>& ids, FoldPlaneData* read) {
    FoldPlaneData plane;
    try {
        plane = FoldPlaneReader::Read(text, source);
    } catch (const std::exception& malformed) {
        // Without a readable plane there is nothing more to check, so `ids` and `read` stay as
        // they were.
        return {malformed.what()};
    }
    std::vector<std::string> problems;
    for (const std::string& reason : FoldPlaneValidator::CheckAll(plane)) {
        problems.push_back(source + ": " + reason);
    }
    // A rejected plane takes no id.
    if (problems.empty() && !ids.insert(plane.planeId).second) {
        problems.push_back(source + ": the plane id " + std::to_string(plane.planeId) +
                           " is taken by an earlier file");
    }
    // The plane is handed over even when it has problems, so a caller must look at the returned
    // list before using it. This comes last because the move empties `plane`, whose id is needed
    // above.
    if (read != nullptr) {
        *read = std::move(plane);
    }
    return problems;
}

std::optional<std::string> FoldPlaneBuilder::ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt; it is then turned down as malformed JSON
    // when read.
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::vector<std::shared_ptr<const FoldPlaneTemplate>>
FoldPlaneBuilder::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files = JsonFilesIn(folder, error);
    // A folder error is logged but does not end the loading: the loop goes on with whatever list
    // came back.
    if (error) {
        Log::Error("The fold planes folder {} cannot be read: {}", folder.string(), error.message());
    }
    std::vector<std::shared_ptr<const FoldPlaneTemplate>> planes;
    std::set<int> ids;
    for (const auto& file : files) {
        const std::string source = file.filename().string();
        auto text = ReadText(file);
        FoldPlaneData plane;
        std::vector<std::string> problems =
            text ? Check(*text, source, ids, &plane) : std::vector<std::string>{source + ": cannot be read"};
        if (!problems.empty()) {
            for (const std::string& problem : problems) {
                Log::Error("Fold plane rejected: {}", problem);
            }
            continue;
        }
        // The plane has passed Check, so the overload that does not validate is enough. An
        // exception costs this one plane, and the remaining files are still loaded.
        try {
            planes.push_back(Build(std::move(plane)));
        } catch (const std::exception& rejected) {
            Log::Error("Fold plane rejected: {}: {}", source, rejected.what());
        }
    }
    return planes;
}

} // namespace Content
