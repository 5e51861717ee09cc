#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "core/ui/windows/IWindowsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Core::UI::Windows {

// Base of every window: remembers the manager that opened it and closes itself by its own name.
class Window : public Platform::Component, public IWindow {
public:
    Window() { SetReceivesUpdates(false); }

    std::string windowName; // must equal the name it is opened under

    void Open(IWindowsManager& windowsManager, const WindowArgs& args) override;
    void Close() override;

protected:
    IWindowsManager* _windowsManager = nullptr;
};

// Appear and disappear animations of a window. The base plays the sounds and calls back at once;
// concrete animations decide when in their motion the sound plays.
class WindowAnimator : public Platform::Component, public IWindowAnimator {
public:
    WindowAnimator() { SetReceivesUpdates(false); }

    Platform::AudioClip* openWindowClip = nullptr;
    Platform::AudioClip* closeWindowClip = nullptr;

    void Appear(std::function<void()> callback) override;
    void Disappear(std::function<void()> callback) override;
    virtual void PlayWindowOpenSound();
    virtual void PlayWindowCloseSound();

protected:
    ManagersSystem::ManagerReference<Audio::AudioManager> AudioManager;
};

// A window with an optional animator: appears when opened, disappears before it closes.
class UIWindow : public Window {
public:
    Platform::Ref<WindowAnimator> windowAnimator;

    void Open(IWindowsManager& windowsManager, const WindowArgs& args) override;
    void Close() override;

protected:
    virtual void OnWindowAppeared() {}
    virtual void OnWindowDisappeared();
};

// A window with no logic of its own (information panels).
class SimpleWindow : public UIWindow {};

} // namespace Core::UI::Windows
