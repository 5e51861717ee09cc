#include "content/LevelCompleteWindowTemplate.h"

#include "content/SkinsAtlas.h"
#include "content/UiBuilder.h"
#include "core/audio/GameSounds.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/audio/AudioAssetLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "ui/effects/AppearingSequenceWindowAnimation.h"
#include "ui/effects/MoneyAnimation.h"
#include "ui/views/CurrencyView.h"
#include "ui/views/SkinPreviewProgressbar.h"
#include "ui/windows/LevelCompleteWindow.h"

#include <array>

namespace Content {
using namespace Platform;

namespace {

constexpr Color Gold{1, 0.8f, 0.2f, 1};
constexpr Vector2 RewardCoinAt{-120, 330}; // where the coins start, beside the reward

CanvasGroup* Group(const char* name, Transform& parent) {
    return UiBuilder::Element(name, parent, UiBuilder::Stretch())->AddComponent<CanvasGroup>();
}

Image* Coin(const std::string& name, Transform& parent, Vector2 at, float size) {
    Image* coin = UiBuilder::Panel(name, parent, UiBuilder::At({0.5f, 0.5f}, at, {size, size}), Gold);
    coin->SetRaycastTarget(false);
    return coin;
}

// The counter at the top of the screen that the coins fly to; it counts up as the wallet is paid.
RectTransform* CoinCounter(Transform& parent) {
    Image* panel = UiBuilder::Panel("coinCounter", parent, UiBuilder::At({0.5f, 1}, {0, -130}, {380, 110}),
                                    {0.1f, 0.1f, 0.15f, 0.75f});
    panel->SetRaycastTarget(false);
    Image* icon = Coin("coinIcon", panel->transform(), {-130, 0}, 80);
    auto* view = panel->gameObject().AddComponent<UI::CurrencyView>();
    view->label = UiBuilder::Label("coinsLabel", panel->transform(),
                                   UiBuilder::At({0.5f, 0.5f}, {40, 0}, {260, 100}), "0", 60, Color::White());
    return static_cast<RectTransform*>(&icon->transform());
}

// Five coins on top of the reward's coin, each with the point it spreads to before flying to `end`.
UI::MoneyAnimation* Coins(const char* name, Transform& parent, RectTransform* end, AudioClip* clip) {
    GameObject* object = UiBuilder::Element(name, parent, UiBuilder::Stretch());
    auto* animation = object->AddComponent<UI::MoneyAnimation>();
    constexpr std::array<Vector2, 5> Spread{Vector2{-60, 60}, Vector2{60, 80}, Vector2{-90, -40},
                                            Vector2{80, -50}, Vector2{0, 10}};
    for (size_t i = 0; i < Spread.size(); ++i) {
        auto* mid = UiBuilder::Element("mid" + std::to_string(i), object->transform(),
                                       UiBuilder::At({0.5f, 0.5f}, RewardCoinAt + Spread[i], {10, 10}));
        animation->midPosition.push_back(static_cast<RectTransform*>(&mid->transform()));
    }
    for (size_t i = 0; i < Spread.size(); ++i) {
        Image* coin = Coin("coin" + std::to_string(i), object->transform(), RewardCoinAt, 70);
        animation->money.push_back(static_cast<RectTransform*>(&coin->transform()));
    }
    animation->endPosition = end;
    animation->targetScale = 0.5f;
    animation->audioClip = clip;
    return animation;
}

UI::SkinPreviewProgressbar* ProgressBar(Transform& parent) {
    GameObject* object = UiBuilder::Element("skinPreviewProgressbar", parent,
                                            UiBuilder::At({0.5f, 0.5f}, {0, 20}, {720, 300}));
    auto* bar = object->AddComponent<UI::SkinPreviewProgressbar>();
    Image* background = UiBuilder::Panel("background", object->transform(),
                                         UiBuilder::At({0.5f, 0.5f}, {0, 50}, {200, 200}), {1, 1, 1, 0.3f});
    background->SetRaycastTarget(false);
    Image* foreground = UiBuilder::Panel("foreground", object->transform(),
                                         UiBuilder::At({0.5f, 0.5f}, {0, 50}, {180, 180}), Color::White());
    foreground->SetRaycastTarget(false);
    Image* track =
        UiBuilder::Panel("slider", object->transform(), UiBuilder::At({0.5f, 0.5f}, {0, -100}, {640, 44}),
                         {0.3f, 0.3f, 0.35f, 1});
    track->SetRaycastTarget(false);
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->SetInteractable(false); // shows the progress; the player cannot drag it
    bar->background = background;
    bar->foreground = foreground;
    bar->slider = slider;
    bar->progressLabel =
        UiBuilder::Label("progressLabel", object->transform(),
                         UiBuilder::At({0.5f, 0.5f}, {0, -100}, {300, 60}), "0%", 44, Color::White());
    return bar;
}

void Build(GameObject& root) {
    using UI::Windows::LevelCompleteWindow;
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto* window = root.AddComponent<LevelCompleteWindow>();
    window->windowName = LevelCompleteWindow::Name;
    window->skinsSpriteAtlas = SkinsAtlas::Get();
    CanvasGroup* windowGroup = root.AddComponent<CanvasGroup>();

    AudioAssetLoaders::Register();
    auto* coinsClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::Coins);

    UiBuilder::Panel("Backdrop", root.transform(), UiBuilder::Stretch(), {0.05f, 0.1f, 0.2f, 0.85f});
    // The content grows in first; the bonus button and the continue group follow once it has appeared.
    CanvasGroup* content = Group("content", root.transform());
    UiBuilder::Label("Title", content->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 640}, {900, 140}),
                     "Level complete!", 96, Gold);
    window->levelLabel =
        UiBuilder::Label("levelLabel", content->transform(),
                         UiBuilder::At({0.5f, 0.5f}, {0, 500}, {800, 100}), "Level 1", 64, Color::White());
    Coin("rewardCoin", content->transform(), RewardCoinAt, 90);
    window->moneyLabel =
        UiBuilder::Label("moneyLabel", content->transform(),
                         UiBuilder::At({0.5f, 0.5f}, {60, 330}, {300, 110}), "0", 84, Color::White());
    window->skinPreviewProgressbar = ProgressBar(content->transform());

    Button* bonus = UiBuilder::TextButton("bonusButton", root.transform(),
                                          UiBuilder::At({0.5f, 0.5f}, {0, -300}, {640, 170}), "Get x5",
                                          {0.95f, 0.55f, 0.15f, 1});
    bonus->transform().SetLocalScale({0, 0, 1}); // grows in once the bar has filled
    window->bonusButton = bonus;
    window->bonusMoneyLabel = bonus->GetComponentInChildren<Text>();

    CanvasGroup* continueGroup = Group("continueGroup", root.transform());
    continueGroup->SetAlpha(0); // fades in after the bonus button
    window->continueCanvasGroup = continueGroup;
    window->continueButton = UiBuilder::TextButton("continueButton", continueGroup->transform(),
                                                   UiBuilder::At({0.5f, 0.5f}, {0, -520}, {480, 120}),
                                                   "Continue", {0.16f, 0.7f, 0.42f, 1});

    RectTransform* counter = CoinCounter(root.transform());
    window->continueMoneyAnimation = Coins("continueMoneyAnimation", root.transform(), counter, coinsClip);
    window->bonusMoneyAnimation = Coins("bonusMoneyAnimation", root.transform(), counter, coinsClip);

    auto* animator = root.AddComponent<UI::AppearingSequenceWindowAnimation>();
    animator->appearingItems = {content};
    animator->windowCanvasGroup = windowGroup;
    animator->openWindowClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::WindowOpen);
    animator->closeWindowClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::WindowClose);
    window->windowAnimator = animator;
}

} // namespace

void RegisterLevelCompleteWindow() {
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::LevelCompleteWindow::Name,
                        [] {
                            return std::make_unique<Template>(
                                UI::Windows::LevelCompleteWindow::Name, Build,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
