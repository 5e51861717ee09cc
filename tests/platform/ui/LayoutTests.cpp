/*
 * Layout is checked from the numbers up: anchors, pivot, size and scale are set on elements, and
 * the resulting screen rectangles are compared with ones worked out by hand. Further tests check
 * that a change to a parent moves its children, that only changed branches are recomputed, and
 * that graphics are collected in drawing order. The screen size and the scaler's match value
 * together set the canvas scale that turns reference units into pixels.
 */
#include "UiTesting.h"

#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace Platform;
using LayoutTest = Testing::UiTest;

namespace {

// Compares each side within a hundredth of a pixel, since scales such as sqrt(1.25) are not exact;
// the text names the case and element that failed.
void ExpectRect(const Rect& actual, Rect expected, const std::string& what) {
    constexpr float Tolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, Tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, Tolerance) << what;
}

struct ScreenCase {
    int width, height;
    float match;
    float scale; // expected pixels per reference pixel
};

// Four elements cover the cases designers use: a centred box, a bar stretched along the bottom, a
// badge pinned to its parent's top-right corner, and a box scaled about its pivot.
TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRectangleAtEveryScreenAndMatch) {
    RectTransform* root = canvas->rectTransform();
    // Box keeps the anchors and pivot of a new RectTransform, which the expected rectangle below
    // takes to be the centre for both.
    auto* box = static_cast<RectTransform*>(
        &GameObject::CreateWith(std::make_unique<RectTransform>(), "Box", root)->transform());
    box->SetSizeDelta({200, 100});
    box->SetAnchoredPosition({10, 20});

    auto* bar = Element("Bar", *root);
    // The anchors now span the full width and the lower half of the canvas. The negative size
    // takes 40 off each dimension, so with the offset of 20 a margin of 20 is left on every side.
    bar->SetAnchorMax({1, 0.5f});
    bar->SetSizeDelta({-40, -40});
    bar->SetAnchoredPosition({20, 20});

    auto* badge = Element("Badge", *box, {-5, -5}, {50, 50});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});

    auto* scaled = Element("Scaled", *root, {100, 100}, {200, 200});
    scaled->SetPivot({0.5f, 0.5f});
    scaled->SetLocalScale({0.5f, 2, 1});

    // The expected scales follow from a 1080x1920 reference: match 0 takes the width ratio, 1 the
    // height ratio, and 0.5 their geometric mean. At 1080x2400 the ratios are 1 and 1.25, which
    // gives 1, 1.25 and sqrt(1.25).
    const ScreenCase cases[] = {
        {1080, 1920, 0, 1},
        {1080, 1920, 1, 1},
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},
        {1080, 2400, 0, 1},
        {1080, 2400, 1, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {2160, 1920, 1, 1},
    };
    for (const ScreenCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        const float s = c.scale, w = float(c.width), h = float(c.height);
        std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f) << what;
        ExpectRect(root->screenRect(), {0, 0, w, h}, what + " canvas");
        // At 1080x1920 and scale 1 this is x = 540 - 90 = 450 and y = 960 - 30 = 930. The badge's
        // right edge is 5 inside the box's, so its left edge is 55 inside: 650 - 55 = 595.
        Rect boxRect{w / 2 + (10 - 100) * s, h / 2 + (20 - 50) * s, 200 * s, 100 * s};
        ExpectRect(box->screenRect(), boxRect, what + " box");
        ExpectRect(bar->screenRect(), {20 * s, 20 * s, w - 40 * s, h / 2 - 40 * s}, what + " bar");
        ExpectRect(badge->screenRect(),
                   {boxRect.x + boxRect.width - 55 * s, boxRect.y + boxRect.height - 55 * s, 50 * s, 50 * s},
                   what + " badge");
        // Pivot at (100, 100) reference pixels; 200x200 scaled to 100x400 about it.
        ExpectRect(scaled->screenRect(), {50 * s, -100 * s, 100 * s, 400 * s}, what + " scaled");
    }
}

TEST_F(LayoutTest, ChangesReachTheElementsBelow) {
    auto* panel = Element("Panel", *canvas->rectTransform(), {100, 100}, {400, 400});
    auto* icon = Element("Icon", *panel, {0, 0}, {50, 50});
    icon->SetAnchorMin({1, 1});
    icon->SetAnchorMax({1, 1});
    // The icon's corner sits on the panel's top-right corner: 100 + 400.
    EXPECT_FLOAT_EQ(icon->screenRect().x, 500);

    panel->SetSizeDelta({600, 400});
    EXPECT_FLOAT_EQ(icon->screenRect().x, 700);
    // The panel's scale shrinks both the offset and the icon: 100 + 600 * 0.5 = 400, and 50 * 0.5
    // = 25 wide.
    panel->SetLocalScale({0.5f, 0.5f, 1}); // about the bottom-left pivot
    EXPECT_FLOAT_EQ(icon->screenRect().x, 400);
    EXPECT_FLOAT_EQ(icon->screenRect().width, 25);

    auto* other = Element("Other", *canvas->rectTransform(), {0, 1000}, {300, 300});
    // With false the icon keeps its local values, so it lands on the new parent's top-right
    // corner: (0 + 300, 1000 + 300).
    icon->SetParent(other, false);
    EXPECT_FLOAT_EQ(icon->screenRect().x, 300);
    EXPECT_FLOAT_EQ(icon->screenRect().y, 1300);
}

TEST_F(LayoutTest, LayoutIsRecomputedOnlyWhereSomethingChanged) {
    RectTransform* root = canvas->rectTransform();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(Element("Row" + std::to_string(i), *root, {0, float(i) * 100}));
    }
    Element("Label", *rows[3]);
    Element("Icon", *rows[3]);
    // Settles the layout of the newly built elements, so that they do not count towards the first
    // measurement.
    canvas->UpdateLayout();
    // Returns how many layouts a change causes, as the difference of a running counter; the update
    // inside is needed for changes that are only picked up then.
    auto recomputedBy = [&](auto&& change) {
        uint64_t before = RectTransform::layoutCount();
        change();
        canvas->UpdateLayout();
        return RectTransform::layoutCount() - before;
    };

    EXPECT_EQ(recomputedBy([] {}), 0u);
    EXPECT_EQ(recomputedBy([&] {
                  Frame();
                  Frame();
              }),
              0u);
    EXPECT_EQ(recomputedBy([&] { rows[5]->SetAnchoredPosition({10, 500}); }), 1u);
    EXPECT_EQ(recomputedBy([&] { rows[3]->SetSizeDelta({120, 100}); }), 3u); // the row and its two children
    // Two changes to one row before an update cost a single pass over the row and its children.
    EXPECT_EQ(recomputedBy([&] {
                  rows[3]->SetSizeDelta({130, 100});
                  rows[3]->SetPivot({0, 0});
              }),
              3u);
    // A new match value or screen size reaches everything: the canvas, ten rows and two children
    // make 13.
    EXPECT_EQ(recomputedBy([&] { scaler->SetMatchWidthOrHeight(1); }), 13u);
    EXPECT_EQ(recomputedBy([] { Screen::SetSize(720, 1280); }), 13u);
    EXPECT_EQ(recomputedBy([] {}), 0u);
}

TEST_F(LayoutTest, GraphicsDrawInHierarchyOrder) {
    Transform& root = canvas->transform();
    auto* back = Element("Back", root)->gameObject().AddComponent<Image>();
    auto* front = Element("Front", root);
    auto* frontImage = front->gameObject().AddComponent<Image>();
    auto* label = Element("Label", *front)->gameObject().AddComponent<Text>();
    auto* hidden = Element("Hidden", root)->gameObject().AddComponent<Image>();
    hidden->SetEnabled(false);
    std::vector<Graphic*> drawn;
    canvas->CollectGraphics(drawn);
    EXPECT_EQ(drawn, (std::vector<Graphic*>{back, frontImage, label}));

    // Moving Back to the end puts it after Hidden too, which now takes part because it is enabled;
    // Label still follows its parent directly.
    back->transform().SetAsLastSibling();
    hidden->SetEnabled(true);
    drawn.clear();
    canvas->CollectGraphics(drawn);
    EXPECT_EQ(drawn, (std::vector<Graphic*>{frontImage, label, hidden, back}));
}

} // namespace
