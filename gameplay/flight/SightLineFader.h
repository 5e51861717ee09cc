#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Gameplay::Fly {

class PlanesManager;

// Keeps the line from the chase camera to the plane group clear: what the group flies past or through
// (a drone it slips under, a ring beside it, the crates of a wall) fades out as it comes onto that line,
// and fades back in once it is clear of it. A fully faded mesh is switched off; its own colour and switch
// come back with it.
//
// Only what the group has reached fades: nothing that lies wholly ahead of the front plane, which is what
// the player steers by. A mesh that will cross the line within `lookAhead` seconds (the camera and the
// group keep their speed) starts to fade, so that it is gone before it gets there; one that is on the line
// while still drawn (a plane lost, the line moved at once) goes at once.
class SightLineFader : public Platform::Component {
public:
    Platform::Ref<PlanesManager> planesManager;
    Platform::Ref<Platform::Camera> view;
    float fadeOutDuration = 0.1f; // seconds
    float fadeInDuration = 0.3f;
    float lookAhead = 0.2f; // seconds; longer than the fade out, by a few frames
    float margin = 0.5f;    // world units kept around each mesh's box
    float frontSlack = 1;   // world units ahead of the front plane that count as reached

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // What the fader switched off now (for tests and tools).
    int hiddenCount() const;

private:
    struct Item {
        Platform::Ref<Platform::MeshRenderer> renderer;
        std::shared_ptr<Platform::Mesh> mesh; // the mesh its box was measured on
        Platform::Vector3 low{0, 0, 0};
        Platform::Vector3 high{0, 0, 0};
        float radius = 0; // of the box, in the mesh's own frame
        // Taken from the placement it had at `placementVersion` (while `placed`): its world scale, the
        // box's middle and the box's radius in the world, and, once asked for, the world-to-mesh matrix.
        bool placed = false;
        bool inverted = false;
        uint32_t placementVersion = 0;
        Platform::Vector3 scale{1, 1, 1};
        Platform::Vector3 middle{0, 0, 0};
        float worldRadius = 0;
        Platform::Matrix4 toLocal{1.0f};
        float fade = 1; // 1 as designed, 0 gone
        bool touched = false;
        bool switchedOff = false;
        Platform::Color color; // its own colour, taken when it first fades
    };
    struct Sample {
        float time = 0;
        Platform::Vector3 eye{0, 0, 0};
        Platform::Vector3 group{0, 0, 0};
    };

    void Search();
    // 0: leave it drawn; 1: fade it; 2: on the line now.
    int Judge(Item& item, const Platform::Vector3& eye, const Platform::Vector3& centre,
              const Platform::Vector3& eyeVelocity, const Platform::Vector3& groupVelocity, float travel,
              float front);
    void Show(Item& item, float fade);

    std::vector<Item> _items;
    std::unordered_set<const Platform::MeshRenderer*> _known;
    std::unordered_map<const Platform::Mesh*, std::pair<std::weak_ptr<Platform::Mesh>,
                                                        std::pair<Platform::Vector3, Platform::Vector3>>>
        _meshBoxes;
    std::vector<Sample> _samples; // the last frames' camera and group, to tell their speed
    int _framesSinceSearch = 0;
    Platform::Vector3 _groupPosition{0, 0, 0};
    Platform::Vector3 _flightDirection{1, 0, 0}; // the group flies along its own x
};

} // namespace Gameplay::Fly
