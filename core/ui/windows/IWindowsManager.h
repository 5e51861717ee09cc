#pragma once

#include "core/registry/IManager.h"
#include "core/ui/windows/WindowArgs.h"

#include <string>

namespace Core::UI::Windows {

class IWindowsManager : public ManagersSystem::IManager {
public:
    virtual void Open(const std::string& windowName, WindowArgs args) = 0;
    virtual void Close(const std::string& windowName) = 0;
    virtual bool IsAnyWindowOpened() const = 0;
    virtual bool IsWindowOpened(const std::string& windowName) const = 0;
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
    virtual void Disappear(std::function<void()> callback) = 0;
};

} // namespace Core::UI::Windows
