#include "content/flight/FlightScene.h"

#include "content/NoAdsWindowTemplate.h"
#include "content/SkinLooks.h"
#include "content/UiBuilder.h"
#include "content/flight/FinishConfetti.h"
#include "content/flight/FinishLinePlacement.h"
#include "content/flight/FlightGround.h"
#include "content/flight/FlightLevels.h"
#include "content/flight/FlightSkins.h"
#include "content/flight/PlaneShadows.h"
#include "core/audio/GameSounds.h"
#include "core/audio/ui/RandomAudioButton.h"
#include "core/config/ConfigManager.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/OpenWindowButton.h"
#include "gameplay/flight/CameraRigs.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/GroupFocus.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/flight/SightLineFader.h"
#include "gameplay/flight/SwipeController.h"
#include "gameplay/skins/Skins.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSprites.h"
#include "ui/effects/LoopFadeAnimation.h"
#include "ui/effects/PanelAnimation.h"
#include "ui/effects/TutorialMoveAnimation.h"
#include "ui/flight/GroupCountFollower.h"
#include "ui/flight/LevelController.h"
#include "ui/flight/LevelLabel.h"
#include "ui/flight/LevelLabelDock.h"
#include "ui/flight/LevelStartTutorial.h"
#include "ui/flight/RingLabels.h"
#include "ui/flight/UiController.h"
#include "ui/views/CurrencyView.h"

#include <string>

namespace Content {
using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// The carrier waits at this height and climbs to MovementController::FlightHeight when the level starts.
const Vector3 CarrierStart{0, 20, 0};
// Formation spacing: between rows (backwards, along the flight) and between planes of a row (sideways).
constexpr float RowSpacing = 1.4f;
constexpr float SideSpacing = 1.0f;
// The side mount steers within this much of the flight line: the level files put their side lanes at
// 8 either side, within reach.
constexpr float SideRange = 10;
// Where the chase camera sits from the side mount.
constexpr float GameViewBehind = 25;
constexpr float GameViewAbove = 11;

Color Rgb(int r, int g, int b, float a = 1) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

MeshRenderer* Model(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh, Vector3 position,
                    Vector3 scale, Color color) {
    auto* object = GameObject::Create(name, parent);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterial = std::make_shared<Material>();
    renderer->sharedMaterial->SetColor(color);
    return renderer;
}

struct FlightRig {
    GameObject* carrier = nullptr;
    MovementController* movement = nullptr;
    PlanesManager* group = nullptr;
    SwipeController* swipe = nullptr;
    CameraController* cameraController = nullptr;
    CameraViewController* cameraView = nullptr;
    CameraMovement* follower = nullptr;
    FinishLine* finishLine = nullptr;
    ParticleSystem* speedFx = nullptr;
};

void BuildGround() {
    auto* world = GameObject::Create("World");
    auto* look = world->AddComponent<RenderSettings>();
    look->skyTopColor = Rgb(60, 150, 250);
    look->skyHorizonColor = Rgb(200, 235, 255);
    look->groundColor = Flight::FlightGround::GrassColor();
    look->groundHeight = 0;
    look->groundCover = Flight::FlightGround::Cover();
    look->fogStart = 110;
    look->fogEnd = 450;
    look->ambient = 0.6f;
    Flight::FlightGround::Build(world->transform());
    // Low hills past the fields either side; one shared mesh, so they all draw in one call. Their lower
    // halves would be under the ground.
    auto hill = MeshFactory::Dome(0.5f, 4, 12);
    for (int i = 0; i < 24; ++i) {
        float x = 60.0f + 140.0f * float(i);
        float side = (i % 2 == 0 ? 1.0f : -1.0f) * (110.0f + float((i * 37) % 50));
        float height = 8.0f + float((i * 53) % 12);
        Model("Hill" + std::to_string(i), world->transform(), hill, {x, 0, side}, {70, height * 2, 50},
              i % 3 == 0 ? Rgb(80, 175, 85) : Rgb(120, 200, 80));
    }
}

// The arrow: the tip is slot 0, each row behind holds one plane more, centred on the flight line.
void BuildFormation(PlanesManager& group) {
    int slot = 0;
    for (int row = 0; row < FlightScene::FormationRows; ++row) {
        for (int i = 0; i <= row; ++i) {
            auto* marker = GameObject::Create("Slot" + std::to_string(slot++), group.transform());
            marker->transform().SetLocalPosition(
                {-RowSpacing * float(row), 0, SideSpacing * (float(i) - float(row) / 2.0f)});
            // Planes are placed as their marker: nose along the flight from the first one on.
            marker->transform().SetLocalEulerAngles({0, 90, 0});
            group.planes.emplace_back(&marker->transform());
        }
    }
}

void BuildCarrier(FlightRig& flight) {
    flight.carrier = GameObject::Create("Carrier");
    flight.carrier->transform().SetPosition(CarrierStart);
    flight.movement = flight.carrier->AddComponent<MovementController>();
    // The carrier flies on and the side mount slides in fixed steps: both are drawn between steps.
    flight.carrier->AddComponent<StepInterpolator>();
    auto* sideMount = GameObject::Create("SideMount", flight.carrier->transform());
    sideMount->AddComponent<StepInterpolator>();
    flight.movement->parent = &sideMount->transform();
    flight.movement->minSidePosition = -SideRange;
    flight.movement->maxSidePosition = SideRange;
    flight.movement->sidePositionResetDuration = 2;

    auto* planes = GameObject::Create("Planes", sideMount->transform());
    flight.group = planes->AddComponent<PlanesManager>();
    PlanesManager& group = *flight.group;
    BuildFormation(group);
    // A look for every skin of the catalogue, so that whatever the player selects has its plane.
    auto catalogue = Core::ManagersSystem::ManagersHolder::GetManager<Core::Configs::ConfigManager>()
                         .TryGetConfig<Gameplay::Skins::Skins>("Skins");
    // A kind the catalogue has none of (an empty "Skins" record) flies skin 1, which the skins manager
    // falls back to.
    const std::vector<Gameplay::Skins::Skin> skinOne{Gameplay::Skins::Skin{1}};
    group.skins = Flight::FlightSkins::PlaneSkins(catalogue && !catalogue->planes.empty() ? catalogue->planes
                                                                                          : skinOne);
    group.bombs =
        Flight::FlightSkins::BombSkins(catalogue && !catalogue->bombs.empty() ? catalogue->bombs : skinOne);
    group.movementController = flight.movement;
    group.planesHolder = &planes->transform();
    group.diedPlanesHolder = &GameObject::Create("DiedPlanes")->transform();
    group.planeAppearSound = Resources::Load<AudioClip>("Sounds/PlaneAppear");
    group.rotationPointer = &GameObject::Create("RotationPointer", sideMount->transform())->transform();
    // Level flight along +x; a bank leans into the turn and yaws a little towards it.
    group.startRotation = {0, 90, 0};
    group.leftRotation = {0, 75, 25};
    group.rightRotation = {0, 105, -25};

    // Speed lines: streaks born ahead of the group and left behind as it flies through them.
    auto* lines = GameObject::Create("SpeedLines", flight.carrier->transform());
    lines->transform().SetLocalPosition({25, 2, 0});
    flight.speedFx = lines->AddComponent<ParticleSystem>();
    flight.speedFx->looping = true;
    flight.speedFx->duration = 1;
    flight.speedFx->bursts.clear();
    flight.speedFx->rateOverTime = 70;
    flight.speedFx->startLifetime = 0.6f;
    flight.speedFx->startSpeed = 1;
    flight.speedFx->startSize = 0.06f;
    flight.speedFx->startColor = Color(1, 1, 1, 0.8f);
    flight.speedFx->endColor = Color(1, 1, 1, 0);
    flight.speedFx->shapeRadius = 9;
}

// Views are framed for a phone held upright (9:16 and narrower). The camera rides on the side mount and
// follows the group's focus there, so that it follows the group into the side lanes and keeps the flying
// planes in the middle of the frame, wherever their slots, close enough for a lone plane to read as a
// plane; every move between views keeps the group in frame. What the group flies past fades out of the
// line between the camera and the group.
void BuildCamera(FlightRig& flight) {
    Transform& sideMount = *flight.movement->parent;
    // Made before the camera, so that each physics step places it before the camera follows it.
    auto* focus = GameObject::Create("GroupFocus", sideMount)->AddComponent<GroupFocus>();
    auto* object = GameObject::Create("Main Camera", sideMount);
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetClipPlanes(0.3f, 520);
    flight.follower = object->AddComponent<CameraMovement>();
    object->AddComponent<StepInterpolator>(); // it follows in fixed steps
    flight.follower->player = &focus->gameObject();
    flight.follower->moveSpeed = 10;
    auto* rig = object->AddComponent<CameraController>();
    flight.cameraController = rig;
    rig->cameraMovement = flight.follower;
    // The start view: the waiting plane from just behind it, with the river and the first rings ahead.
    rig->startDuration = 1;
    rig->startPosition = {-7, 2.2f, 0};
    rig->startRotation = {14, 90, 0};
    rig->startFieldOfView = 40;
    object->transform().SetLocalPosition(rig->startPosition);
    object->transform().SetEulerAngles(rig->startRotation);
    camera->SetFieldOfView(rig->startFieldOfView);
    // The game view: a chase view behind and above the group; the horizon stays near the top of the frame,
    // so the rings ahead are in sight two seconds before the group reaches them.
    rig->gameDuration = 1.2f;
    rig->gamePosition = {-GameViewBehind, GameViewAbove, 0};
    rig->gameRotation = {16, 90, 0};
    rig->gameFieldOfView = 38;
    // The end view: the camera stops where it was while the group flies on and comes to rest in front of
    // it, then rises behind the resting group and looks down on the whole arrow. Every frame of the move
    // keeps every plane in view, on any phone from 9:16 to 9:19.5 (a swing round to the side would cut
    // off a full arrow's wings on the narrow ones).
    rig->endFieldOfView = 60;
    rig->endPosition = {0, MovementController::FlightHeight + 16, 0};
    // From where following stopped (35 behind the group's lead once it rests) to 26 behind the lead.
    rig->endDisplacement = {29, 0, 0};
    rig->endRotation = {37, 90, 0};
    rig->endDuration = 1.5f;

    flight.cameraView = object->AddComponent<CameraViewController>();
    flight.cameraView->targetCamera = camera;
    flight.cameraView->planesManager = flight.group;
    flight.cameraView->distanceChangeDuration = 0.75f;
    // The full rows of the arrow, then the fields of view that keep them in frame.
    flight.cameraView->planesCounts = {1, 3, 6, 10, 15, 21, 28, 36, 45, 55};
    flight.cameraView->cameraDistance = {38, 42, 47, 52, 56, 60, 64, 68, 72, 75};

    focus->planesManager = flight.group;
    focus->view = camera;
    focus->viewController = flight.cameraView;
    focus->behind = GameViewBehind;
    focus->above = GameViewAbove;
    focus->pitch = rig->gameRotation.x;

    auto* fader = object->AddComponent<SightLineFader>();
    fader->planesManager = flight.group;
    fader->view = camera;
}

void BuildShadows(const FlightRig& flight) {
    auto* shadows = GameObject::Create("PlaneShadows")->AddComponent<Flight::PlaneShadows>();
    shadows->planesManager = flight.group;
    shadows->mesh = SkinLooks::Mesh(SkinLooks::SkinType::Plane);
}

void BuildFinishLine(FlightRig& flight) {
    auto* object = GameObject::Create("FinishLine");
    object->transform().SetPosition({200, MovementController::FlightHeight, 0});
    auto* trigger = object->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({2, 60, 80});
    flight.finishLine = object->AddComponent<FinishLine>();
    flight.cameraView->finishLine = flight.finishLine;
    // Confetti of four colours bursts over the group as it crosses the line.
    auto* confetti = GameObject::Create("FinishConfetti")->AddComponent<Flight::FinishConfetti>();
    confetti->finishLine = flight.finishLine;
    confetti->lead = flight.movement->parent;
    for (Color color : {Rgb(255, 80, 90), Rgb(255, 210, 60), Rgb(70, 170, 255), Rgb(120, 220, 110)}) {
        auto* burst = GameObject::Create("Confetti", confetti->transform())->AddComponent<ParticleSystem>();
        burst->duration = 0.2f;
        burst->startLifetime = 2.2f;
        burst->startSpeed = 9;
        burst->startSize = 0.32f;
        burst->startColor = color;
        burst->endColor = Color(color.r, color.g, color.b, 0.2f);
        burst->gravityModifier = 0.35f;
        burst->bursts = {{0, 45}};
        burst->shapeRadius = 1.5f;
        confetti->bursts.emplace_back(burst);
    }
    // The gate itself is drawn by the level, at its finish point.
    auto* placement = GameObject::Create("FinishLinePlacement")->AddComponent<Flight::FinishLinePlacement>();
    placement->finishLine = &object->transform();
    placement->carrier = &flight.carrier->transform();
}

void LinkLevelController(LevelController& controller, const FlightRig& flight, CountView& countView,
                         GameObject& levelView) {
    LevelController* level = &controller;
    level->movementController = flight.movement;
    level->planesManager = flight.group;
    level->cameraController = flight.cameraController;
    level->cameraViewController = flight.cameraView;
    level->cameraMovement = flight.follower;
    level->speedFx = flight.speedFx;
    level->finishLine = flight.finishLine;
    level->countView = &countView;
    level->levelView = &levelView;
    level->finishCameraHorizontalPosition = 0;
    level->finishCameraMoveDuration = 1;
    level->swipeController = flight.swipe;
    level->levels = Flight::Levels();
}

GameObject* BuildCanvas() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "FlightCanvas", nullptr);
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    return root;
}

UI::PanelAnimation* SidePanel(const std::string& name, Transform& parent, float side, Vector2 size) {
    // Anchored at the screen's edge, it slides out past that edge.
    Vector2 anchor{side < 0 ? 0.0f : 1.0f, 0.6f};
    Vector2 shown{side * -(size.x * 0.5f + 30), 0};
    Image* panel = UiBuilder::Panel(name, parent, UiBuilder::At(anchor, shown, size), "clear");
    panel->SetRaycastTarget(false);
    auto* slide = panel->gameObject().AddComponent<UI::PanelAnimation>();
    slide->panels = {static_cast<RectTransform*>(&panel->transform())};
    slide->startPosition = {shown.x, shown.y, 0};
    slide->endPosition = {side * (size.x * 0.5f + 80), 0, 0};
    slide->duration = 0.4f;
    return slide;
}

// The start screen and the flight's interface: the swipe surface under everything, the level number, the
// plane counter, the pulsing prompt over a screen-wide start button, the shop and coin panels, the corner
// button and the steering hint.
void BuildInterface(FlightRig& flight, GameObject*& levelViewOut, CountView*& countViewOut,
                    std::function<void(LevelController*)>& linkLevel) {
    GameObject* canvas = BuildCanvas();
    levelViewOut = canvas;
    Transform& root = canvas->transform();
    Image* surface = UiBuilder::Panel("SwipeArea", root, UiBuilder::Stretch(), "clear");
    flight.swipe = surface->gameObject().AddComponent<SwipeController>();
    flight.movement->swipeController = flight.swipe;
    flight.group->swipeController = flight.swipe;

    // On the start screen the level number stands over the horizon, under the rings that hang over it (a
    // share of the screen's height, as the camera frames them).
    Text* levelText = UiBuilder::Label("levelLabel", root, UiBuilder::At({0.5f, 0.815f}, {0, 0}, {620, 110}),
                                       "Level 1", "hud");
    auto* levelLabel = levelText->gameObject().AddComponent<LevelLabel>();
    levelLabel->label = levelText;

    // The rings' values, over the rings; under the counter and the hints.
    GameObject* ringLabels = UiBuilder::Element("ringLabels", root, UiBuilder::Stretch());
    auto* labels = ringLabels->AddComponent<RingLabels>();
    labels->canvas = canvas->GetComponent<Canvas>();

    // The counter rides over the group on screen (GroupCountFollower moves it from the bottom left).
    GameObject* counter =
        UiBuilder::Element("countView", root, UiBuilder::At({0, 0}, {540, 900}, {300, 130}));
    static_cast<RectTransform&>(counter->transform()).SetPivot({0.5f, 0});
    auto* countView = counter->AddComponent<CountView>();
    countView->label = UiBuilder::Label("count", counter->transform(), UiBuilder::Stretch(), "1", "hud");
    countView->planesManager = flight.group;
    auto* follower = counter->AddComponent<GroupCountFollower>();
    follower->planesManager = flight.group;
    follower->canvas = canvas->GetComponent<Canvas>();
    countViewOut = countView;

    Image* startImage = UiBuilder::Panel("startButton", root, UiBuilder::Stretch(), "clear");
    auto* startButton = startImage->gameObject().AddComponent<Button>();
    startButton->SetTargetGraphic(startImage);
    // The whole-screen tap that starts the flight clicks with one of its clips (the designers' list).
    startImage->gameObject().AddComponent<Core::Audio::UI::RandomAudioButton>()->buttonClips = {
        Resources::Load<AudioClip>(Core::Audio::GameSounds::ButtonClick)};

    GameObject* startView =
        UiBuilder::Element("startView", root, UiBuilder::At({0.5f, 0.22f}, {0, 0}, {800, 160}));
    auto* startGroup = startView->AddComponent<CanvasGroup>();
    startGroup->SetBlocksRaycasts(false);
    UiBuilder::Label("prompt", startView->transform(), UiBuilder::Stretch(), "Tap to fly", "banner");
    auto* pulse = startView->AddComponent<UI::LoopFadeAnimation>();
    pulse->canvasGroup = startGroup;
    pulse->fadeInValue = 1;
    pulse->fadeOutValue = 0.35f;
    pulse->fadeDuration = 0.6f;
    pulse->showOnAwake = true;

    UI::PanelAnimation* shopPanel = SidePanel("shopPanel", root, -1, {190, 250});
    Button* shop = UiBuilder::TextButton("shopButton", shopPanel->transform(),
                                         UiBuilder::At({0.5f, 1}, {0, -85}, {170, 170}), "", "accent",
                                         UiSprites::Cart, "");
    UiBuilder::Label("shopCaption", shopPanel->transform(), UiBuilder::At({0.5f, 0}, {0, 36}, {190, 64}),
                     "Shop", "hudSmall");
    shop->gameObject().AddComponent<Core::UI::Windows::OpenWindowButton>()->windowKey = "ShopWindow";
    UI::PanelAnimation* coinsPanel = SidePanel("coinsPanel", root, 1, {320, 250});
    auto* coins = coinsPanel->gameObject().AddComponent<UI::CurrencyView>();
    coins->label = UiBuilder::CoinPill("coinsPill", coinsPanel->transform(),
                                       UiBuilder::At({0.5f, 1}, {0, -60}, {320, 104}), "0");
    coins->label->gameObject().SetName("coins");

    GameObject* noAdsHolder =
        UiBuilder::Element("noAdsHolder", root, UiBuilder::At({0, 1}, {130, -110}, {200, 120}));
    Button* noAds = UiBuilder::TextButton("noAdsButton", noAdsHolder->transform(), UiBuilder::Stretch(),
                                          "No Ads", "danger", nullptr, "buttonSmall");
    // The game sells nothing: the button says so in a window of its own.
    noAds->gameObject().AddComponent<Core::UI::Windows::OpenWindowButton>()->windowKey = NoAdsWindowName;

    // The steering hint: a hand that drags sideways over a track, under the group, until the first touch.
    GameObject* hint =
        UiBuilder::Element("levelStartTutorial", root, UiBuilder::At({0.5f, 0.165f}, {0, 0}, {760, 360}));
    // Small enough to leave the group and its shadows above it in the clear.
    hint->transform().SetLocalScale(Vector3(0.8f));
    UiBuilder::Label("hintText", hint->transform(), UiBuilder::At({0.5f, 0}, {0, 45}, {760, 90}),
                     "Drag to steer", "hud");
    UiBuilder::Panel("track", hint->transform(), UiBuilder::At({0.5f, 0.62f}, {0, -70}, {420, 14}), "hint",
                     "pill")
        ->SetRaycastTarget(false);
    for (float side : {-1.0f, 1.0f}) {
        UiBuilder::Label(side < 0 ? "arrowLeft" : "arrowRight", hint->transform(),
                         UiBuilder::At({0.5f, 0.62f}, {side * 260, -70}, {90, 90}),
                         side < 0 ? "\u2190" : "\u2192", "hud");
    }
    Image* hand =
        UiBuilder::Icon("hand", hint->transform(), UiBuilder::At({0.5f, 0.62f}, {-150, 0}, {150, 150}),
                        UiSprites::Hand, "hint");
    auto* move = hint->AddComponent<UI::TutorialMoveAnimation>();
    move->rectTransform = static_cast<RectTransform*>(&hand->transform());
    move->displacement = {300, 0};
    move->duration = 0.8f;
    auto* tutorial = hint->AddComponent<LevelStartTutorial>();
    tutorial->tutorialMoveAnimation = move;
    tutorial->finishLine = flight.finishLine;
    hint->SetActive(false);

    // In flight the level number sits in the top left corner, and the badges keep clear of it and of the
    // settings button.
    auto* dock = levelText->gameObject().AddComponent<LevelLabelDock>();
    dock->startButton = startButton;
    dock->label = static_cast<RectTransform*>(&levelText->transform());
    labels->keepClear.emplace_back(static_cast<RectTransform*>(&levelText->transform()));
    if (GameObject* settings = GameObject::Find("WindowsCanvas/settingsButton")) {
        labels->keepClear.emplace_back(static_cast<RectTransform*>(&settings->transform()));
    }

    auto* ui = canvas->AddComponent<UiController>();
    ui->startButton = startButton;
    ui->startPanels = {shopPanel, coinsPanel};
    ui->noAdsButton = noAds;
    ui->startView = startGroup;
    ui->startViewAnimator = pulse;
    ui->levelStartTutorial = hint;
    linkLevel = [ui, levelLabel](LevelController* level) {
        ui->levelController = level;
        levelLabel->levelController = level;
    };
}

} // namespace

void FlightScene::BuildLand() {
    BuildGround();
}

void FlightScene::Build(SceneContent& /*scene*/) {
    // Everything wakes together at the end of the build, in creation order: the level controller comes
    // first, so that it has read the progress before the level label shows it.
    auto* level = GameObject::Create("LevelController")->AddComponent<LevelController>();
    BuildGround();
    FlightRig flight;
    BuildCarrier(flight);
    BuildCamera(flight);
    BuildFinishLine(flight);
    BuildShadows(flight);
    GameObject* levelView = nullptr;
    CountView* countView = nullptr;
    std::function<void(LevelController*)> linkLevel;
    BuildInterface(flight, levelView, countView, linkLevel);
    LinkLevelController(*level, flight, *countView, *levelView);
    linkLevel(level);
}

} // namespace Content
