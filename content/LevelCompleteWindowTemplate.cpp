/*
 * Builds the level complete window in code and registers it as a template under the windows
 * manager's load path. BuildLevelCompleteWindow fills a root object: it lays out the card, the
 * reward, the skin progress bar, two buttons, the coin counter and the coin animations, and stores
 * pointers to them in the LevelCompleteWindow component. The small helpers above it each build one
 * part and return what the window has to keep. Some parts start hidden, by zero scale or zero
 * opacity, because they appear later than the content.
 */
#include "content/LevelCompleteWindowTemplate.h"

#include "content/SkinsAtlas.h"
#include "content/Theme.h"
#include "content/UiBuilder.h"
#include "core/audio/GameSounds.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/audio/AudioAssetLoaders.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/AppearingSequenceWindowAnimation.h"
#include "ui/effects/MoneyAnimation.h"
#include "ui/views/CurrencyView.h"
#include "ui/views/SkinPreviewProgressbar.h"
#include "ui/windows/LevelCompleteWindow.h"

#include <array>

namespace Content {
using namespace Platform;

namespace {

// Used under two parents: the content group for the still coin and the animation objects for the
// flying ones. Both stretch over the root, so the same numbers give the same spot; a parent of
// another size would part them.
constexpr Vector2 RewardCoinAt{-150, 250}; // where the coins start, beside the reward

CanvasGroup* Group(const char* name, Transform& parent) {
    return UiBuilder::Element(name, parent, UiBuilder::Stretch())->AddComponent<CanvasGroup>();
}

Image* Coin(const std::string& name, Transform& parent, Vector2 at, float size) {
    return UiBuilder::Icon(name, parent, UiBuilder::At({0.5f, 0.5f}, at, {size, size}), UiSprites::Coin,
                           "gold");
}

// The counter at the top of the screen that the coins fly to; it counts up as the wallet is paid.
RectTransform* CoinCounter(Transform& parent) {
    // CoinPill returns the text, not the pill around it. The pill is therefore reached as the
    // text's parent, and the CurrencyView is put on it.
    Text* label =
        UiBuilder::CoinPill("coinCounter", parent, UiBuilder::At({0.5f, 1}, {0, -120}, {420, 110}), "0");
    label->gameObject().SetName("coinsLabel");
    Transform& pill = *label->transform().parent();
    auto* view = pill.gameObject().AddComponent<UI::CurrencyView>();
    view->label = label;
    // The coins aim at the coin picture inside the pill, not at the pill's middle. It is looked up
    // by name, so "Coin" has to match the child that CoinPill makes.
    return static_cast<RectTransform*>(pill.Find("Coin"));
}

// Five coins on top of the reward's coin, each with the point it spreads to before flying to `end`.
UI::MoneyAnimation* Coins(const char* name, Transform& parent, RectTransform* end, AudioClip* clip) {
    GameObject* object = UiBuilder::Element(name, parent, UiBuilder::Stretch());
    auto* animation = object->AddComponent<UI::MoneyAnimation>();
    // Offsets from the reward's coin, not positions. The first one, {-60, 60}, added to {-150,
    // 250}, puts mid0 at {-210, 310}.
    constexpr std::array<Vector2, 5> Spread{Vector2{-60, 60}, Vector2{60, 80}, Vector2{-90, -40},
                                            Vector2{80, -50}, Vector2{0, 10}};
    for (size_t i = 0; i < Spread.size(); ++i) {
        // These elements carry no picture; they exist only to mark a position for the animation to
        // read.
        auto* mid = UiBuilder::Element("mid" + std::to_string(i), object->transform(),
                                       UiBuilder::At({0.5f, 0.5f}, RewardCoinAt + Spread[i], {10, 10}));
        animation->midPosition.push_back(static_cast<RectTransform*>(&mid->transform()));
    }
    // Both loops run over Spread in the same order, so coin i and its midpoint have the same index
    // in the two lists. All the coins start on one spot and separate only when the animation runs.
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
    Image* background =
        UiBuilder::Panel("background", object->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 50}, {200, 200}),
                         "inkMuted", "card");
    background->SetRaycastTarget(false);
    // Centred on the background and 20 units smaller each way, which leaves a rim of 10 units
    // showing all round.
    Image* foreground = UiBuilder::Panel("foreground", object->transform(),
                                         UiBuilder::At({0.5f, 0.5f}, {0, 50}, {180, 180}), "onDark", "card");
    foreground->SetRaycastTarget(false);
    Image* track = UiBuilder::Panel("slider", object->transform(),
                                    UiBuilder::At({0.5f, 0.5f}, {0, -100}, {640, 52}), "barTrack", "pill");
    track->SetRaycastTarget(false);
    // Inset by 6 on each side, the fill has at most 628 by 40 units of the 640 by 52 track, so the
    // track stays visible as a border.
    Image* fill = UiBuilder::Panel("Fill", track->transform(), UiBuilder::Inset(6), "barFill", "pill");
    fill->SetRaycastTarget(false);
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->SetInteractable(false); // shows the progress; the player cannot drag it
    slider->SetFillRect(static_cast<RectTransform*>(&fill->transform()));
    bar->background = background;
    bar->foreground = foreground;
    bar->slider = slider;
    // Has the same centre and height as the track, so the percentage reads as text on the bar. It
    // is made after the track in order to be drawn over it.
    bar->progressLabel = UiBuilder::Label("progressLabel", object->transform(),
                                          UiBuilder::At({0.5f, 0.5f}, {0, -100}, {300, 52}), "0%", "caption");
    return bar;
}

void BuildLevelCompleteWindow(GameObject& root) {
    using UI::Windows::LevelCompleteWindow;
    UiBuilder::WindowRoot(root);
    auto* window = root.AddComponent<LevelCompleteWindow>();
    window->windowName = LevelCompleteWindow::Name;
    window->skinsSpriteAtlas = SkinsAtlas::Get();
    // This group is on the root and so covers the whole window, while the content group below
    // covers only the part that grows in first. The animator is given both.
    CanvasGroup* windowGroup = root.AddComponent<CanvasGroup>();

    // Registered ahead of the clip loads in this function: the coin sound on the next line and the
    // open and close sounds at the end.
    AudioAssetLoaders::Register();
    auto* coinsClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::Coins);

    UiBuilder::Backdrop(root.transform());
    // The content grows in first; the bonus button and the continue group follow once it has appeared.
    CanvasGroup* content = Group("content", root.transform());
    UiBuilder::Card card = UiBuilder::WindowCard(
        content->transform(), UiBuilder::At({0.5f, 0.5f}, {0, -20}, {880, 1180}), "Level complete!");
    card.panel->SetRaycastTarget(false);
    window->levelLabel =
        UiBuilder::Label("levelLabel", content->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 360}, {800, 90}),
                         "Level 1", "heading");
    UiBuilder::Panel("rewardPill", content->transform(), UiBuilder::At({0.5f, 0.5f}, {0, 250}, {460, 120}),
                     "pill", "pill")
        ->SetRaycastTarget(false);
    Coin("rewardCoin", content->transform(), RewardCoinAt, 96);
    window->moneyLabel =
        UiBuilder::Label("moneyLabel", content->transform(),
                         UiBuilder::At({0.5f, 0.5f}, {50, 250}, {300, 110}), "0", "bigNumber");
    window->skinPreviewProgressbar = ProgressBar(content->transform());

    // The bonus button and the continue group hang from the root, not from the content, so the
    // content's growing in does not carry them along and each can appear in its own time.
    Button* bonus = UiBuilder::TextButton("bonusButton", root.transform(),
                                          UiBuilder::At({0.5f, 0.5f}, {0, -330}, {640, 160}), "Get x5",
                                          "accent", UiSprites::Video);
    bonus->transform().SetLocalScale({0, 0, 1}); // grows in once the bar has filled
    window->bonusButton = bonus;
    // Looked up before the amount tag is added. The tag puts a second Text under the same button,
    // and the search is meant for the button's own caption.
    window->bonusMoneyLabel = bonus->GetComponentInChildren<Text>();
    // What the video pays, on a golden tag at the button's upper right corner.
    Image* tag = UiBuilder::Panel("amountTag", bonus->transform(),
                                  UiBuilder::At({1, 1}, {-40, -6}, {170, 64}), "gold", "pill");
    tag->SetRaycastTarget(false);
    window->bonusAmountLabel =
        UiBuilder::Label("amount", tag->transform(), UiBuilder::Inset(6), "+0", "caption");
    window->bonusAmountLabel->SetColor(Theme::Get().Colour("ink"));

    CanvasGroup* continueGroup = Group("continueGroup", root.transform());
    continueGroup->SetAlpha(0); // fades in after the bonus button
    window->continueCanvasGroup = continueGroup;
    window->continueButton =
        UiBuilder::TextButton("continueButton", continueGroup->transform(),
                              UiBuilder::At({0.5f, 0.5f}, {0, -500}, {480, 116}), "Continue", "primary");

    // With every bonus skin won the bar goes: the buttons move up into its place and the card shortens.
    window->closeUpDistance = 330;
    // Moving up by 330 takes the bonus button from y -330 to 0, inside the space of the bar
    // centred at y 20, and the continue button from -500 to -170. The gap of 170 between them
    // stays the same. A change to the height of either button's place needs this number checked
    // too.
    window->closeUpWithoutBar = {static_cast<RectTransform*>(&bonus->transform()),
                                 static_cast<RectTransform*>(&window->continueButton->transform())};
    // The shadow is a separate object beside the panel, found through their common parent. Both
    // are listed so that they shorten together; otherwise the shadow would stick out below the
    // card.
    window->closeUpPanels = {static_cast<RectTransform*>(&card.panel->transform()),
                             static_cast<RectTransform*>(card.panel->transform().parent()->Find("Shadow"))};

    // Made before the animations because they need its coin as their end point. The two animations
    // share this target and the sound, but each has five coins of its own, so playing one leaves
    // the other's coins where they are.
    RectTransform* counter = CoinCounter(root.transform());
    window->continueMoneyAnimation = Coins("continueMoneyAnimation", root.transform(), counter, coinsClip);
    window->bonusMoneyAnimation = Coins("bonusMoneyAnimation", root.transform(), counter, coinsClip);

    auto* animator = root.AddComponent<UI::AppearingSequenceWindowAnimation>();
    // Only the content is listed; the bonus button and the continue group are left out because the
    // window brings them in afterwards.
    animator->appearingItems = {content};
    animator->windowCanvasGroup = windowGroup;
    animator->openWindowClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::WindowOpen);
    animator->closeWindowClip = Resources::Load<AudioClip>(Core::Audio::GameSounds::WindowClose);
    window->windowAnimator = animator;
}

} // namespace

void RegisterLevelCompleteWindow() {
    // The key is the load path, a slash and the window's Name. The same Name goes into the
    // template and into windowName, so changing the constant keeps the three in step.
    Resources::Register(std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" +
                            UI::Windows::LevelCompleteWindow::Name,
                        [] {
                            // Nothing is built at registration; this function makes the template
                            // when it is called. The last argument gives the root a RectTransform,
                            // which a window laid out on a canvas needs.
                            return std::make_unique<Template>(
                                UI::Windows::LevelCompleteWindow::Name, BuildLevelCompleteWindow,
                                [] { return std::make_unique<RectTransform>(); });
                        });
}

} // namespace Content
