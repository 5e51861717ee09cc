#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Platform {
class GameObject;
class Mesh;
class MeshRenderer;
class SceneContent;
} // namespace Platform

namespace Gameplay::Fly {
class PlanesManager;
}

namespace App::Sim {

// Whether the player can see the group, frame by frame. A frame counts when at least one plane of the
// group is flying (alive and not taken off at the finish): it is "offscreen" when none of those planes'
// positions lies inside the main camera's view, and "hidden" when the segment from the camera to their
// centre passes through the box of any drawn mesh that is not part of a plane: the mesh's own box, turned
// and scaled with it (a spinning bar's box is the bar, not the square around its sweep).
class GroupSight {
public:
    struct Frame {
        bool counted = false; // a plane was flying
        bool offscreen = false;
        bool hidden = false;
        const Platform::GameObject* blocker = nullptr; // what hid it
        Platform::Vector3 centre{0, 0, 0};             // of the flying planes
    };

    // Judges the frame the active scene holds now.
    Frame Look(Platform::SceneContent& scene);

private:
    struct Scenery {
        Platform::Ref<Platform::MeshRenderer> renderer;
        std::shared_ptr<Platform::Mesh> mesh; // the mesh its box was measured on
        Platform::Vector3 low{0, 0, 0};
        Platform::Vector3 high{0, 0, 0};
    };

    void Search(Platform::SceneContent& scene);

    // The box of each mesh in its own frame, measured once (ground sections have many vertices).
    std::pair<Platform::Vector3, Platform::Vector3> MeshBox(const std::shared_ptr<Platform::Mesh>& mesh);

    int _sceneHandle = 0;
    int _looksSinceSearch = 0;
    std::unordered_map<const Platform::Mesh*, std::pair<std::weak_ptr<Platform::Mesh>,
                                                        std::pair<Platform::Vector3, Platform::Vector3>>>
        _meshBoxes;
    std::unordered_set<const Platform::MeshRenderer*> _known;
    Platform::Ref<Gameplay::Fly::PlanesManager> _planes;
    std::vector<Scenery> _scenery;
};

} // namespace App::Sim
