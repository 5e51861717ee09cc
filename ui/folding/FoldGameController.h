#pragma once

#include "core/registry/ManagerReference.h"
#include "gameplay/flight/StartButton.h"
#include "gameplay/folding/AllStepsView.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldPlane.h"
#include "gameplay/folding/FoldingController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenPtr.h"
#include "platform/ui/Button.h"
#include "ui/effects/FadeManager.h"

namespace UI::Folding {

// The folding scene: builds the plane that FoldManager names, shows the progress, hides the start hint
// at the first press, and after the last fold locks the buttons, plays the finish effect, widens the
// camera and fades into the flight scene.
class FoldGameController : public Platform::Component {
public:
    static constexpr const char* FlightScene = "Level_01";
    // The plane shown when FoldManager names none of the pool.
    static constexpr int FallbackPlaneId = 1;
    static constexpr float WinFieldOfView = 75;
    static constexpr double WinZoomSeconds = 0.75;
    static constexpr double FadeAtSeconds = 1.25;
    static constexpr double LoadAtSeconds = 1.75;

    // Designer data.
    Platform::Ref<Gameplay::Folding::AllStepsView> allStepsView;
    Platform::Ref<Gameplay::Fly::StartButton> startButton;
    Platform::Ref<Platform::Button> restartButton;
    Platform::Ref<Platform::Button> settingsButton;
    Platform::Ref<Platform::ParticleSystem> finishFx;

    // Reloads the active scene by its name (the restart button's action).
    void Restart();

    Gameplay::Folding::FoldPlane* foldPlane() const { return _foldPlane.Get(); }
    Gameplay::Folding::FoldingController* foldingController() const { return _foldingController.Get(); }
    bool isFirstTap() const { return _isFirstTap; }

    void Start() override;
    void Update() override;
    // A fold cut short by leaving the scene never clears the shared animation flag itself. Buttons that
    // outlive the scene (a settings button of every scene) are given back unlocked.
    void OnDestroy() override;

private:
    void Win();

    Platform::Ref<Gameplay::Folding::FoldPlane> _foldPlane;
    Platform::Ref<Gameplay::Folding::FoldingController> _foldingController;
    bool _isFirstTap = false;
    bool _buttonsLocked = false;
    Platform::TweenPtr<Platform::Sequence> _winSequence;
    Core::ManagersSystem::ManagerReference<FoldManager> _foldManager;
    Core::ManagersSystem::ManagerReference<UI::FadeManager> _fadeManager;
};

} // namespace UI::Folding
