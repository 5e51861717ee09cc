#include "content/SkinLooks.h"

#include "content/MeshDetail.h"
#include "platform/render/MeshFactory.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace Content {
using namespace Platform;

std::shared_ptr<Platform::Mesh> SkinLooks::Mesh(SkinType type) {
    if (type == SkinType::Bomb) {
        // A round bomb with its fuse on top, in one mesh; the planes carry it small, so mostly its coarser
        // copies show.
        static const auto bomb = [] {
            auto make = [](int rings, int segments, int fuseSides) {
                auto mesh = MeshFactory::Sphere(1.1f, rings, segments);
                mesh->SetColor(Color::White());
                auto fuse = MeshFactory::Cylinder(0.25f, 0.4f, fuseSides);
                Platform::Color rope{0.75f, 0.7f, 0.6f, 1};
                mesh->Append(*fuse, glm::translate(Matrix4(1), Vector3(0, 1.2f, 0)), &rope);
                return mesh;
            };
            // The coarser copies with half as many rings as segments, as round from top to bottom as
            // round their middle.
            auto mesh = make(12, 16, 10);
            auto coarser = make(6, 12, 8);
            coarser->lod = make(4, 8, 6);
            coarser->lodDistance = MeshDetail::From12To8(1.1f);
            mesh->lod = coarser;
            mesh->lodDistance = MeshDetail::From16To12(1.1f);
            return mesh;
        }();
        return bomb;
    }
    static const auto plane = MeshFactory::PaperPlane();
    return plane;
}

Platform::Color SkinLooks::Color(SkinType type, int id) {
    // Skin 1 of each kind is the one every player starts with: white paper, a black bomb.
    static constexpr std::array<Platform::Color, 8> Planes{{
        {0.97f, 0.97f, 0.95f, 1},
        {0.45f, 0.75f, 0.98f, 1},
        {0.95f, 0.35f, 0.3f, 1},
        {0.98f, 0.85f, 0.25f, 1},
        {0.4f, 0.85f, 0.45f, 1},
        {0.65f, 0.45f, 0.9f, 1},
        {0.98f, 0.6f, 0.2f, 1},
        {0.98f, 0.55f, 0.75f, 1},
    }};
    static constexpr std::array<Platform::Color, 6> Bombs{{
        {0.15f, 0.15f, 0.18f, 1},
        {0.8f, 0.2f, 0.2f, 1},
        {0.2f, 0.5f, 0.9f, 1},
        {0.9f, 0.75f, 0.2f, 1},
        {0.3f, 0.7f, 0.35f, 1},
        {0.6f, 0.3f, 0.8f, 1},
    }};
    size_t index = size_t(id > 0 ? id - 1 : 0);
    return type == SkinType::Bomb ? Bombs[index % Bombs.size()] : Planes[index % Planes.size()];
}

} // namespace Content
