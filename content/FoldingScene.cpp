/*
 * Builds the folding scene by code: the camera and light settings, the finish effect, then a
 * canvas with the step markers, the hint and the buttons. The parts know nothing of each other;
 * they meet in the FoldGameController, which is created last because it takes pointers to the
 * parts made before it. The step marker is a template that AllStepsView is given by address. The
 * settings button may come from the windows' canvas instead of being made here.
 */
#include "content/FoldingScene.h"

#include "content/Theme.h"
#include "content/UiBuilder.h"
#include "core/audio/SettingsWindow.h"
#include "core/ui/windows/OpenWindowButton.h"
#include "gameplay/flight/StartButton.h"
#include "gameplay/folding/AllStepsView.h"
#include "gameplay/folding/StageStatusView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSprites.h"
#include "ui/folding/FoldGameController.h"
#include "ui/views/OpacityFollower.h"
#include "ui/views/RowLayout.h"

namespace Content {
using namespace Platform;

namespace {

// One step marker: a pale disc, with the picture of a finished step that fades and grows in over it.
const Template& StepMarker() {
    // Static, so the template is made on the first call and lives until the program ends.
    // AllStepsView keeps its address, which must stay valid long after Build has returned.
    static const Template marker(
        "StageStatus",
        [](GameObject& root) {
            // The cast holds because the template's last argument, below, gives the root a
            // RectTransform as its transform. Without that argument this line would be undefined
            // behaviour.
            auto& rect = static_cast<RectTransform&>(root.transform());
            rect.SetSizeDelta({64, 64});
            auto* disc = root.AddComponent<Image>();
            disc->SetSprite(&UiSprites::Atlas(), UiSprites::Circle);
            disc->SetColor(Theme::Get().Colour("pillDim"));
            Image* done = UiBuilder::Icon("completeView", root.transform(), UiBuilder::Stretch(),
                                          UiSprites::Circle, "primary");
            // The check is part of the done picture: it fades with the disc under it.
            Image* check =
                UiBuilder::Icon("Check", done->transform(), UiBuilder::Inset(10), UiSprites::Check);
            // As a child of the done picture the check takes on its scale through the transform,
            // but its opacity has to be copied, which is why it follows a leader.
            check->gameObject().AddComponent<UI::OpacityFollower>()->leader = done;
            auto* view = root.AddComponent<Gameplay::Folding::StageStatusView>();
            view->completeView = done;
            // The two ends of the marker's animation: done is opacity 1 at scale 1, not done is
            // opacity 0 at scale 0.4. The not-done end is read back below to set the starting
            // look.
            view->fadeInValue = 1;
            view->fadeInDuration = 0.25f;
            view->fadeOutValue = 0;
            view->fadeOutDuration = 0.2f;
            view->scaleEndValue = 1;
            view->scaleEndDuration = 0.25f;
            view->scaleStartValue = 0.4f;
            view->scaleStartDuration = 0.2f;
            // A marker starts as a step not done yet, so that its first animation has nothing to take away.
            Color hidden = done->color();
            // Opacity and scale are taken from the view's own fields, not written again as
            // numbers, so a change to the values above also changes how a new marker starts.
            hidden.a = view->fadeOutValue;
            done->SetColor(hidden);
            done->transform().SetLocalScale(Vector3(view->scaleStartValue));
        },
        [] { return std::make_unique<RectTransform>(); });
    return marker;
}

Camera* BuildCamera() {
    auto* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    // Straight above the sheet, screen up along the sheet's z.
    object->transform().SetPosition({0, 9.5f, 0});
    object->transform().SetLocalEulerAngles({90, 0, 0});
    auto* camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    auto* settings = GameObject::Create("Light")->AddComponent<RenderSettings>();
    settings->groundColor = {0.73f, 0.58f, 0.43f};
    settings->groundHeight = -0.05f;
    settings->sunDirection = {-0.3f, -1.0f, 0.35f};
    settings->ambient = 0.7f;
    return camera;
}

ParticleSystem* BuildFinishFx() {
    auto* object = GameObject::Create("FinishFx");
    object->transform().SetPosition({0, 1.5f, 0});
    auto* fx = object->AddComponent<ParticleSystem>();
    fx->duration = 1;
    fx->startLifetime = 1.2f;
    fx->startSpeed = 6;
    fx->startSize = 0.18f;
    fx->startColor = {1, 0.85f, 0.3f, 1};
    // The end colour has alpha 0, so the particles fade out as they turn from gold to pink and do
    // not vanish at full strength.
    fx->endColor = {1, 0.4f, 0.6f, 0};
    fx->gravityModifier = 0.6f;
    fx->bursts = {{0, 60}, {0.25f, 40}};
    return fx;
}

} // namespace

void FoldingScene::Build(SceneContent& /*scene*/) {
    BuildCamera();
    ParticleSystem* finishFx = BuildFinishFx();

    auto* canvas = GameObject::CreateWith(std::make_unique<RectTransform>(), "FoldingCanvas", nullptr);
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    // Positions and sizes below are in units of a 1080 by 1920 screen. A match of 0.5 gives width
    // and height equal weight when the real screen has another shape.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);

    // At takes an anchor, an offset from it and a size. Here the anchor is the middle of the top
    // edge and the row sits 290 units below it, so it keeps its distance from the top on taller
    // screens.
    GameObject* steps = UiBuilder::Element("allStepsView", canvas->transform(),
                                           UiBuilder::At({0.5f, 1}, {0, -290}, {720, 80}));
    steps->AddComponent<UI::RowLayout>()->spacing = 96;
    auto* allStepsView = steps->AddComponent<Gameplay::Folding::AllStepsView>();
    allStepsView->stageStatusPrefab = &StepMarker();

    GameObject* hint = UiBuilder::Element("startButton", canvas->transform(),
                                          UiBuilder::At({0.5f, 0}, {0, 260}, {800, 120}));
    auto* hintGroup = hint->AddComponent<CanvasGroup>();
    // The hint covers an area of 800 by 120 units, and a tap there must reach what lies behind it,
    // so the group lets the pointer through.
    hintGroup->SetBlocksRaycasts(false);
    UiBuilder::Label("label", hint->transform(), UiBuilder::Stretch(), "Tap each flap the glowing line marks",
                     "hudSmall");
    auto* startButton = hint->AddComponent<Gameplay::Fly::StartButton>();
    startButton->canvasGroup = hintGroup;

    Button* restart = UiBuilder::TextButton("restartButton", canvas->transform(),
                                            UiBuilder::At({0, 1}, {150, -110}, {240, 120}), "Restart", "info",
                                            nullptr, "buttonSmall");
    // The settings button of every scene, when the windows' canvas has one; the scene's own otherwise.
    GameObject* shared = GameObject::Find("WindowsCanvas/settingsButton");
    // Two cases end in null here: no such object, or an object without a Button. Both lead to the
    // scene's own button below, so settings is set in either case.
    Button* settings = shared != nullptr ? shared->GetComponent<Button>() : nullptr;
    if (settings == nullptr) {
        settings = UiBuilder::TextButton("settingsButton", canvas->transform(),
                                         UiBuilder::At({1, 1}, {-100, -110}, {136, 136}), "", "info",
                                         UiSprites::Gear, "");
        // Only the button made here needs to be told which window to open; a shared one is used as
        // it was found.
        settings->gameObject().AddComponent<Core::UI::Windows::OpenWindowButton>()->windowKey =
            ::UI::Windows::SettingsWindow::Name;
    }

    auto* controller =
        GameObject::Create("FoldGameController")->AddComponent<UI::Folding::FoldGameController>();
    controller->allStepsView = allStepsView;
    controller->startButton = startButton;
    controller->restartButton = restart;
    controller->settingsButton = settings;
    controller->finishFx = finishFx;
    // The click handler belongs to the button, not to the controller, so it must not rely on the
    // controller still being there. With the Ref, a press after the controller has gone does
    // nothing.
    Ref<UI::Folding::FoldGameController> handle(controller);
    restart->onClick.Add([handle] {
        if (auto* alive = handle.Get()) {
            alive->Restart();
        }
    });
}

} // namespace Content
