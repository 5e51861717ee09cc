/*
 * Draws the interface's shapes from formulas. An icon painter takes a point of the unit square,
 * with y pointing up, and returns a grey level with alpha 1 inside the shape and 0 outside. Shapes
 * are built from the distance helpers, where zero or less counts as inside: "or" joins parts and
 * "and not" cuts holes. The atlas pairs the painters with their names once, on the first request,
 * and hands out the same object from then on.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {
namespace {

// Signed distances (negative inside) in the sprite's unit square.
float Circle(Vector2 p, Vector2 c, float r) {
    return glm::length(p - c) - r;
}
// The half size shrinks by the radius and the radius is taken off the distance again, so corners
// become round while the sides stay at lo and hi. For the lock's body (half width 0.32, radius
// 0.08) a point on the right side has q.x = 0.32 - 0.24 = 0.08, and 0.08 - 0.08 gives 0, the edge.
// The radius must not exceed half the shorter side.
float Box(Vector2 p, Vector2 lo, Vector2 hi, float radius = 0) {
    Vector2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - Vector2(radius);
    Vector2 q = glm::abs(p - c) - half;
    // The first term measures points outside the shrunken box and is zero within it; the second is
    // negative within it and zero outside.
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    // Clamping the projection to 0..1 measures from the nearer end beyond the segment, which gives
    // round caps. The floor under the divisor avoids a division by zero when both ends coincide;
    // the shape is then a circle around a.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Corners must run counter-clockwise with y up, or points inside fail the side tests. The result
// carries only a sign, not a distance, so it suits In() but cannot be offset to grow or shrink the
// shape.
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 p0, Vector2 p1, Vector2 q) {
        return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
    };
    bool inside = side(a, b, p) >= 0 && side(b, c, p) >= 0 && side(c, a, p) >= 0;
    return inside ? -1.0f : 1.0f;
}
bool In(float distance) {
    return distance <= 0;
}
Color Grey(float level, bool inside) {
    return {level, level, level, inside ? 1.0f : 0.0f};
}

Color PaintCoin(Vector2 p) {
    const Vector2 c{0.5f, 0.5f};
    // The tests below go from the outside inwards, so each one relies on the earlier returns
    // having removed the larger distances.
    float d = glm::length(p - c);
    if (d > 0.48f) {
        return Grey(1, false);
    }
    if (d > 0.40f) {
        return Grey(0.78f, true); // the rim
    }
    // A raised inner ring and a star-like shine at the upper left.
    if (d > 0.29f && d < 0.33f) {
        return Grey(0.84f, true);
    }
    // The shine falls from 1 at its centre to 0 at a distance of 0.12. Added to 0.97 and capped,
    // it stays fully white up to about 0.108 and fades to the face's grey over the short rest.
    float shine = std::max(0.0f, 1.0f - glm::length(p - Vector2{0.38f, 0.62f}) / 0.12f);
    return Grey(std::min(1.0f, 0.97f + shine * 0.3f), true);
}

Color PaintClose(Vector2 p) {
    bool in = In(Segment(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.085f)) ||
              In(Segment(p, {0.22f, 0.78f}, {0.78f, 0.22f}, 0.085f));
    return Grey(1, in);
}

Color PaintGear(Vector2 p) {
    const Vector2 c{0.5f, 0.5f};
    Vector2 q = p - c;
    // Eight times the angle gives the cosine eight periods per turn. It exceeds 0.2 over about 20
    // of each 45 degrees, so the tips are slightly narrower than the gaps.
    float angle = std::atan2(q.y, q.x);
    float r = glm::length(q);
    // Eight teeth: the outline steps between the body and the tips.
    float tooth = std::cos(angle * 8) > 0.2f ? 0.44f : 0.34f;
    bool in = r <= tooth && r >= 0.13f;
    return Grey(1, in);
}

Color PaintLock(Vector2 p) {
    bool body = In(Box(p, {0.18f, 0.08f}, {0.82f, 0.56f}, 0.08f));
    float ring = Circle(p, {0.5f, 0.58f}, 0.22f);
    // The band of distances from -0.09 to 0 leaves a ring between radii 0.13 and 0.22. It is cut
    // off at y = 0.5, below the body's top at 0.56, so the two overlap without a gap.
    bool shackle = p.y >= 0.5f && ring <= 0 && ring >= -0.09f;
    bool keyhole = In(Circle(p, {0.5f, 0.36f}, 0.07f)) || In(Box(p, {0.47f, 0.16f}, {0.53f, 0.34f}));
    return Grey(1, (body && !keyhole) || shackle);
}

Color PaintVideo(Vector2 p) {
    bool body = In(Box(p, {0.06f, 0.24f}, {0.66f, 0.76f}, 0.1f));
    bool lens = In(Triangle(p, {0.62f, 0.5f}, {0.95f, 0.26f}, {0.95f, 0.74f}));
    bool play = In(Triangle(p, {0.28f, 0.36f}, {0.48f, 0.5f}, {0.28f, 0.64f}));
    return Grey(1, (body || lens) && !play);
}

Color PaintSound(Vector2 p) {
    bool box = In(Box(p, {0.08f, 0.36f}, {0.28f, 0.64f}, 0.03f));
    // The half height grows with x, from 0.14 at the narrow end to 0.14 + 0.24 * 1.2 = 0.428 at x
    // = 0.5.
    bool cone = p.x >= 0.26f && p.x <= 0.5f && std::abs(p.y - 0.5f) <= 0.14f + (p.x - 0.26f) * 1.2f;
    Vector2 q = p - Vector2{0.5f, 0.5f};
    float angle = std::abs(std::atan2(q.y, q.x));
    float r = glm::length(q);
    // Two arcs to the right of the centre; the absolute angle mirrors them about the horizontal,
    // 0.8 radians each way.
    bool waves = q.x > 0 && angle < 0.8f && ((r > 0.16f && r < 0.23f) || (r > 0.3f && r < 0.37f));
    return Grey(1, box || cone || waves);
}

Color PaintMusic(Vector2 p) {
    auto head = [&](Vector2 c) {
        // Dividing by the half axes turns the ellipse into a unit circle, so the squared length
        // can be compared with 1 without a root.
        Vector2 q = (p - c) / Vector2{0.13f, 0.1f};
        return glm::dot(q, q) <= 1;
    };
    bool heads = head({0.28f, 0.22f}) || head({0.7f, 0.3f});
    bool stems = In(Box(p, {0.35f, 0.22f}, {0.41f, 0.82f})) || In(Box(p, {0.77f, 0.3f}, {0.83f, 0.9f}));
    bool beam = In(Segment(p, {0.38f, 0.8f}, {0.8f, 0.88f}, 0.06f));
    return Grey(1, heads || stems || beam);
}

Color PaintVibration(Vector2 p) {
    float phone = Box(p, {0.32f, 0.12f}, {0.68f, 0.88f}, 0.07f);
    bool screen = In(Box(p, {0.38f, 0.24f}, {0.62f, 0.8f}, 0.02f));
    bool outline = In(phone) && !screen;
    bool waves = false;
    // The same zigzag is mirrored about x = 0.5: it runs between 0.22 and 0.12 on the left, and
    // between 0.78 and 0.88 on the right.
    for (float side : {-1.0f, 1.0f}) {
        float x0 = 0.5f + side * 0.28f, x1 = 0.5f + side * 0.38f;
        waves = waves || In(Segment(p, {x0, 0.3f}, {x1, 0.4f}, 0.035f)) ||
                In(Segment(p, {x1, 0.4f}, {x0, 0.5f}, 0.035f)) ||
                In(Segment(p, {x0, 0.5f}, {x1, 0.6f}, 0.035f)) ||
                In(Segment(p, {x1, 0.6f}, {x0, 0.7f}, 0.035f));
    }
    return Grey(1, outline || waves);
}

Color PaintHand(Vector2 p) {
    // A hand pointing up: the index finger raised, the others folded into the palm, the thumb aside.
    bool finger = In(Segment(p, {0.47f, 0.5f}, {0.47f, 0.9f}, 0.075f));
    bool palm = In(Box(p, {0.3f, 0.08f}, {0.76f, 0.56f}, 0.12f));
    bool thumb = In(Segment(p, {0.3f, 0.3f}, {0.16f, 0.48f}, 0.07f));
    bool knuckles = In(Circle(p, {0.6f, 0.52f}, 0.08f)) || In(Circle(p, {0.7f, 0.48f}, 0.07f));
    bool inside = finger || palm || thumb || knuckles;
    // A darker outline so the hand reads on light and dark ground alike.
    bool core = In(Segment(p, {0.47f, 0.5f}, {0.47f, 0.9f}, 0.045f)) ||
                In(Box(p, {0.33f, 0.11f}, {0.73f, 0.53f}, 0.1f)) ||
                In(Segment(p, {0.3f, 0.3f}, {0.16f, 0.48f}, 0.04f)) || In(Circle(p, {0.6f, 0.52f}, 0.05f)) ||
                In(Circle(p, {0.7f, 0.48f}, 0.045f));
    // The full shapes decide the alpha, the thinner ones the grey level. A point 0.06 from the
    // finger's axis is within 0.075 but not 0.045, so it is opaque and dark. Change a shape above
    // together with its thinner copy, or the outline becomes uneven.
    return Grey(core ? 1.0f : 0.25f, inside);
}

Color PaintCheck(Vector2 p) {
    bool in = In(Segment(p, {0.2f, 0.52f}, {0.42f, 0.28f}, 0.08f)) ||
              In(Segment(p, {0.42f, 0.28f}, {0.82f, 0.74f}, 0.08f));
    return Grey(1, in);
}

Color PaintCart(Vector2 p) {
    // A four-sided basket made of two triangles that share a diagonal; points on an edge count as
    // inside, so no seam shows.
    bool basket = In(Triangle(p, {0.22f, 0.72f}, {0.3f, 0.38f}, {0.78f, 0.38f})) ||
                  In(Triangle(p, {0.22f, 0.72f}, {0.78f, 0.38f}, {0.88f, 0.72f}));
    bool handle = In(Segment(p, {0.06f, 0.82f}, {0.2f, 0.82f}, 0.045f)) ||
                  In(Segment(p, {0.2f, 0.82f}, {0.3f, 0.38f}, 0.045f));
    bool wheels = In(Circle(p, {0.36f, 0.2f}, 0.08f)) || In(Circle(p, {0.74f, 0.2f}, 0.08f));
    return Grey(1, basket || handle || wheels);
}

Sprite Icon(const char* name, Sprite::Painter paint) {
    Sprite icon;
    icon.name = name;
    icon.size = {128, 128};
    icon.source = Sprite::Source::Painted;
    icon.paint = std::move(paint);
    return icon;
}

} // namespace

SpriteAtlas& UiSprites::Atlas() {
    // The lambda runs only on the first call; initialisation of a local static is thread-safe in
    // C++.
    static SpriteAtlas* atlas = [] {
        // Never freed: images anywhere may hold it until the process ends.
        auto* made = new SpriteAtlas("UiSprites");
        Sprite panel;
        panel.name = RoundedPanel;
        panel.size = {96, 96};
        panel.source = Sprite::Source::RoundedRect;
        panel.cornerRadius = PanelCornerRadius;
        // The border is wider than the 36-pixel corner radius, so slicing keeps the curves out of
        // the stretched parts and leaves 96 - 80 = 16 pixels in the middle to stretch.
        panel.border = {40, 40, 40, 40};
        made->Add(std::move(panel));
        Sprite circle;
        // Inside this member function the name means the class's constant, which hides the
        // distance helper of the same name.
        circle.name = Circle;
        circle.size = {128, 128};
        circle.source = Sprite::Source::Circle;
        made->Add(std::move(circle));
        // The shadow's edge fades over 24 of its 96 pixels, starting 12 inside the shape it falls from.
        Sprite shadow;
        shadow.name = SoftShadow;
        shadow.size = {96, 96};
        shadow.border = {44, 44, 44, 44};
        shadow.source = Sprite::Source::Painted;
        shadow.paint = [](Vector2 p) {
            // Scaled to pixels first, so the box, its radius and the fade width share one unit.
            float d = Box(p * 96.0f, {12, 12}, {84, 84}, 24);
            // Gives 1 at 12 pixels inside the edge, 0.5 on it and 0 at 12 outside, which is the
            // sprite's border, so the shadow is not cut off. The smoothstep below softens both
            // ends: 6 pixels outside, 0.25 becomes about 0.16.
            float fade = std::clamp(0.5f - d / 24.0f, 0.0f, 1.0f);
            return Color{1, 1, 1, fade * fade * (3 - 2 * fade)};
        };
        made->Add(std::move(shadow));
        made->Add(Icon(Coin, PaintCoin));
        made->Add(Icon(Close, PaintClose));
        made->Add(Icon(Gear, PaintGear));
        made->Add(Icon(Lock, PaintLock));
        made->Add(Icon(Video, PaintVideo));
        made->Add(Icon(Sound, PaintSound));
        made->Add(Icon(Music, PaintMusic));
        made->Add(Icon(Vibration, PaintVibration));
        made->Add(Icon(Hand, PaintHand));
        made->Add(Icon(Check, PaintCheck));
        made->Add(Icon(Cart, PaintCart));
        return made;
    }();
    return *atlas;
}

} // namespace Platform
