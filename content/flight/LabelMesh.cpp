#include "content/flight/LabelMesh.h"

#include "platform/render/MeshFactory.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace Content::Flight {
using namespace Platform;

namespace {

constexpr float CellWidth = 0.62f;  // of the height
constexpr float CellAdvance = 0.8f; // of the height
constexpr float Stroke = 0.14f;     // of the height

// A bar in glyph units (the glyph is 1 tall, CellWidth wide, origin at its bottom left).
struct Bar {
    float x, y, length;
    float degrees; // 0: along x
};

// Seven segments: top, top right, bottom right, bottom, bottom left, top left, middle.
std::vector<Bar> Segments(unsigned mask) {
    const float w = CellWidth, half = 0.5f;
    const Bar all[7] = {
        {w / 2, 1 - Stroke / 2, w, 0}, {w - Stroke / 2, 0.75f, half, 90}, {w - Stroke / 2, 0.25f, half, 90},
        {w / 2, Stroke / 2, w, 0},     {Stroke / 2, 0.25f, half, 90},     {Stroke / 2, 0.75f, half, 90},
        {w / 2, half, w, 0},
    };
    std::vector<Bar> bars;
    for (int i = 0; i < 7; ++i) {
        if ((mask & (1u << i)) != 0) {
            bars.push_back(all[i]);
        }
    }
    return bars;
}

std::vector<Bar> Glyph(char32_t c) {
    // Masks by segment: bit 0 top ... bit 6 middle.
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float w = CellWidth;
    if (c >= U'0' && c <= U'9') {
        return Segments(digits[c - U'0']);
    }
    switch (c) {
    case U'+':
        return {{w / 2, 0.5f, w, 0}, {w / 2, 0.5f, w, 90}};
    case U'-':
        return {{w / 2, 0.5f, w, 0}};
    case U'x':
        return {{w / 2, 0.4f, 0.75f, 45}, {w / 2, 0.4f, 0.75f, -45}};
    case U'/':
        return {{w / 2, 0.5f, 1.05f, 65}};
    case U'\u00F7':
        return {{w / 2, 0.5f, w, 0}, {w / 2, 0.8f, Stroke * 1.4f, 0}, {w / 2, 0.2f, Stroke * 1.4f, 0}};
    default:
        return {};
    }
}

// UTF-8 to code points; a broken sequence reads as one blank per byte.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            out.push_back(char32_t(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
            i += 2;
        } else {
            out.push_back(U'?');
            ++i;
        }
    }
    return out;
}

} // namespace

std::shared_ptr<Mesh> LabelMesh::Build(std::string_view text, float height) {
    auto mesh = std::make_shared<Mesh>("Label");
    const std::u32string glyphs = Decode(text);
    const float width = glyphs.empty() ? 0 : (float(glyphs.size() - 1) * CellAdvance + CellWidth) * height;
    const auto box = MeshFactory::Box({1, 1, 1});
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const float left = -width / 2 + float(i) * CellAdvance * height;
        for (const Bar& bar : Glyph(glyphs[i])) {
            Matrix4 place =
                glm::translate(Matrix4(1), Vector3(left + bar.x * height, bar.y * height - height / 2, 0));
            place = glm::rotate(place, bar.degrees * Math::Deg2Rad, Vector3(0, 0, 1));
            place = glm::scale(place, Vector3(bar.length * height, Stroke * height, Stroke * height));
            mesh->Append(*box, place);
        }
    }
    mesh->SetColor(Color::White());
    return mesh;
}

} // namespace Content::Flight
