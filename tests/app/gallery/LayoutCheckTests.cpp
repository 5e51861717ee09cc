/*
 * Builds small screens of buttons, texts and pictures under the fixture's canvas, runs the
 * gallery's layout check on them and matches the problems it reports. The first test expects a
 * well laid out screen to pass; the second puts one fault of each kind on a single screen.
 */
#include "app/gallery/LayoutCheck.h"
#include "platform/render/text/FontFaces.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTesting.h"

#include <gmock/gmock.h>

using namespace Platform;
using testing::HasSubstr;

namespace {

const SdfFont& Font() {
    // Built on the first call and shared by both tests.
    static const SdfFont font(FontFaces::Files(), false);
    return font;
}

class LayoutCheckTest : public Testing::UiTest {
protected:
    std::string Problems(bool banner = true) {
        // One problem per line, so a test can match each by substring, and an empty string means
        // none.
        std::string all;
        for (const auto& problem : App::Gallery::CheckLayout(1080, 1920, banner, Font())) {
            all += problem + "\n";
        }
        return all;
    }
};

TEST_F(LayoutCheckTest, AScreenLaidOutWellHasNoProblem) {
    Transform& root = canvas->transform();
    Widgeted<Button>("Play", root, {390, 900}, {300, 150});
    auto* label = Element("Title", root, {140, 1500}, {800, 150})->gameObject().AddComponent<Text>();
    label->SetText("Level 12");
    label->SetFontSize(80);
    Widgeted<Button>("Low", root, {390, 40}, {300, 100}); // under where a banner would be
    // Checked twice with only the banner changed, so the second result is due to the banner alone.
    EXPECT_EQ(Problems(false), "");
    EXPECT_THAT(Problems(true), HasSubstr("Canvas/Low: under the banner"));
}

TEST_F(LayoutCheckTest, OffScreenOverlappingOverflowingAndMissingPicturesAreFound) {
    Transform& root = canvas->transform();
    // Its right edge is at 900 + 300 = 1200, past the screen width of 1080.
    Widgeted<Button>("Edge", root, {900, 900}, {300, 150});
    Widgeted<Button>("A", root, {100, 600}, {300, 150});
    // A spans x 100 to 400 and y 600 to 750, so B covers a 100 by 100 corner of it.
    Widgeted<Button>("B", root, {300, 650}, {300, 150});
    auto* label = Element("Long", root, {100, 1200}, {300, 80})->gameObject().AddComponent<Text>();
    label->SetText("A sentence much too long for its small box, and nothing lets it shrink");
    label->SetFontSize(60);
    label->SetEllipsis(false);
    Image* picture =
        Widgeted<Button>("Picture", root, {500, 1500}, {200, 200})->gameObject().GetComponent<Image>();
    SpriteAtlas atlas("Test");
    picture->SetSprite(&atlas, "missing");
    const std::string problems = Problems();
    EXPECT_THAT(problems, HasSubstr("Canvas/Edge: partly off screen"));
    EXPECT_THAT(problems, HasSubstr("Canvas/A and Canvas/B: overlap"));
    EXPECT_THAT(problems, HasSubstr("Canvas/Long: text"));
    EXPECT_THAT(problems, HasSubstr("Canvas/Picture: image without its sprite \"missing\""));
}

} // namespace
