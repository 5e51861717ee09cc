/*
 * Runs the opening and closing of windows. UIWindow::Open stores the manager and then starts the
 * animator; UIWindow::Close plays the disappearance first, and its callback leads to
 * Window::Close, which asks the manager to close the window by name. Without an animator both go
 * straight to the final step.
 */
#include "core/ui/windows/Window.h"

namespace Core::UI::Windows {

void Window::Open(IWindowsManager& windowsManager, const WindowArgs&) {
    _windowsManager = &windowsManager;
}

void Window::Close() {
    // Null until Open has run, so closing an unopened window does nothing.
    if (_windowsManager != nullptr) {
        _windowsManager->Close(windowName);
    }
}

void WindowAnimator::Appear(std::function<void()> callback) {
    PlayWindowOpenSound();
    // There is no motion here, so the callback runs before Appear returns.
    if (callback) {
        callback();
    }
}

void WindowAnimator::Disappear(std::function<void()> callback) {
    PlayWindowCloseSound();
    if (callback) {
        callback();
    }
}

void WindowAnimator::PlayWindowOpenSound() {
    if (openWindowClip != nullptr) {
        AudioManager->Play(openWindowClip, Audio::AudioType::Sound, false);
    }
}

void WindowAnimator::PlayWindowCloseSound() {
    if (closeWindowClip != nullptr) {
        AudioManager->Play(closeWindowClip, Audio::AudioType::Sound, false);
    }
}

void UIWindow::Open(IWindowsManager& windowsManager, const WindowArgs& args) {
    Window::Open(windowsManager, args);
    if (windowAnimator) {
        // An animator may call back later, so the callback checks that the window still exists.
        Platform::Ref<UIWindow> self(this);
        windowAnimator->Appear([self] {
            if (self) {
                self->OnWindowAppeared();
            }
        });
    } else {
        OnWindowAppeared();
    }
}

void UIWindow::Close() {
    if (windowAnimator) {
        Platform::Ref<UIWindow> self(this);
        windowAnimator->Disappear([self] {
            if (self) {
                self->OnWindowDisappeared();
            }
        });
    } else {
        OnWindowDisappeared();
    }
}

void UIWindow::OnWindowDisappeared() {
    Window::Close();
}

} // namespace Core::UI::Windows
