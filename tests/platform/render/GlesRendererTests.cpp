#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/LabelCache.h"
#include "platform/render/gles/SceneRenderer.h"
#include "platform/render/gles/SdfTextRenderer.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/render/text/TextLayout.h"
#include "platform/sdk/AdMediationStandIn.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "support/TempDataFolder.h"
#include "support/WindowFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace Platform;

namespace {

const Color Red{0.9f, 0.15f, 0.1f};
const Color Blue{0.1f, 0.3f, 0.9f};

// A 540 x 960 window, a camera at the origin looking along +z, a plain sky and no ground or fog unless
// a test asks for them, and a canvas scaled from the 1080 x 1920 reference (half size).
class GlesRendererTest : public Testing::WindowTest {
protected:
    Camera* camera = nullptr;
    RenderSettings* settings = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        OpenWindow();
        if (window == nullptr) {
            return;
        }
        auto* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Camera>();
        settings = GameObject::Create("Look")->AddComponent<RenderSettings>();
        settings->drawGround = false;
        settings->fogStart = 1000;
        settings->fogEnd = 2000;
    }

    MeshRenderer* Renderer(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                           const Vector3& position, float scale = 1) {
        auto* object = GameObject::Create("Thing");
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(Vector3(scale));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->sharedMaterial = material;
        return renderer;
    }

    static std::shared_ptr<Material> Paint(const Color& color) {
        auto material = std::make_shared<Material>();
        material->SetColor(color);
        return material;
    }

    Canvas& Ui() {
        if (canvas == nullptr) {
            auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
            root->AddComponent<CanvasScaler>();
            canvas = root->AddComponent<Canvas>();
        }
        return *canvas;
    }

    // An element whose bottom-left corner sits at `corner` reference pixels in its parent.
    static GameObject& Element(Transform& parent, Vector2 corner, Vector2 size) {
        auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), "Element", &parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        return *object;
    }

    static bool Reddish(const Color& c) { return c.r > 0.35f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
};

TEST_F(GlesRendererTest, EveryRendererOfOneMeshDrawsInOneInstancedCall) {
    auto plane = MeshFactory::PaperPlane();
    auto red = Paint(Red);
    for (int i = 0; i < 40; ++i) {
        Renderer(plane, red, {float(i % 8) - 3.5f, float(i / 8) - 2.0f, 12}, 0.8f);
    }
    Frame();
    auto picture = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 2); // the sky and all forty planes
    EXPECT_EQ(window->renderer().lastTriangles(), 40 * plane->triangleCount());

    // Another mesh and a translucent material add one call each; the ground adds one.
    Renderer(MeshFactory::Torus(), Paint(Blue), {0, 0, 20});
    auto glass = Paint({1, 1, 1, 0.5f});
    auto bubble = MeshFactory::Sphere();
    Renderer(bubble, glass, {2, 2, 15});
    Renderer(bubble, glass, {-2, 2, 15});
    settings->drawGround = true;
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 5);

    EXPECT_GT(picture.Count({0, 0, 540, 960}, Red, 0.35f), 2000) << "the planes are not on screen";

    // Things wholly outside the view are not drawn at all; one reaching into it is.
    Renderer(MeshFactory::Box(), Paint(Blue), {0, 0, -5});                // behind the camera
    Renderer(MeshFactory::Box(), Paint(Blue), {40, 0, 10});               // far to the right
    auto* edge = Renderer(MeshFactory::Box(), Paint(Blue), {0, 0, 1500}); // past the far plane
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 5);
    edge->transform().SetPosition({3.5f, 0, 10}); // its left part on screen
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 6);
}

// A mesh of parts draws the runs of its parts in view, neighbours in one call; things wholly in the fog
// below the eye are left out (they would be the fog's colour on the fog's colour), those above it not;
// a far mesh draws its coarser copy.
TEST_F(GlesRendererTest, PartsInViewDrawInRunsFogHiddenThingsAreLeftOutFarOnesAreCoarser) {
    auto strip = std::make_shared<Mesh>("Strip");
    auto box = MeshFactory::Box();
    for (Vector3 at : {Vector3(0, -1, 10), Vector3(0, -1, 14), Vector3(40, -1, 18), Vector3(0, -1, 22)}) {
        strip->Append(*box, glm::translate(Matrix4(1), at));
        strip->EndPart();
    }
    ASSERT_EQ(strip->parts.size(), 4u);
    Renderer(strip, Paint(Red), {0, 0, 0});
    Frame();
    auto picture = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 3) << "the sky, the first two parts, the last one";
    EXPECT_GT(picture.Count({0, 0, 540, 960}, Red, 0.35f), 2000) << "the parts in view are not drawn";

    settings->fogStart = 20;
    settings->fogEnd = 50;
    Renderer(box, Paint(Blue), {0, -3, 80}, 4); // lost in the fog, below the eye
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 3);
    Renderer(box, Paint(Blue), {0, 10, 80}, 4); // in the fog against the sky
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 4);

    // A mesh with a coarser copy: one near and one far are two shapes, so two calls; both near, one.
    auto ring = MeshFactory::Torus(1, 0.3f, 32, 10);
    ring->lod = MeshFactory::Torus(1, 0.3f, 12, 6);
    ring->lodDistance = 30;
    Renderer(ring, Paint(Blue), {2, 0, 10});
    auto* far = Renderer(ring, Paint(Blue), {2, 0, 40});
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 6);
    far->transform().SetPosition({2, 0, 20});
    Frame();
    Capture();
    EXPECT_EQ(window->lastDrawCalls(), 5);
}

// Closed meshes skip their back faces: a box and a torus seen from outside, one of them mirrored, still
// show their whole front, and a translucent closed box is drawn in its own colour over the sky.
TEST_F(GlesRendererTest, ClosedMeshesShowTheirFrontsMirroredOrNotAndTranslucentOnesBlend) {
    auto box = MeshFactory::Box();
    Renderer(box, Paint(Red), {-1.5f, 2, 10}, 1.5f);
    Renderer(box, Paint(Red), {1.5f, 2, 10}, 1.5f)->transform().SetLocalScale({-1.5f, 1.5f, 1.5f});
    Renderer(MeshFactory::Torus(1, 0.3f), Paint(Blue), {0, -2, 10})
        ->transform()
        .SetEulerAngles({90, 0, 0}); // the ring faces the camera
    Renderer(box, Paint({1, 0.1f, 0.1f, 0.5f}), {0, 4.5f, 10}, 1.5f);
    settings->skyTopColor = settings->skyHorizonColor = Blue;
    Frame();
    auto picture = Capture();
    // Their fronts at 9.25 units are some 90 screen pixels per unit: each box is about 135 pixels square.
    for (int x : {270 - 112, 270 + 112}) {
        EXPECT_EQ(picture.Count({float(x - 30), 480 + 150 - 30, 60, 60}, Red, 0.35f), 3600) << x;
    }
    EXPECT_GT(picture.Count({170, 480 - 150 - 100, 200, 200}, Blue, 0.4f), 4000) << "the ring is not drawn";
    Color glass = picture.At(270, 885);
    EXPECT_GT(glass.r, 0.25f) << "the translucent box is not in its colour";
    EXPECT_GT(glass.b, 0.3f) << "the translucent box does not let the sky through";
}

TEST_F(GlesRendererTest, TheSkyBlendsFromTheHorizonUpAndTheGroundFadesIntoTheFog) {
    settings->skyTopColor = {0.1f, 0.2f, 0.8f};
    settings->skyHorizonColor = {0.9f, 0.9f, 0.9f};
    settings->drawGround = true;
    settings->groundColor = {0.1f, 0.7f, 0.1f};
    settings->groundHeight = -2;
    settings->fogStart = 5;
    settings->fogEnd = 60;
    Frame();
    auto picture = Capture();
    Color top = picture.At(270, 955), middle = picture.At(270, 700);
    Color nearGround = picture.At(270, 5), farGround = picture.At(270, 470);
    EXPECT_LT(top.r, middle.r);
    EXPECT_GT(top.b, top.r + 0.3f);
    EXPECT_GT(nearGround.g, nearGround.r + 0.3f) << "the ground near the camera shows its colour";
    EXPECT_GT(farGround.r, 0.7f) << "far ground is lost in the fog";
}

// Grass drawn as a matte mesh has the ground's colour beside it at every distance, where a lit one is
// brighter seen edge-on; a land of such meshes covering all of the ground in view spares the ground's
// draw, with the same picture, until the view reaches past the rectangle it covers.
TEST_F(GlesRendererTest, MatteMeshesLookAsTheGroundWhichIsLeftOutWhereTheyCoverIt) {
    const Color grassColor{0.3f, 0.75f, 0.3f};
    settings->drawGround = true;
    settings->groundColor = grassColor;
    settings->groundHeight = -2;
    settings->fogStart = 5;
    settings->fogEnd = 60;
    // Squares of grass, short enough to be fogged per vertex, from x0 to x1 and z 0 to 70.
    auto grass = [&](float x0, float x1) {
        auto mesh = std::make_shared<Mesh>("Grass");
        for (float x = x0; x < x1; x += 10) {
            for (float z = 0; z < 70; z += 10) {
                auto base = uint32_t(mesh->vertices.size());
                for (Vector3 v : {Vector3(x, 0, z), Vector3(x, 0, z + 10), Vector3(x + 10, 0, z + 10),
                                  Vector3(x + 10, 0, z)}) {
                    mesh->vertices.push_back(v);
                    mesh->normals.emplace_back(0, 1, 0);
                    mesh->colors.push_back(grassColor);
                }
                mesh->triangles.insert(mesh->triangles.end(),
                                       {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
        mesh->matte = true;
        return mesh;
    };
    // The left half of the view on the mesh, the right half on the ground.
    auto half = grass(-40, 0);
    Renderer(half, Paint(Color::White()), {0, -1.99f, 0});
    // Moved behind the eye between frames, so that each is drawn afresh (a still one is reused).
    auto* afresh = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, -10});
    auto drawAfresh = [&] {
        afresh->transform().SetPosition(afresh->transform().position() + Vector3(0, 0, -1));
        Frame();
    };
    Frame();
    auto picture = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 3) << "the sky, the ground, the grass";
    auto apart = [&](int y) {
        Color a = picture.At(170, y), b = picture.At(370, y);
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    for (int y : {20, 150, 300, 420}) {
        EXPECT_LT(apart(y), 0.02f) << "the grass and the ground differ at row " << y;
    }
    half->matte = false;
    drawAfresh();
    picture = Capture();
    EXPECT_GT(apart(300), 0.05f) << "a lit mesh seen edge-on is not brighter than the ground";

    // All of the ground in view (up to the fog's end) covered: the same picture without the ground.
    half->matte = true;
    Renderer(grass(0, 40), Paint(Color::White()), {0, -1.99f, 0});
    settings->groundCover = {-40, 0, 40, 70};
    drawAfresh();
    auto covered = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 3) << "the ground is drawn under the land (the sky, two meshes)";
    settings->groundCover = {-40, 0, 40, 40}; // the view reaches past it
    drawAfresh();
    auto drawn = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 4) << "the ground past the land is left out";
    EXPECT_EQ(covered.Count({0, 0, 540, 480}, grassColor, 0.5f),
              drawn.Count({0, 0, 540, 480}, grassColor, 0.5f));
    int differ = 0;
    for (int y = 0; y < 480; y += 3) {
        for (int x = 0; x < 540; x += 3) {
            Color a = covered.At(x, y), b = drawn.At(x, y);
            differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 0.01f;
        }
    }
    EXPECT_EQ(differ, 0) << "the picture changes without the ground";
}

TEST_F(GlesRendererTest, PanelsTextGroupsAndSlicedSpritesDrawOnTheCanvas) {
    auto& root = Ui().transform();
    // A white panel with a black label, a blue rounded (sliced) panel, and a red panel in a hidden group.
    auto& white = Element(root, {100, 1200}, {880, 400});
    white.AddComponent<Image>()->SetColor(Color::White());
    auto& label = Element(white.transform(), {0, 0}, {880, 400});
    auto* text = label.AddComponent<Text>();
    text->SetText("Level 12");
    text->SetFontSize(120);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::Black());
    auto& rounded = Element(root, {100, 600}, {880, 400});
    auto* panel = rounded.AddComponent<Image>();
    panel->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    panel->SetType(Image::Type::Sliced);
    panel->SetColor(Blue);
    auto& group = Element(root, {100, 100}, {880, 400});
    group.AddComponent<CanvasGroup>()->SetAlpha(0);
    Element(group.transform(), {0, 0}, {880, 400}).AddComponent<Image>()->SetColor(Red);
    Frame();
    auto picture = Capture();

    // Screen pixels are half the reference pixels.
    Rect whiteRect{50, 600, 440, 200}, roundedRect{50, 300, 440, 200}, groupRect{50, 50, 440, 200};
    int black = picture.Count(whiteRect, Color::Black(), 0.2f);
    int paper = picture.Count(whiteRect, Color::White(), 0.05f);
    EXPECT_GT(black, 1200) << "the label's glyphs are missing";
    EXPECT_GT(paper, 440 * 200 * 6 / 10);
    EXPECT_EQ(picture.Count({0, 600, 540, 50}, Color::Black(), 0.2f), 0) << "text outside its panel";
    EXPECT_EQ(picture.Count(groupRect, Red, 0.2f), 0) << "a group at opacity 0 still shows";
    // Rounded: the middle and edge centres are blue, the very corners are not.
    EXPECT_GT(picture.Count(roundedRect, Blue, 0.05f), 440 * 200 * 9 / 10);
    EXPECT_NE(picture.Count({50, 300, 3, 3}, Blue, 0.05f), 9);
    EXPECT_EQ(picture.Count({265, 300, 10, 3}, Blue, 0.05f), 30);

    // The group at half opacity: red, blended with the sky behind.
    group.GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    picture = Capture();
    Color blended = picture.At(270, 150);
    EXPECT_GT(blended.r, 0.4f);
    EXPECT_LT(blended.r, 0.9f);
}

// Translucent badges with numbers (the flight's ring badges): their corners and plain middles go in one
// textured draw, the middles reading the sprite page's white, and the numbers in one more.
TEST_F(GlesRendererTest, TranslucentBadgesDrawInOneCallAndTheirNumbersInAnother) {
    auto& root = Ui().transform();
    for (int i = 0; i < 4; ++i) {
        auto& badge = Element(root, {100 + 240.0f * float(i), 1000}, {200, 100});
        auto* plate = badge.AddComponent<Image>();
        plate->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
        plate->SetType(Image::Type::Sliced);
        plate->SetColor({Blue.r, Blue.g, Blue.b, 0.9f});
        auto* number = Element(badge.transform(), {0, 0}, {200, 100}).AddComponent<Text>();
        number->SetText(std::to_string(i + 7));
        number->SetFontSize(60);
        number->SetAlignment(TextAnchor::MiddleCenter);
        number->SetColor(Color::White());
    }
    Frame();
    auto picture = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 3) << "the sky, the badges, their numbers";
    for (int i = 0; i < 4; ++i) {
        const float x = 50 + 120.0f * float(i);
        EXPECT_GT(picture.Count({x + 6, 520, 20, 10}, Blue, 0.12f), 180) << "badge " << i << "'s middle";
        EXPECT_GT(picture.Count({x + 30, 505, 40, 40}, Color::White(), 0.2f), 40)
            << "badge " << i << "'s number";
    }
}

// What did not change is not drawn again: a frame the window shows already is skipped, a world at rest
// is copied, and a window that costs more to draw than to lay on (a backdrop and a card do) is laid on
// from its own layer over a moving world. Each looks as when drawn directly.
TEST_F(GlesRendererTest, WhatDidNotChangeIsReusedAndLooksTheSame) {
    auto* box = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 2);
    auto& root = Ui().transform();
    auto& backdrop = Element(root, {0, 0}, {1080, 1920});
    backdrop.AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    auto& card = Element(root, {140, 1100}, {800, 800});
    auto* panel = card.AddComponent<Image>();
    panel->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    panel->SetType(Image::Type::Sliced);
    panel->SetColor(Blue);
    auto* text = Element(card.transform(), {0, 0}, {800, 800}).AddComponent<Text>();
    text->SetText("Paused");
    text->SetFontSize(120);
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto direct = Capture(); // the first frame of its kind: everything drawn as it is
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(window->lastDrawCalls(), 0) << "the window showed this frame already";

    auto alike = [&](const Picture& picture, const Picture& expected, const char* what) {
        // Over the sky, over the box, the card's middle and its label's row.
        for (auto [x, y] : {std::pair{20, 20}, {270, 400}, {120, 680}, {270, 750}}) {
            EXPECT_EQ(picture.Count({float(x), float(y), 1, 1}, expected.At(x, y), 0.03f), 1)
                << what << " at " << x << ", " << y;
        }
        EXPECT_GT(picture.Count({140, 700, 260, 100}, Color::White(), 0.2f), 50) << what << ": the label";
        EXPECT_EQ(picture.Count({140, 700, 260, 100}, Color::White(), 0.2f),
                  expected.Count({140, 700, 260, 100}, Color::White(), 0.2f))
            << what << ": the label";
    };
    alike(Capture(), direct, "a world at rest");

    // The box turns in place (its middle stays red): from the second alike frame on, the window is
    // drawn once into its layer and laid on over the moving world.
    for (int i = 0; i < 3; ++i) {
        box->transform().Rotate({0, 0, 1});
        Frame();
    }
    box->transform().Rotate({0, 0, 1});
    auto layered = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 5)
        << "the sky, the box and three for the window: the depth of its opaque panels, then its layer's "
           "blended and opaque cells (or, with the cells first, its opaque cells copied under the label and "
           "filled elsewhere in the card's middle, then the blended ones)";
    alike(layered, direct, "an interface layer over a moving world");
}

// A plain translucent backdrop over a moving frame is not drawn: the clear, the world and the interface
// beneath are dimmed toward it instead. The picture is the one the backdrop drawn over them makes (the
// next frame, at rest, draws it so), over the sky, the ground, a mesh, a sprite, text and plain pieces.
TEST_F(GlesRendererTest, ABackdropOverAMovingFrameDimsWhatLiesBeneathAlike) {
    settings->drawGround = true;
    settings->fogStart = 5;
    settings->fogEnd = 40;
    camera->transform().SetPosition({0, 2, 0});
    auto* box = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 3);
    auto& root = Ui().transform();
    auto* coin = Element(root, {60, 1650}, {200, 200}).AddComponent<Image>();
    coin->SetSprite(&UiSprites::Atlas(), UiSprites::Coin);
    auto* count = Element(root, {300, 1650}, {500, 200}).AddComponent<Text>();
    count->SetText("1234");
    count->SetFontSize(120);
    count->SetOutline(Color::Black(), 4);
    count->SetAlignment(TextAnchor::MiddleCenter);
    Element(root, {820, 1650}, {200, 200}).AddComponent<Image>()->SetColor({0.2f, 0.8f, 0.3f, 0.7f});
    // Small, and later partly under the card's middle: kept whole, not cut around it.
    Element(root, {50, 900}, {60, 60}).AddComponent<Image>()->SetColor({1, 0, 0, 1});
    auto* backdrop = Element(root, {0, 0}, {1080, 1920}).AddComponent<Image>();
    backdrop->SetColor({0.05f, 0.1f, 0.25f, 0.78f});
    auto& card = Element(root, {140, 500}, {800, 700});
    auto* panel = card.AddComponent<Image>();
    panel->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    panel->SetType(Image::Type::Sliced);
    auto* title = Element(card.transform(), {0, 0}, {800, 700}).AddComponent<Text>();
    title->SetText("Level complete!");
    title->SetFontSize(90);
    title->SetColor(Blue);
    title->SetAlignment(TextAnchor::MiddleCenter);

    auto dimmed = Capture(); // the world is new: it moves
    EXPECT_TRUE(window->renderer().ui().dimmed());
    Capture(); // still for one frame: drawn as a moving one
    EXPECT_TRUE(window->renderer().ui().dimmed()) << "a world still for a frame";
    auto drawn = Capture(); // at rest: the world's copy, the backdrop drawn over it
    EXPECT_FALSE(window->renderer().ui().dimmed());
    int differ = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            differ += drawn.Count({float(x), float(y), 1, 1}, dimmed.At(x, y), 0.02f) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the backdrop drawn over what lies beneath";
    // Dimmed indeed: the sky darker than the plain sky, the box a dark red, the card's middle white.
    const Color sky = dimmed.At(5, 950);
    EXPECT_LT(sky.r + sky.g + sky.b, 1.2f);
    EXPECT_GT(dimmed.At(270, 140).r, dimmed.At(270, 140).g);
    EXPECT_GT(dimmed.Count({150, 300, 100, 40}, Color::White(), 0.02f), 3500) << "the card's middle";

    // A window that costs more to draw than to lay on is kept as a layer over the moving world, without
    // the backdrop, and laid on only where it draws; the red square beneath, partly under the card's
    // middle, shows nowhere on it (whether the opaque cells go first or last).
    card.GetComponent<RectTransform>()->SetAnchoredPosition({40, 150});
    card.GetComponent<RectTransform>()->SetSizeDelta({1000, 1500});
    auto atRest = Capture();
    auto& ui = window->renderer().ui();
    box->transform().Rotate({0, 1, 0});
    Frame(); // into the layer
    box->transform().Rotate({0, -1, 0});
    auto layered = Capture(); // from it, back where it was at rest
    EXPECT_TRUE(ui.dimmed());
    EXPECT_GE(ui.Cost(ui.layerStart()), 0.5f) << "drawn from its layer";
    differ = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            differ += atRest.Count({float(x), float(y), 1, 1}, layered.At(x, y), 0.02f) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels of the layer laid on over the dimmed world unlike the window drawn";

    // A moving world stands still for a frame now and then (no game step fell in it): such frames,
    // alike, are not drawn, and the window is laid on from its layer still after them (the second one,
    // at rest, would have been drawn with the backdrop, not dimmed, had it been drawn).
    box->transform().Rotate({0, 2, 0});
    Frame();
    EXPECT_GT(window->lastDrawCalls(), 0);
    EXPECT_TRUE(window->renderer().lastPath().laidOn);
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_EQ(window->lastDrawCalls(), 0) << "a frame still and alike";
    }
    box->transform().Rotate({0, -2, 0});
    Frame();
    EXPECT_GT(window->lastDrawCalls(), 0);
    EXPECT_TRUE(window->renderer().lastPath().laidOn) << "after frames that were not drawn";

    // The world still for a frame while the interface beneath the window changes: that frame is drawn
    // as a moving one (dimmed, the window from its layer), and looks as the next one, at rest, which
    // draws the backdrop over the world's copy and what lies beneath it as they are now.
    static_cast<RectTransform&>(coin->transform()).SetAnchoredPosition({100, 1600});
    auto still = Capture();
    EXPECT_TRUE(ui.dimmed());
    EXPECT_TRUE(window->renderer().lastPath().laidOn) << "the window's layer kept";
    auto rest = Capture();
    EXPECT_FALSE(ui.dimmed());
    EXPECT_FALSE(window->renderer().lastPath().laidOn);
    differ = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            differ += rest.Count({float(x), float(y), 1, 1}, still.At(x, y), 0.02f) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels of the frame still for one frame unlike the frame at rest";
    // Where the coin's left edge was (half size: 30 to 130 across, 825 up), the sky shows now.
    EXPECT_GT(still.Count({32, 905, 14, 15}, still.At(5, 912), 0.02f), 190) << "the coin gone from there";

    // Not a plain one (clipped, textured or opaque): drawn as it is.
    backdrop->SetSprite(&UiSprites::Atlas(), UiSprites::Coin);
    camera->transform().SetPosition({0, 2.1f, 0});
    Capture();
    EXPECT_FALSE(window->renderer().ui().dimmed()) << "a textured backdrop";
}

// A window laid on from its layer over a moving world, then changed while the world goes on moving: the
// frame after the change is drawn directly, the next ones from the layer made again, and those look as
// the direct one (no colour, text or place of the window before the change is left in them).
TEST_F(GlesRendererTest, AWindowChangedOverAMovingWorldIsLaidOnAsItIsNow) {
    auto* box = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 3);
    auto& root = Ui().transform();
    Element(root, {0, 0}, {1080, 1920}).AddComponent<Image>()->SetColor({0.05f, 0.1f, 0.25f, 0.78f});
    auto& card = Element(root, {40, 150}, {1000, 1500});
    auto* middle = card.AddComponent<Image>(); // plain and opaque: its cells are filled with its colour
    middle->SetColor(Color::White());
    auto* title = Element(card.transform(), {0, 900}, {1000, 300}).AddComponent<Text>();
    title->SetText("Crashed!");
    title->SetFontSize(120);
    title->SetColor(Blue);
    title->SetAlignment(TextAnchor::MiddleCenter);
    const Color green{0.2f, 0.7f, 0.3f};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the card's colour", [&] { middle->SetColor(green); }},
        {"the title's text", [&] { title->SetText("Level 7"); }},
        {"the card's place",
         [&] {
             static_cast<RectTransform&>(card.transform()).SetAnchoredPosition({40, 50});
         }},
    };
    auto& renderer = window->renderer();
    for (int i = 0; i < 3; ++i) { // into the layer, then laid on from it
        box->transform().Rotate({0, 1, 0});
        Frame();
    }
    ASSERT_TRUE(renderer.lastPath().laidOn);
    for (const Case& c : cases) {
        c.change();
        box->transform().Rotate({0, 1, 0});
        auto direct = Capture();
        EXPECT_FALSE(renderer.lastPath().laidOn) << c.what;
        // A label that changed is cached once its look has held, which changes the interface once more.
        bool made = false;
        for (int i = 0; i < 3; ++i) {
            for (float turn : {-1.0f, 1.0f}) {
                box->transform().Rotate({0, turn, 0});
                Frame();
                made = made || renderer.lastPath().layerMade;
            }
        }
        EXPECT_TRUE(made) << c.what;
        box->transform().Rotate({0, -1, 0});
        Frame();
        box->transform().Rotate({0, 1, 0});
        auto laidOn = Capture(); // the world as in the direct frame
        EXPECT_TRUE(renderer.lastPath().worldLive && renderer.lastPath().laidOn) << c.what;
        int differ = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                differ += laidOn.Count({float(x), float(y), 1, 1}, direct.At(x, y), 0.02f) == 1 ? 0 : 1;
            }
        }
        EXPECT_EQ(differ, 0) << c.what << ": pixels of the layer unlike the window drawn directly";
    }
    auto last = Capture();
    EXPECT_GT(last.Count({100, 300, 340, 100}, green, 0.03f), 30000) << "the card's middle in its new colour";
    EXPECT_EQ(last.Count({0, 0, 540, 960}, Color::White(), 0.03f), 0) << "no white of the card before";
}

// Opaque plain rectangles hide what lies under them, and the renderer draws nothing there that they
// hide: the world, a backdrop, a shadow and sprites recorded before them. Pictures alike with a panel
// that is not quite opaque (and so hides nothing) show that nothing visible is lost or reordered.
TEST_F(GlesRendererTest, OpaquePanelsKeepWhatTheyHideUndrawnAndLookTheSame) {
    Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 3);
    auto& root = Ui().transform();
    Element(root, {0, 0}, {1080, 1920}).AddComponent<Image>()->SetColor({0, 0, 0.2f, 0.6f}); // backdrop
    auto* shadow = Element(root, {180, 500}, {760, 900}).AddComponent<Image>();
    shadow->SetSprite(&UiSprites::Atlas(), UiSprites::SoftShadow);
    shadow->SetType(Image::Type::Sliced);
    shadow->SetColor({0, 0, 0, 0.4f});
    auto* coin = Element(root, {100, 800}, {300, 300}).AddComponent<Image>(); // half under the card
    coin->SetSprite(&UiSprites::Atlas(), UiSprites::Coin);
    auto& card = Element(root, {200, 540}, {700, 860});
    auto* panel = card.AddComponent<Image>();
    panel->SetSprite(&UiSprites::Atlas(), UiSprites::RoundedPanel);
    panel->SetType(Image::Type::Sliced);
    auto* label = Element(card.transform(), {-150, 300}, {1000, 200}).AddComponent<Text>(); // past its edge
    label->SetText("Crossing");
    label->SetFontSize(110);
    label->SetOutline(Color::Black(), 5);
    label->SetColor(Color{1, 0.8f, 0.2f});
    label->SetAlignment(TextAnchor::MiddleCenter);
    auto* badge = Element(root, {800, 1300}, {200, 200}).AddComponent<Image>(); // over the card's corner
    badge->SetColor({0.2f, 0.8f, 0.3f, 0.7f});

    auto check = [&](const Color& cardColour) {
        panel->SetColor(cardColour);
        Frame();
        return Capture();
    };
    const Color white = Color::White();
    auto hidden = check(white);
    auto reference = check({1, 1, 1, 0.998f});
    int differ = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            differ += reference.Count({float(x), float(y), 1, 1}, hidden.At(x, y), 0.02f) == 1 ? 0 : 1;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the picture of a panel that hides nothing";
    EXPECT_GT(hidden.Count({150, 320, 240, 300}, white, 0.01f), 240 * 300 * 9 / 10) << "the card's middle";
    const Color dimmedSky = hidden.At(5, 950);
    EXPECT_LT(hidden.Count({60, 420, 38, 110}, dimmedSky, 0.05f), 38 * 110 / 2) << "the coin's visible half";
}

// What lies wholly behind an opaque plain panel is not even handed to the driver; what reaches past the
// panel's edge, or lies behind a panel not quite opaque, is. Either way the picture is the same as with a
// panel that hides nothing.
TEST_F(GlesRendererTest, ThingsWhollyBehindAnOpaquePanelAreLeftOut) {
    // About 120 reference pixels across, mid-screen, turning: a world at rest would be drawn once only.
    auto* box = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8});
    auto& root = Ui().transform();
    auto* panel = Element(root, {340, 760}, {400, 400}).AddComponent<Image>();
    auto& rect = static_cast<RectTransform&>(panel->transform());
    auto& renderer = window->renderer();
    struct Case {
        const char* what;
        Vector2 corner;
        float alpha;
        size_t triangles;
    };
    const Case cases[] = {
        {"behind the panel", {340, 760}, 1, 0},
        {"past the panel's left edge", {560, 760}, 1, 12},
        {"behind a panel not quite opaque", {340, 760}, 0.99f, 12},
    };
    for (const Case& c : cases) {
        rect.SetAnchoredPosition(c.corner);
        panel->SetColor({1, 1, 1, c.alpha});
        box->transform().Rotate({0, 1, 0});
        auto picture = Capture();
        EXPECT_EQ(renderer.lastTriangles(), c.triangles) << c.what;
        panel->SetColor({1, 1, 1, 0.998f}); // hides nothing, looks the same
        box->transform().Rotate({0, -1, 0});
        box->transform().Rotate({0, 1, 0});
        auto reference = Capture();
        EXPECT_EQ(renderer.lastTriangles(), 12u) << c.what;
        int differ = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                differ += reference.Count({float(x), float(y), 1, 1}, picture.At(x, y), 0.02f) == 1 ? 0 : 1;
            }
        }
        EXPECT_EQ(differ, 0) << c.what;
    }
}

// An opaque plain panel over the whole screen hides everything recorded before it, the world too, and is
// not drawn itself: the frame is cleared to its colour. What lies over it draws as before, and a new
// colour of it makes a new frame.
TEST_F(GlesRendererTest, AnOpaqueScreenIsTheClearAndWhatLiesOverItStillDraws) {
    Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 3);
    auto& root = Ui().transform();
    Element(root, {100, 1300}, {300, 300}).AddComponent<Image>()->SetColor(Red); // hidden under the sky
    auto* sky = Element(root, {-10, -10}, {1100, 1940}).AddComponent<Image>();
    sky->SetColor(Blue);
    const Color green{0.2f, 0.8f, 0.3f};
    Element(root, {0, 0}, {1080, 500}).AddComponent<Image>()->SetColor(green); // an opaque ground
    Element(root, {400, 1200}, {200, 200}).AddComponent<Image>()->SetColor({1, 1, 1, 0.5f});
    auto& renderer = window->renderer();
    auto picture = Capture();
    EXPECT_EQ(renderer.lastTriangles(), 0u) << "the world is hidden";
    EXPECT_EQ(window->lastDrawCalls(), 2) << "the ground and the badge: the sky is the clear";
    EXPECT_EQ(picture.Count({0, 0, 540, 960}, Red, 0.1f), 0) << "nothing under the sky shows";
    EXPECT_EQ(picture.Count({10, 850, 100, 100}, Blue, 0.01f), 100 * 100) << "the sky";
    EXPECT_EQ(picture.Count({10, 10, 100, 100}, green, 0.01f), 100 * 100) << "the ground";
    const Color half{(Blue.r + 1) / 2, (Blue.g + 1) / 2, (Blue.b + 1) / 2};
    EXPECT_EQ(picture.Count({210, 610, 80, 80}, half, 0.02f), 80 * 80) << "the badge over the sky";

    const uint64_t blueSky = renderer.lastSignature();
    sky->SetColor(Red);
    EXPECT_NE(renderer.Render(540, 960, blueSky), -1) << "a new colour of the sky is a new frame";
    EXPECT_EQ(Capture().Count({10, 850, 100, 100}, Red, 0.01f), 100 * 100) << "the sky, red now";
}

// A menu's backdrop holds what lies beneath it: under a camera at rest, the world and the interface
// under it are drawn once, and while the menu stays the same nothing is drawn again however they change;
// a change of the menu itself is drawn over the same picture; a camera that moves (a flight going on
// under the settings) is drawn as it moves; once the menu closes everything is drawn as it is.
TEST_F(GlesRendererTest, AMenuHoldsWhatLiesBeneathItStill) {
    auto* box = Renderer(MeshFactory::Box(), Paint(Red), {0, 0, 8}, 2);
    auto& root = Ui().transform();
    auto* hud = Element(root, {0, 1700}, {1080, 200}).AddComponent<Text>();
    hud->SetText("1");
    hud->SetFontSize(150);
    hud->SetAlignment(TextAnchor::MiddleCenter);
    auto& menu = Element(root, {0, 0}, {1080, 1920});
    auto* backdrop = menu.AddComponent<Image>();
    backdrop->SetColor({0, 0, 0, 0.5f});
    backdrop->SetHoldsBehind(true);
    auto* card = Element(menu.transform(), {240, 200}, {600, 300}).AddComponent<Image>();
    card->SetColor(Blue);
    Frame();
    Frame(); // the world is seen at rest before it is held
    auto first = Capture();

    for (int i = 0; i < 3; ++i) {
        box->transform().Rotate({0, 0, 20});
        hud->SetText(std::to_string(i + 2));
        Frame();
        EXPECT_EQ(window->lastDrawCalls(), 0) << "nothing of the menu changed";
    }
    auto held = Capture();
    EXPECT_EQ(held.rgba, first.rgba) << "the world and the label beneath are as they were";

    card->SetColor(Red);
    Frame();
    EXPECT_GT(window->lastDrawCalls(), 0);
    auto changed = Capture();
    EXPECT_EQ(changed.Count({140, 120, 260, 120}, Red, 0.05f), 260 * 120) << "the menu's change";
    EXPECT_EQ(changed.Count({0, 300, 540, 560}, Color{}, 1.0f), 540 * 560);
    for (int y = 300; y < 960; y += 7) {
        for (int x = 0; x < 540; x += 7) {
            EXPECT_EQ(changed.Count({float(x), float(y), 1, 1}, first.At(x, y), 0.01f), 1)
                << "the same picture beneath, at " << x << ", " << y;
        }
    }

    camera->transform().Translate({0.5f, 0, 0});
    Frame();
    EXPECT_GT(window->lastDrawCalls(), 0) << "a moving camera is drawn under the menu";
    auto moving = Capture();
    EXPECT_NE(moving.rgba, changed.rgba) << "the box seen from the new place and the new label show";
    camera->transform().Translate({0.5f, 0, 0});
    Frame();
    EXPECT_GT(window->lastDrawCalls(), 0) << "and goes on being drawn while it moves";
    camera->transform().Translate({-1, 0, 0});

    menu.SetActive(false);
    Frame();
    auto closed = Capture();
    EXPECT_NE(closed.rgba, first.rgba) << "the turned box and the new label show";
    EXPECT_EQ(closed.Count({0, 0, 540, 960}, Color{0.5f * Red.r, 0.5f * Red.g, 0.5f * Red.b}, 0.02f), 0)
        << "no dimmed box left";
}

// A mask (a scroll view's viewport) cuts panels and glyphs to its rectangle and nothing drawn after it;
// when it changes, a window kept as a layer is drawn again with the new cut.
TEST_F(GlesRendererTest, MaskedGraphicsDrawOnlyInsideTheirMaskAlsoFromTheLayer) {
    auto& root = Ui().transform();
    Element(root, {0, 0}, {1080, 1920}).AddComponent<Image>()->SetColor({0, 0, 0, 0.5f}); // the backdrop
    auto& viewport = Element(root, {100, 800}, {880, 400});
    viewport.AddComponent<RectMask>();
    // Contents far larger than the viewport: a red page and a white label across it.
    Element(viewport.transform(), {-100, -400}, {1080, 1200}).AddComponent<Image>()->SetColor(Red);
    auto* text = Element(viewport.transform(), {0, 0}, {880, 400}).AddComponent<Text>();
    text->SetText("OOOO");
    text->SetFontSize(160);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    Element(root, {100, 100}, {880, 400}).AddComponent<Image>()->SetColor(Blue); // after the mask, unmasked
    Frame();
    auto picture = Capture();
    // The viewport is {50, 400, 440, 200} on screen; the label's glyphs sit around its middle.
    EXPECT_EQ(picture.Count({60, 410, 80, 180}, Red, 0.05f), 80 * 180) << "the page inside the viewport";
    EXPECT_EQ(picture.Count({0, 200, 540, 195}, Red, 0.2f), 0) << "the page below the viewport";
    EXPECT_EQ(picture.Count({0, 605, 540, 195}, Red, 0.2f), 0) << "the page above the viewport";
    EXPECT_EQ(picture.Count({0, 400, 45, 200}, Red, 0.2f), 0) << "the page beside the viewport";
    EXPECT_GT(picture.Count({50, 400, 440, 200}, Color::White(), 0.1f), 1000) << "the label";
    EXPECT_EQ(picture.Count({50, 50, 440, 200}, Blue, 0.05f), 440 * 200) << "the panel after the mask";

    // Two more alike frames keep the window as a layer; then the viewport shrinks to its lower half.
    Frame();
    Frame();
    static_cast<RectTransform&>(viewport.transform()).SetSizeDelta({880, 200});
    picture = Capture();
    EXPECT_EQ(picture.Count({60, 405, 80, 90}, Red, 0.05f), 80 * 90);
    EXPECT_EQ(picture.Count({0, 505, 540, 95}, Red, 0.2f), 0) << "cut as before";
    EXPECT_EQ(picture.Count({50, 505, 440, 95}, Color::White(), 0.1f), 0) << "glyphs cut as before";
    EXPECT_GT(picture.Count({50, 400, 440, 100}, Color::White(), 0.1f), 300) << "the label's lower half";
    EXPECT_EQ(picture.Count({50, 50, 440, 200}, Blue, 0.05f), 440 * 200);
}

TEST_F(GlesRendererTest, LabelsDrawTheirOutlineAndDropShadowAroundTheGlyphs) {
    // White text on a white panel: only its outline (blue) and shadow (red, below right) can show.
    auto& root = Ui().transform();
    auto& paper = Element(root, {100, 800}, {880, 400});
    paper.AddComponent<Image>()->SetColor(Color::White());
    auto* text = Element(paper.transform(), {0, 0}, {880, 400}).AddComponent<Text>();
    text->SetText("OOOO");
    text->SetFace(FontFace::Display);
    text->SetFontSize(160);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    Frame();
    Rect area{50, 400, 440, 200};
    EXPECT_EQ(Capture().Count(area, Color::White(), 0.05f), 440 * 200) << "plain white text shows";
    text->SetOutline(Blue, 6);
    text->SetShadow(Red, {12, -12}, 2);
    Frame();
    auto picture = Capture();
    EXPECT_GT(picture.Count(area, Blue, 0.15f), 1500) << "no outline";
    EXPECT_GT(picture.Count(area, Red, 0.2f), 300) << "no shadow";
    EXPECT_GT(picture.Count(area, Color::White(), 0.05f), 440 * 200 / 2) << "the fill is lost";
    // The shadow falls below and right of the glyphs: more of it in the lower right half.
    EXPECT_GT(picture.Count({270, 400, 220, 100}, Red, 0.2f), picture.Count({50, 500, 220, 100}, Red, 0.2f));
}

// A label that keeps its look is drawn once into the label cache and then as one quad from there: it
// looks as its glyphs drawn pass by pass did, region by region (outlined display text over a panel, dark
// body text on white, a soft shadow over the sky).
TEST_F(GlesRendererTest, ACachedLabelLooksAsItsGlyphsDrewIt) {
    auto& root = Ui().transform();
    struct Case {
        const char* text;
        FontFace face;
        int size;
        Color color, panel, outline;
        float outlineWidth;
        Color shadow;
    };
    const Case cases[] = {
        {"Level 12",
         FontFace::Display,
         120,
         Color::White(),
         Blue,
         {0.05f, 0.1f, 0.3f, 1},
         6,
         {0, 0, 0, 0.5f}},
        {"Paper planes, 42",
         FontFace::Body,
         44,
         Color::Black(),
         Color::White(),
         {0, 0, 0, 0},
         0,
         {0, 0, 0, 0}},
        {"x3", FontFace::Display, 90, {1, 0.85f, 0.2f, 1}, {0, 0, 0, 0}, Color::Black(), 4, {0, 0, 0, 0.6f}},
    };
    std::vector<Rect> areas;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Vector2 corner{100, 1500 - 400.0f * float(i)}, size{880, 300};
        auto& panel = Element(root, corner, size);
        if (c.panel.a > 0) {
            panel.AddComponent<Image>()->SetColor(c.panel);
        }
        auto* text = Element(panel.transform(), {0, 0}, size).AddComponent<Text>();
        text->SetText(c.text);
        text->SetFace(c.face);
        text->SetFontSize(c.size);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(c.color);
        text->SetOutline(c.outline, c.outlineWidth);
        text->SetShadow(c.shadow, {6, -8}, 3);
        areas.push_back({corner.x / 2, corner.y / 2, size.x / 2, size.y / 2});
    }
    auto& ui = window->renderer().ui();
    ui.SetLabelCaching(false);
    Frame();
    const auto glyphs = Capture();
    ui.SetLabelCaching(true);
    Frame();
    EXPECT_EQ(ui.labels().size(), 0u) << "a label seen once is drawn glyph by glyph";
    Frame();
    Frame();
    const auto cached = Capture();
    EXPECT_EQ(ui.labels().size(), std::size(cases));
    for (size_t i = 0; i < areas.size(); ++i) {
        const Rect& a = areas[i];
        int off = 0, far = 0, ink = 0;
        for (int y = int(a.y); y < int(a.y + a.height); ++y) {
            for (int x = int(a.x); x < int(a.x + a.width); ++x) {
                const Color g = glyphs.At(x, y), c = cached.At(x, y);
                const float d = std::max({std::abs(g.r - c.r), std::abs(g.g - c.g), std::abs(g.b - c.b)});
                off += d > 3.5f / 255;
                far += d > 0.1f;
                ink += glyphs.At(x, y).r != glyphs.At(int(a.x), int(a.y)).r;
            }
        }
        EXPECT_GT(ink, 500) << cases[i].text << ": no label drawn";
        EXPECT_LE(off, ink / 50) << cases[i].text << ": pixels more than a few levels off";
        EXPECT_EQ(far, 0) << cases[i].text;
    }
}

// A label is cached once its look held for two frames: a number counting up every frame never is. Moving,
// a cached label goes on from the cache, and at rest it gets a picture made where it is; a new look (a
// colour, a size, an alignment, an outline) settles afresh.
TEST_F(GlesRendererTest, LabelsAreCachedOnceTheirLookSettles) {
    auto& root = Ui().transform();
    auto& holder = Element(root, {200, 1000}, {400, 200});
    auto* text = Element(holder.transform(), {0, 0}, {400, 200}).AddComponent<Text>();
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto& ui = window->renderer().ui();
    for (int i = 0; i < 8; ++i) {
        text->SetText(std::to_string(100 + i));
        Frame();
        EXPECT_EQ(ui.labels().size(), 0u) << "frame " << i;
    }
    Frame();
    EXPECT_EQ(ui.labels().size(), 1u) << "it settled";
    const unsigned adds = ui.labels().adds();
    auto& rect = static_cast<RectTransform&>(holder.transform());
    rect.SetAnchoredPosition({231, 1017});
    Frame();
    EXPECT_EQ(ui.labels().adds(), adds) << "moving, it is drawn from its look's picture";
    for (int i = 2; i < Gles::LabelCache::RestFrames; ++i) {
        Frame();
    }
    EXPECT_EQ(ui.labels().adds(), adds) << "still for a few frames only, it keeps to its look's picture";
    auto moved = Capture();
    EXPECT_EQ(ui.labels().adds(), adds + 1) << "at rest half a pixel over, it gets a picture made there";
    EXPECT_GT(moved.Count({115, 508, 200, 100}, Color::White(), 0.1f), 300) << "drawn where it went";
    EXPECT_EQ(moved.Count({0, 0, 540, 500}, Color::White(), 0.1f), 0);

    auto& box = static_cast<RectTransform&>(text->transform());
    const std::function<void()> changes[] = {
        [&] {
            text->SetColor({1, 0.9f, 0.3f, 1});
        },
        [&] { text->SetFontSize(84); },
        [&] { text->SetAlignment(TextAnchor::MiddleLeft); },
        [&] { text->SetOutline(Blue, 3); },
        [&] {
            box.SetSizeDelta({420, 200});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        Frame();
        EXPECT_EQ(ui.labels().adds(), adds + 1 + i) << "change " << i << " was seen once";
        Frame();
        EXPECT_EQ(ui.labels().adds(), adds + 2 + i) << "change " << i;
    }
}

// The cache's pages are few and reused: labels that come and go (new numbers, new screens) never make
// more than its cap, and a page whose labels are drawn this frame is not emptied for a newcomer.
TEST_F(GlesRendererTest, TheLabelCacheKeepsToItsPages) {
    Gles::LabelCache cache;
    const Rect ink{0, 0, 400, 150};
    uint64_t key = 1;
    for (int frame = 0; frame < 200; ++frame) {
        cache.BeginFrame();
        ASSERT_NE(cache.Add(key, key, ink, {0, 0}), nullptr) << "frame " << frame;
        ++key;
        EXPECT_LE(cache.pageCount(), Gles::LabelCache::MaxPages);
    }
    // One frame drawing more than the pages hold: the labels drawn this frame all stay.
    cache.BeginFrame();
    std::vector<uint64_t> drawn;
    while (cache.Add(key, key, ink, {0, 0}) != nullptr) {
        drawn.push_back(key++);
        ASSERT_LT(drawn.size(), 100u);
    }
    EXPECT_GT(drawn.size(), 10u);
    for (uint64_t k : drawn) {
        EXPECT_NE(cache.Find(k), nullptr) << k;
    }
    EXPECT_EQ(cache.Add(key, key, {0, 0, 2000, 100}, {0, 0}), nullptr) << "wider than a page";
}

TEST_F(GlesRendererTest, TextLaidOutAnywhereDrawsThroughAMatrixWithItsOutline) {
    // A label as the world would place one: laid out around the origin, then mapped by a matrix (here
    // onto the upper half of the screen), drawn over the frame.
    Frame();
    window->renderer().Render(window->width(), window->height());
    const SdfFont& font = window->renderer().font().font();
    TextLayout layout =
        LayoutText(font, int(FontFace::Display), "x40", {-200, -60, 400, 120}, 100, TextAnchor::MiddleCenter);
    ASSERT_FALSE(layout.quads.empty());
    // Layout pixels to clip space: 400 x 120 layout pixels over x -1..1, y 0..0.6.
    Matrix4 clip = glm::translate(Matrix4(1), Vector3(0, 0.3f, 0)) *
                   glm::scale(Matrix4(1), Vector3(1 / 200.0f, 0.3f / 60, 1));
    TextStyle style;
    style.fill = Color::White();
    style.outline = Blue;
    style.outlineWidth = 4;
    Gles::SdfTextRenderer text(window->renderer().font());
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(text.Draw(layout, style, clip), 2); // outline and fill
    Picture picture;
    picture.width = window->width();
    picture.height = window->height();
    picture.rgba = Gles::GlesRenderer::ReadPixels(picture.width, picture.height);
    Rect upper{0, 480, 540, 288}, lower{0, 0, 540, 400};
    EXPECT_GT(picture.Count(upper, Color::White(), 0.1f), 1500) << "no fill";
    EXPECT_GT(picture.Count(upper, Blue, 0.15f), 800) << "no outline";
    EXPECT_EQ(picture.Count(lower, Color::White(), 0.1f), 0) << "drawn outside its place";
}

TEST_F(GlesRendererTest, MeshPreviewSpritesAreMadeFromTheMeshOnAClearGround) {
    SpriteAtlas skins("Skins");
    skins.AddMeshPreview("plane_red", {256, 256}, MeshFactory::Box({1, 1, 1}), Red);
    auto& root = Ui().transform();
    Element(root, {340, 760}, {400, 400}).AddComponent<Image>()->SetColor(Color::Black());
    auto* preview = Element(root, {340, 760}, {400, 400}).AddComponent<Image>();
    preview->SetSprite(&skins, "plane_red");
    Frame();
    auto picture = Capture();
    Rect shown{170, 380, 200, 200};
    EXPECT_TRUE(Reddish(picture.At(270, 480))) << "the box is not in the middle of its picture";
    EXPECT_EQ(picture.Count({170, 380, 4, 4}, Color::Black(), 0.05f), 16) << "the ground is not clear";
    EXPECT_GT(picture.Count(shown, Red, 0.45f), 200 * 200 / 5);
}

// Painted sprites kept between runs come back as they were painted; a damaged cache is painted afresh
// (and written whole again), never shown as it is.
TEST_F(GlesRendererTest, CachedSpritesAreThePaintedOnesAndADamagedCacheIsPaintedAfresh) {
    Tests::TempDataFolder folder;
    const auto cache = folder.path() / "cache" / "ui-sprites";
    const SpriteAtlas& atlas = UiSprites::Atlas();
    const Sprite& first = atlas.sprites().begin()->second;
    Gles::SceneRenderer scene;
    // The first page of a baker's sprites, as RGBA bytes.
    auto page = [&](Gles::SpriteBaker& baker) {
        const auto* region = baker.Find(atlas, first);
        EXPECT_NE(region, nullptr);
        std::vector<uint8_t> pixels(1024 * 1024 * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, baker.FramebufferOf(region != nullptr ? region->texture : 0));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    };
    Gles::SpriteBaker painted(scene);
    painted.Bake(atlas, cache);
    ASSERT_FALSE(painted.lastFromCache());
    ASSERT_TRUE(std::filesystem::is_regular_file(cache)) << "this build has no build id to key its cache";
    const auto expected = page(painted);
    {
        Gles::SpriteBaker read(scene);
        read.Bake(atlas, cache);
        EXPECT_TRUE(read.lastFromCache());
        EXPECT_TRUE(page(read) == expected);
    }
    {
        std::fstream file(cache, std::ios::in | std::ios::out | std::ios::binary);
        const auto middle = std::streamoff(std::filesystem::file_size(cache) / 2);
        file.seekg(middle);
        const char byte = char(file.get());
        file.seekp(middle);
        file.put(char(byte ^ 0x40));
    }
    Gles::SpriteBaker repainted(scene);
    repainted.Bake(atlas, cache);
    EXPECT_FALSE(repainted.lastFromCache());
    EXPECT_TRUE(page(repainted) == expected);
    Gles::SpriteBaker again(scene);
    again.Bake(atlas, cache);
    EXPECT_TRUE(again.lastFromCache()) << "the damaged cache was not written again";
}

TEST_F(GlesRendererTest, DashedLinesScrollWithTheirTextureOffset) {
    auto* object = GameObject::Create("Marker");
    auto* line = object->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->positions = {{-3, 0, 10}, {3, 0, 10}};
    line->startWidth = line->endWidth = 0.4f;
    line->textureTiling = 1;
    line->sharedMaterial->SetColor({1, 0.9f, 0});
    auto row = [&](const Testing::WindowTest::Picture& picture) {
        std::vector<bool> lit;
        for (int x = 0; x < 540; x += 2) {
            Color c = picture.At(x, 480);
            lit.push_back(c.r > 0.9f && c.b < 0.4f);
        }
        return lit;
    };
    Frame();
    auto before = row(Capture());
    int changes = 0, on = 0;
    for (size_t i = 1; i < before.size(); ++i) {
        changes += before[i] != before[i - 1];
        on += before[i];
    }
    EXPECT_GE(changes, 8) << "six units at one dash per unit: about a dozen edges";
    EXPECT_GT(on, 40);
    line->material().SetMainTextureOffset({0.5f, 0});
    auto after = row(Capture());
    int flipped = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        flipped += before[i] != after[i];
    }
    EXPECT_GT(flipped, on / 2) << "half a period of offset swaps dashes and gaps";
}

TEST_F(GlesRendererTest, ParticlesOfABurstAreDrawnInOneCall) {
    auto* effect = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    effect->transform().SetPosition({0, 0, 8});
    effect->bursts = {{0, 80}};
    effect->startSpeed = 2;
    effect->startSize = 0.5f;
    effect->startColor = {1, 0.3f, 0.8f};
    effect->endColor = {1, 0.3f, 0.8f, 0.8f};
    effect->Play();
    Frame(0.1);
    auto picture = Capture();
    EXPECT_EQ(window->lastDrawCalls(), 2);
    EXPECT_GT(picture.Count({170, 380, 200, 200}, {1, 0.3f, 0.8f}, 0.25f), 300);
}

// The stand-in's ads are drawn over everything, and the close control closes a full-screen ad.
TEST_F(GlesRendererTest, AdsCoverTheGameAndTheCloseControlClosesThem) {
    auto network = std::make_shared<Sdk::AdMediationStandIn>(
        Sdk::AdNetworkSettings::Parse("fill=1,latency=0.1,fail=0,length=5,init=0.1"));
    Sdk::SdkRegistry::SetAdMediation(network);
    bool hidden = false, rewarded = false;
    network->rewardedReports.hidden.Add([&](const std::string&, const Sdk::AdInfo&) { hidden = true; });
    network->rewardedReports.rewardReceived.Add(
        [&](const std::string&, const Sdk::AdReward&, const Sdk::AdInfo&) { rewarded = true; });
    network->InitializeSdk();
    engine->RunFor(0.2);
    network->CreateBanner("banner", Sdk::BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor("banner", Color::Black());
    network->ShowBanner("banner");
    network->LoadRewardedAd("video");
    engine->RunFor(0.2);
    auto picture = Capture();
    EXPECT_GT(picture.Count({0, 0, 540, 4}, Color::Black(), 0.05f), 540 * 4 * 9 / 10) << "no banner strip";
    EXPECT_EQ(picture.Count({0, 200, 540, 4}, Color::Black(), 0.05f), 0);

    network->ShowRewardedAd("video");
    engine->RunFor(1);
    picture = Capture();
    Color cover = picture.At(10, 500);
    EXPECT_LT(cover.r + cover.g + cover.b, 0.5f) << "the video does not cover the game";
    auto& ads = window->renderer().ads();
    EXPECT_TRUE(ads.Press({270, 900}, 540, 960)) << "the cover must take the pointer";
    EXPECT_FALSE(hidden);
    Rect close = Gles::AdOverlay::CloseControl(540, 960);
    EXPECT_TRUE(ads.Press(close.center(), 540, 960));
    engine->RunFor(0.1);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(rewarded) << "closed before its end";
    EXPECT_FALSE(ads.Press({270, 500}, 540, 960)) << "nothing covers the middle any more";
    EXPECT_TRUE(ads.Press({270, 10}, 540, 960)) << "the banner takes presses on it";
    Sdk::SdkRegistry::SetAdMediation(nullptr);
}

} // namespace
