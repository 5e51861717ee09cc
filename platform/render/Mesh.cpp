/*
 * Measures, splits, shades and joins triangle meshes held as parallel vertex arrays and an index
 * list. Append grows these together, EndPart marks off the triangles added since the last part,
 * and RecalculateNormals replaces the normals from the current triangles.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <limits>

#include <glm/matrix.hpp>

namespace Platform {

Vector3 Mesh::boundsMin() const {
    if (vertices.empty()) {
        return Vector3(0);
    }
    Vector3 low(std::numeric_limits<float>::max());
    for (const auto& v : vertices) {
        low = glm::min(low, v);
    }
    return low;
}

Vector3 Mesh::boundsMax() const {
    if (vertices.empty()) {
        return Vector3(0);
    }
    Vector3 high(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) {
        high = glm::max(high, v);
    }
    return high;
}

void Mesh::EndPart() {
    Part part;
    part.firstTriangle = parts.empty() ? 0 : parts.back().firstTriangle + parts.back().triangleCount;
    // If the last part covers triangles 10 to 14 and there are 20, this one starts at 15 and has
    // 5. The min gives zero instead of an unsigned wrap when the list has become shorter.
    part.triangleCount = uint32_t(triangleCount()) - std::min(part.firstTriangle, uint32_t(triangleCount()));
    if (part.triangleCount == 0) {
        return;
    }
    part.boundsMin = Vector3(std::numeric_limits<float>::max());
    part.boundsMax = Vector3(std::numeric_limits<float>::lowest());
    for (size_t i = size_t(part.firstTriangle) * 3; i < triangles.size(); ++i) {
        if (triangles[i] < vertices.size()) {
            part.boundsMin = glm::min(part.boundsMin, vertices[triangles[i]]);
            part.boundsMax = glm::max(part.boundsMax, vertices[triangles[i]]);
        }
    }
    parts.push_back(part);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = vertices[triangles[i]];
        const Vector3& b = vertices[triangles[i + 1]];
        const Vector3& c = vertices[triangles[i + 2]];
        // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out of the front.
        Vector3 face = glm::cross(b - a, c - a);
        for (size_t k = 0; k < 3; ++k) {
            // The cross product is as long as twice the triangle's area, so larger faces weigh
            // more in a shared vertex.
            normals[triangles[i + k]] += face;
        }
    }
    for (auto& n : normals) {
        float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, points up instead of dividing
        // by zero.
        n = length > 0 ? n / length : Vector3(0, 1, 0);
    }
}

void Mesh::Append(const Mesh& other, const Matrix4& placement, const Color* tint) {
    auto base = uint32_t(vertices.size());
    const bool unmirrored = glm::determinant(glm::mat3(placement)) > 0;
    // Must come before the triangles are added: an empty mesh counts as closed here, whatever its
    // flag says.
    closed = (triangles.empty() || closed) && other.closed && unmirrored;
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vector3(placement * Vector4(other.vertices[i], 1)));
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i])
                                                   : Vector3(0, 1, 0));
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2(0));
        colors.push_back(tint ? *tint : (i < other.colors.size() ? other.colors[i] : Color::White()));
    }
    for (uint32_t index : other.triangles) {
        // With 24 vertices already here, the other mesh's index 3 becomes 27.
        triangles.push_back(base + index);
    }
}

void Mesh::SetColor(const Color& color) {
    colors.assign(vertices.size(), color);
}

} // namespace Platform
