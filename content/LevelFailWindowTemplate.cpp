#include "content/LevelFailWindowTemplate.h"

#include "content/UiBuilder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "ui/windows/LevelFailWindow.h"

namespace Content {
using namespace Platform;

namespace {

void Build(GameObject& root) {
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<UI::Windows::LevelFailWindow>();
    window->windowName = UI::Windows::LevelFailWindow::Name;
    UiBuilder::Panel("Backdrop", root.transform(), UiBuilder::Stretch(), {0.08f, 0.05f, 0.1f, 0.8f});
    UiBuilder::Panel("Card", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 0}, {860, 900}),
                     {1, 0.96f, 0.94f, 1});
    UiBuilder::Label("Title", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 300}, {800, 140}), "Crashed!",
                     96, {0.85f, 0.25f, 0.25f, 1});
    window->levelLabel =
        UiBuilder::Label("levelLabel", root.transform(), UiBuilder::At({0.5f, 0.5f}, {0, 150}, {800, 100}),
                         "Level 1", 64, {0.25f, 0.25f, 0.3f, 1});
    window->retryButton = UiBuilder::TextButton("retryButton", root.transform(),
                                                UiBuilder::At({0.5f, 0.5f}, {0, -200}, {600, 170}),
                                                "Try again", {0.95f, 0.55f, 0.15f, 1});
}

} // namespace

void RegisterLevelFailWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::LevelFailWindow::Name,
                        [] {
                            return std::make_unique<Template>(UI::Windows::LevelFailWindow::Name, Build, [] {
                                return std::make_unique<RectTransform>();
                            });
                        });
}

} // namespace Content
