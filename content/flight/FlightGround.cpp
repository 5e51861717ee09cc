#include "content/flight/FlightGround.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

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

// An upright prism of `sides` faces around y, from y = 0 to 1 and radius 0.5, with its top cap and no
// bottom (it stands on the ground) or no cap at all (a trunk under its crown).
std::shared_ptr<Mesh> Prism(int sides, bool top) {
    auto mesh = std::make_shared<Mesh>("Prism");
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2 * 3.14159265f * float(s) / float(sides);
        const float a1 = 2 * 3.14159265f * float(s + 1) / float(sides);
        const Vector3 p0(std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f),
            p1(std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f);
        const Vector3 n = glm::normalize(Vector3(std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)));
        auto base = uint32_t(mesh->vertices.size());
        for (const Vector3& v : {p0, p0 + Vector3(0, 1, 0), p1 + Vector3(0, 1, 0), p1}) {
            mesh->vertices.push_back(v);
            mesh->normals.push_back(n);
        }
        mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (top) {
        // A fan from the first corner, wound clockwise seen from above.
        auto base = uint32_t(mesh->vertices.size());
        for (int s = 0; s < sides; ++s) {
            const float a = 2 * 3.14159265f * float(s) / float(sides);
            mesh->vertices.emplace_back(std::cos(a) * 0.5f, 1, std::sin(a) * 0.5f);
            mesh->normals.emplace_back(0, 1, 0);
        }
        for (int s = 1; s + 1 < sides; ++s) {
            mesh->triangles.insert(mesh->triangles.end(), {base, base + uint32_t(s) + 1, base + uint32_t(s)});
        }
    }
    mesh->closed = true;
    return mesh;
}

struct Shapes {
    // Low-poly on purpose: a faceted tree reads as a toy and costs little.
    std::shared_ptr<Mesh> crown = MeshFactory::Sphere(0.5f, 5, 7);
    std::shared_ptr<Mesh> trunk = Prism(6, false);
    std::shared_ptr<Mesh> post = Prism(6, true);
};

// The land is seen from above: fields, sand and water are their top faces alone, each at its own
// height so that none of them flickers through another. Long ones are cut in pieces no longer than
// `Piece`, so that their fog, worked out at the corners, follows the distance.
void Top(Mesh& land, float x0, float x1, float z0, float z1, float top, const Color& color) {
    constexpr float Piece = 20;
    const int pieces = std::max(1, int(std::ceil((x1 - x0) / Piece - 1e-3f)));
    for (int i = 0; i < pieces; ++i) {
        const float a = x0 + (x1 - x0) * float(i) / float(pieces);
        const float b = x0 + (x1 - x0) * float(i + 1) / float(pieces);
        auto base = uint32_t(land.vertices.size());
        for (const Vector3& v :
             {Vector3(a, top, z0), Vector3(a, top, z1), Vector3(b, top, z1), Vector3(b, top, z0)}) {
            land.vertices.push_back(v);
            land.normals.emplace_back(0, 1, 0);
            land.uv.emplace_back(0, 0);
            land.colors.push_back(color);
        }
        land.triangles.insert(land.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void AddTree(Mesh& land, const Shapes& shapes, Vector3 foot, float size, const Color& leaves) {
    static const Color Bark = Rgb(140, 92, 60);
    land.Append(*shapes.trunk, Place(foot, {size * 0.25f, size, size * 0.25f}), &Bark);
    land.Append(*shapes.crown,
                Place(foot + Vector3{0, size * 1.35f, 0}, {size * 1.3f, size * 1.5f, size * 1.3f}), &leaves);
}

// Trees further than this from the flight line stand apart from the rest of their piece of land: near the
// camera they are out of view, and are left out without the land beside the river.
constexpr float NearTrees = FlightGround::RiverHalfWidth + 24;

struct Tree {
    Vector3 foot;
    float size = 0;
    Color leaves;
};

// The grass between the fields is the land's own, in a mesh of its own lit as the ground is. It lies a
// little below the fields and reaches beneath their edges, so that no crack of the clear shows between
// them: a little on the side of the eye (where the field is the nearer of the two, the grass behind it
// is seen past its edge), and further on the far side, where the eye looks over the grass's edge and
// down onto the field; the eye looks along the flight and away from the river, from some 13 units up
// or more. The water reaches beneath the sand in the same way.
constexpr float GrassHeight = 0.05f;
constexpr float FieldHeight = 0.06f;
constexpr float NearEdges = 0.05f;
// The height between the two over the eye's height, times the furthest distance seen (the fog's end).
constexpr float FarEdges = (FieldHeight - GrassHeight) / 13 * 450;
constexpr float WaterUnderSand = (0.14f - 0.1f) / 13 * 30;
// The columns of fields whose grass is in view near the eye.
constexpr int NearColumns = 2;

// One section of the land, from x0 to x0 + SectionLength, in parts of the land's mesh: for each third of
// it a part of the trees near the river, the posts and the flat land (what stands up first, so that the
// flat land behind it is not coloured only to be covered), and its trees further out, left and right, in
// parts of their own in `apart`; and the grass between the fields in a part of `grass` by the river and
// two of `grassFurther`.
void BuildSection(Mesh& land, Mesh& apart, Mesh& grass, Mesh& grassFurther, int index, float x0, bool last,
                  const Shapes& shapes) {
    static const Color Water = Rgb(45, 140, 230);
    static const Color Sand = Rgb(250, 225, 150);
    static const Color Fields[] = {Rgb(125, 215, 95), Rgb(95, 190, 80),   Rgb(170, 225, 90),
                                   Rgb(245, 205, 80), Rgb(130, 205, 110), Rgb(250, 160, 120)};
    static const Color Leaves[] = {Rgb(60, 175, 75), Rgb(90, 200, 70), Rgb(40, 150, 85), Rgb(250, 180, 60),
                                   Rgb(240, 120, 150)};
    static const Color PostColors[] = {Rgb(255, 255, 255), Rgb(240, 70, 70)};
    constexpr float TileLength = 20;
    constexpr float TileWidth = FlightGround::FieldWidth;
    constexpr float Gap = 1.2f;
    constexpr int Columns = FlightGround::FieldColumns;
    constexpr float Bank = FlightGround::BankWidth;
    constexpr float StartClearing = 80;
    const Color grassColor = FlightGround::GrassColor();

    const float river = FlightGround::RiverHalfWidth;
    std::vector<Tree> trees;
    for (float side : {-1.0f, 1.0f}) {
        // Trees, thickest near the river and thinning out to the sides.
        for (int i = 0; i < 9; ++i) {
            // Feet far enough from the ends that no crown reaches into the next section.
            float x = 4 + (FlightGround::SectionLength - 8) * Hash(index, i, int(side) + 7);
            float z = side * (river + Bank + 2 + 70 * Hash(index, i, int(side) + 11) * Hash(i, index, 3));
            float size = 2.5f + 2.5f * Hash(i, index, int(side) + 5);
            // The start view looks at the waiting plane over a clearing, with nothing in front of it.
            if (std::abs(x0 + x) < StartClearing) {
                continue;
            }
            trees.push_back({{x0 + x, 0, z}, size, Leaves[int(Hash(index, i, int(side) + 13) * 5) % 5]});
        }
    }
    constexpr int Thirds = 3;
    constexpr float Third = FlightGround::SectionLength / Thirds;
    for (int third = 0; third < Thirds; ++third) {
        const float a = x0 + Third * float(third), b = a + Third;
        auto within = [&](float x) { return x >= a && (x < b || third + 1 == Thirds); };
        for (const Tree& tree : trees) {
            if (within(tree.foot.x) && std::abs(tree.foot.z) <= NearTrees) {
                AddTree(land, shapes, tree.foot, tree.size, tree.leaves);
            }
        }
        // Posts along the sand banks: the nearest things to the flight line, so the speed shows.
        for (float side : {-1.0f, 1.0f}) {
            int post = 0;
            for (float x = 0; x < FlightGround::SectionLength; x += 10, ++post) {
                if (within(x0 + x + 5)) {
                    land.Append(*shapes.post,
                                Place({x0 + x + 5, 0, side * (river + Bank - 0.6f)}, {0.6f, 2.5f, 0.6f}),
                                &PostColors[post % 2]);
                }
            }
        }
        Top(land, a, b, -river - WaterUnderSand, river + WaterUnderSand, 0.1f, Water);
        for (float side : {-1.0f, 1.0f}) {
            float z0 = side * river, z1 = side * (river + Bank);
            Top(land, a, b, std::min(z0, z1), std::max(z0, z1), 0.14f, Sand);
            // The patchwork: tiles with grass between them, rows across the flight.
            int row = 0;
            for (float x = 0; x < FlightGround::SectionLength - 0.01f; x += TileLength, ++row) {
                if (!within(x0 + x + TileLength / 2)) {
                    continue;
                }
                for (int column = 0; column < Columns; ++column) {
                    float inner = river + Bank + Gap + float(column) * TileWidth;
                    float outer = inner + TileWidth - Gap;
                    int tileRow = index * 100 + row;
                    const Color& color = Fields[int(Hash(tileRow, column, int(side)) * 6) % 6];
                    Top(land, x0 + x + Gap / 2, x0 + x + TileLength - Gap / 2,
                        std::min(side * inner, side * outer), std::max(side * inner, side * outer),
                        FieldHeight, color);
                }
            }
        }
        land.EndPart();
        // The grass: along the flight beside the sand and between the columns of fields, and across it
        // between the rows (a row's grass before it; the land's last row has grass after it too); that
        // of the columns nearer the river in one part, that further out (out of view near the eye) in a
        // part for each side.
        for (float side : {-1.0f, 1.0f}) {
            auto top = [&](float from, float to, float z0, float z1, int column) {
                Top(column < NearColumns ? grass : grassFurther, from, to, std::min(side * z0, side * z1),
                    std::max(side * z0, side * z1), GrassHeight, grassColor);
            };
            const float inner = river + Bank;
            for (int column = 0; column < Columns; ++column) {
                const float z = inner + float(column) * TileWidth;
                top(a, b, z - NearEdges, z + Gap + FarEdges, column);
            }
            int row = 0;
            for (float x = 0; x < FlightGround::SectionLength - 0.01f; x += TileLength, ++row) {
                if (!within(x0 + x + TileLength / 2)) {
                    continue;
                }
                for (float edge : {x0 + x, x0 + x + TileLength}) {
                    if (edge == x0 + x + TileLength &&
                        !(last && x + TileLength >= FlightGround::SectionLength - 0.01f)) {
                        continue;
                    }
                    for (int column = 0; column < Columns; ++column) {
                        const float z = inner + float(column) * TileWidth;
                        top(edge - Gap / 2 - NearEdges, edge + Gap / 2 + FarEdges,
                            column == 0 ? z - NearEdges : z, z + TileWidth, column);
                    }
                }
            }
            grassFurther.EndPart();
        }
        grass.EndPart();
        for (float side : {-1.0f, 1.0f}) {
            for (const Tree& tree : trees) {
                if (within(tree.foot.x) && tree.foot.z * side > NearTrees) {
                    AddTree(apart, shapes, tree.foot, tree.size, tree.leaves);
                }
            }
            apart.EndPart();
        }
    }
}

struct Land {
    std::shared_ptr<Mesh> land;
    std::shared_ptr<Mesh> grass;
};

// The land is the same in every level (its shapes come from a fixed hash), so it is built once and shared
// by every flight scene after: a level loads without building it again, and the renderer keeps the copy
// it uploaded. Nothing changes the meshes once built.
Land BuildLand() {
    const Shapes shapes;
    // The trees further out come first (they stand up: the fields beneath them are then not coloured
    // only to be covered), then the land by the river; the parts of each in view draw in a call or two.
    Mesh byRiver, outer, grassNear, grassFurther;
    const int sections =
        int((FlightGround::EndX - FlightGround::StartX) / FlightGround::SectionLength + 0.5f);
    for (int i = 0; i < sections; ++i) {
        BuildSection(byRiver, outer, grassNear, grassFurther, i,
                     FlightGround::StartX + FlightGround::SectionLength * float(i), i + 1 == sections,
                     shapes);
    }
    // Meshes of the pieces in turn, each piece's parts after each other: those in view are next to each
    // other in each piece.
    auto joined = [](const char* name, std::initializer_list<const Mesh*> pieces) {
        auto mesh = std::make_shared<Mesh>(name);
        for (const Mesh* piece : pieces) {
            const auto first = uint32_t(mesh->triangleCount());
            mesh->Append(*piece, Matrix4(1));
            for (Mesh::Part part : piece->parts) {
                part.firstTriangle += first;
                mesh->parts.push_back(part);
            }
        }
        mesh->closed = true;
        return mesh;
    };
    auto grass = joined("Grass", {&grassNear, &grassFurther});
    grass->matte = true;
    return {joined("Land", {&outer, &byRiver}), grass};
}

} // namespace

Color FlightGround::GrassColor() {
    return Rgb(139, 229, 124);
}

Vector4 FlightGround::Cover() {
    return {StartX, -HalfWidth, EndX, HalfWidth};
}

void FlightGround::Build(Transform& parent) {
    static const Land land = BuildLand();
    auto material = std::make_shared<Material>();
    material->SetColor(Color::White());
    for (const auto& [name, mesh] : {std::pair("Land", land.land), std::pair("Grass", land.grass)}) {
        auto* object = GameObject::Create(name, parent);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->sharedMaterial = material;
    }
}

} // namespace Content::Flight
