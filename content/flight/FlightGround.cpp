#include "content/flight/FlightGround.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <string>

namespace Content::Flight {
using namespace Platform;

namespace {

Color Rgb(int r, int g, int b) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1};
}

// A fixed hash of a few integers to 0..1: the same land every time, whatever else draws random numbers.
float Hash(int a, int b, int c = 0) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffffu) / float(0x1000000);
}

Matrix4 Place(Vector3 position, Vector3 size) {
    return glm::scale(glm::translate(Matrix4(1), position), size);
}

struct Shapes {
    std::shared_ptr<Mesh> box = MeshFactory::Box();
    // Low-poly on purpose: a faceted tree reads as a toy and costs little.
    std::shared_ptr<Mesh> crown = MeshFactory::Sphere(0.5f, 5, 7);
    std::shared_ptr<Mesh> trunk = MeshFactory::Cylinder(0.5f, 1, 6);
};

// Slabs lie on the ground at slightly different heights so that none of them flickers through another.
void Slab(Mesh& section, const Shapes& shapes, float x0, float x1, float z0, float z1, float top,
          const Color& color) {
    section.Append(*shapes.box, Place({(x0 + x1) / 2, top - 0.25f, (z0 + z1) / 2}, {x1 - x0, 0.5f, z1 - z0}),
                   &color);
}

void Tree(Mesh& section, const Shapes& shapes, Vector3 foot, float size, const Color& leaves) {
    static const Color Bark = Rgb(140, 92, 60);
    section.Append(*shapes.trunk,
                   Place(foot + Vector3{0, size * 0.5f, 0}, {size * 0.25f, size, size * 0.25f}), &Bark);
    section.Append(*shapes.crown,
                   Place(foot + Vector3{0, size * 1.35f, 0}, {size * 1.3f, size * 1.5f, size * 1.3f}),
                   &leaves);
}

std::shared_ptr<Mesh> BuildSection(int index, float centre, const Shapes& shapes) {
    static const Color Water = Rgb(45, 140, 230);
    static const Color Sand = Rgb(250, 225, 150);
    static const Color Fields[] = {Rgb(125, 215, 95), Rgb(95, 190, 80),   Rgb(170, 225, 90),
                                   Rgb(245, 205, 80), Rgb(130, 205, 110), Rgb(250, 160, 120)};
    static const Color Leaves[] = {Rgb(60, 175, 75), Rgb(90, 200, 70), Rgb(40, 150, 85), Rgb(250, 180, 60),
                                   Rgb(240, 120, 150)};
    static const Color PostColors[] = {Rgb(255, 255, 255), Rgb(240, 70, 70)};
    constexpr float TileLength = 20;
    constexpr float TileWidth = 24;
    constexpr float Gap = 1.2f;
    constexpr int Columns = 6;
    constexpr float Bank = 2.5f;
    constexpr float StartClearing = 80;

    auto section = std::make_shared<Mesh>("GroundSection" + std::to_string(index));
    // Built around the section's own centre: the renderer culls a mesh by its reach from its origin.
    const float x0 = -FlightGround::SectionLength / 2;
    const float x1 = FlightGround::SectionLength / 2;
    const float river = FlightGround::RiverHalfWidth;
    Slab(*section, shapes, x0, x1, -river, river, 0.1f, Water);
    for (float side : {-1.0f, 1.0f}) {
        // Sand banks with posts along them: the nearest things to the flight line, so the speed shows.
        float z0 = side * river, z1 = side * (river + Bank);
        Slab(*section, shapes, x0, x1, std::min(z0, z1), std::max(z0, z1), 0.14f, Sand);
        int post = 0;
        for (float x = x0; x < x1; x += 10, ++post) {
            const Color& color = PostColors[post % 2];
            section->Append(*shapes.trunk,
                            Place({x + 5, 1.25f, side * (river + Bank - 0.6f)}, {0.6f, 2.5f, 0.6f}), &color);
        }
        // The patchwork: tiles with grass between them, rows across the flight.
        int row = 0;
        for (float x = x0; x < x1 - 0.01f; x += TileLength, ++row) {
            for (int column = 0; column < Columns; ++column) {
                float inner = river + Bank + Gap + float(column) * TileWidth;
                float outer = inner + TileWidth - Gap;
                int tileRow = index * 100 + row;
                const Color& color = Fields[int(Hash(tileRow, column, int(side)) * 6) % 6];
                Slab(*section, shapes, x + Gap / 2, x + TileLength - Gap / 2,
                     std::min(side * inner, side * outer), std::max(side * inner, side * outer), 0.06f,
                     color);
            }
        }
        // Trees, thickest near the river and thinning out to the sides.
        for (int i = 0; i < 9; ++i) {
            // Feet far enough from the ends that no crown reaches into the next section.
            float x = x0 + 4 + (FlightGround::SectionLength - 8) * Hash(index, i, int(side) + 7);
            float z = side * (river + Bank + 2 + 70 * Hash(index, i, int(side) + 11) * Hash(i, index, 3));
            float size = 2.5f + 2.5f * Hash(i, index, int(side) + 5);
            // The start view looks at the waiting plane over a clearing, with nothing in front of it.
            if (std::abs(centre + x) < StartClearing) {
                continue;
            }
            Tree(*section, shapes, {x, 0, z}, size, Leaves[int(Hash(index, i, int(side) + 13) * 5) % 5]);
        }
    }
    return section;
}

} // namespace

void FlightGround::Build(Transform& parent) {
    const Shapes shapes;
    auto material = std::make_shared<Material>();
    material->SetColor(Color::White());
    const int sections = int((EndX - StartX) / SectionLength + 0.5f);
    for (int i = 0; i < sections; ++i) {
        auto* object = GameObject::Create("GroundSection" + std::to_string(i), parent);
        object->transform().SetLocalPosition({StartX + SectionLength * (float(i) + 0.5f), 0, 0});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = BuildSection(i, object->transform().position().x, shapes);
        renderer->sharedMaterial = material;
    }
}

} // namespace Content::Flight
