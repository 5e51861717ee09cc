/*
 * Sets the contracts between the code that opens windows, the windows and their animators. The
 * manager is addressed by window name, a window receives the manager when it opens, and an
 * animator reports back through a callback.
 */
#pragma once

#include "core/registry/IManager.h"
#include "core/ui/windows/WindowArgs.h"
#include "platform/engine/Event.h"

#include <functional>
#include <string>

namespace Core::UI::Windows {

class IWindowsManager : public ManagersSystem::IManager {
public:
    virtual void Open(const std::string& windowName, WindowArgs args) = 0;
    virtual void Close(const std::string& windowName) = 0;
    virtual bool IsAnyWindowOpened() const = 0;
    virtual bool IsWindowOpened(const std::string& windowName) const = 0;

    // Subscription to the window closed and window opened events; each handler gets the window's name.
    using WindowHandler = std::function<void(std::string)>;
    // Keep the token: removal takes it and not the handler, as std::function objects cannot be
    // compared with each other.
    virtual Platform::EventToken AddWindowClosedHandler(WindowHandler handler) = 0;
    virtual void RemoveWindowClosedHandler(Platform::EventToken token) = 0;
    virtual Platform::EventToken AddWindowOpenedHandler(WindowHandler handler) = 0;
    virtual void RemoveWindowOpenedHandler(Platform::EventToken token) = 0;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Open(IWindowsManager& windowsManager, const WindowArgs& args) = 0;
    virtual void Close() = 0;
};

class IWindowAnimator {
public:
    virtual ~IWindowAnimator() = default;
    virtual void Appear(std::function<void()> callback) = 0;
    // UIWindow asks the manager to close it only from this callback, so an animator that never
    // calls it leaves the window open.
    virtual void Disappear(std::function<void()> callback) = 0;
};

} // namespace Core::UI::Windows
