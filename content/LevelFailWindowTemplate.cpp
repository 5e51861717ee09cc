/*
 * Builds the crash window's object tree in code and hands Resources a factory for it under the
 * window manager's load path. Each Template the factory makes joins the window's name, the build
 * function and a maker for the root's RectTransform. The builder adds the window component first,
 * fills its fields as the children are made, and wires the animator last, because it needs both
 * the canvas group and the finished retry button.
 */
#include "content/LevelFailWindowTemplate.h"

#include "content/UiBuilder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/LevelFailWindowAnimation.h"
#include "ui/windows/LevelFailWindow.h"

namespace Content {
using namespace Platform;

namespace {

void BuildLevelFailWindow(GameObject& root) {
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<UI::Windows::LevelFailWindow>();
    window->windowName = UI::Windows::LevelFailWindow::Name;
    // Sits on the root rather than on the card, so that one alpha covers the backdrop, card, icon,
    // label and button together.
    auto* group = root.AddComponent<CanvasGroup>();
    UiBuilder::Backdrop(root.transform());
    UiBuilder::WindowCard(root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 40}, {860, 820}), "Crashed!");
    UiBuilder::Icon("crashIcon", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 190}, {150, 150}),
                    UiSprites::Close, "danger");
    window->levelLabel =
        UiBuilder::Label("levelLabel", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 40}, {760, 100}),
                         "Level 1", "heading");
    window->retryButton =
        UiBuilder::TextButton("retryButton", root.transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -190}, {600, 160}), "Try again", "accent");
    // The retry button pops in after the window; the whole window fades out when it closes.
    auto* animator = root.AddComponent<UI::LevelFailWindowAnimation>();
    // Takes the address of the button made above, so this must stay below that assignment.
    animator->retryButton = &window->retryButton->transform();
    animator->canvasGroup = group;
    window->windowAnimator = animator;
}

} // namespace

void RegisterLevelFailWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::LevelFailWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::LevelFailWindow::Name, BuildLevelFailWindow,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
