/*
 * An image looks up its sprite by name in an atlas, and its element takes the sprite's size only
 * when SetNativeSize is called.
 */
#include "UiTesting.h"

#include "platform/ui/SpriteAtlas.h"

using namespace Platform;
using ImageTest = Testing::UiTest;

namespace {

TEST_F(ImageTest, ShowsASpriteOfItsAtlasByName) {
    SpriteAtlas atlas("Skins");
    atlas.Add("plane_red", {120, 80});
    auto* image = Element("Preview", canvas->transform())->gameObject().AddComponent<Image>();

    image->SetSprite(&atlas, "plane_red");
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "plane_red");
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(120, 80));

    // The image is not set again, yet it sees the new size, while its element keeps 120x80.
    atlas.Add("plane_red", {60, 40}); // replaced in place
    EXPECT_EQ(image->sprite()->size, Vector2(60, 40));

    image->SetSprite(&atlas, "plane_gold");
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sprite \"plane_gold\" is not in the atlas \"Skins\""), 1u);
    // The size kept is the 120x80 of the first call, not the 60x40 of the replaced sprite.
    image->SetNativeSize(); // without a sprite the size stays
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(120, 80));
}

} // namespace
