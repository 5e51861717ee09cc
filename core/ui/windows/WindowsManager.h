#pragma once

#include "core/ui/windows/IWindowsManager.h"
#include "core/ui/windows/Window.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/Transform.h"

#include <map>
#include <string>

namespace Core::UI::Windows {

// Opens and closes the game's dialogs by name. Templates load from "UI/Windows/<name>" and are placed
// under `windowsHolder`; a window counts as open from its Open until its close. Registers itself.
class WindowsManager : public Platform::Component, public IWindowsManager {
public:
    static constexpr const char* DefaultLoadPath = "Templates/UI/Windows";

    Platform::Ref<Platform::Transform> windowsHolder;

    Platform::Event<std::string> WindowClosedEvent;
    Platform::Event<std::string> WindowOpenedEvent;

    WindowsManager() { SetReceivesUpdates(false); }

    void Awake() override;

    void Open(const std::string& windowName, WindowArgs args) override;
    void Close(const std::string& windowName) override;
    bool IsAnyWindowOpened() const override { return !_windows.empty(); }
    bool IsWindowOpened(const std::string& windowName) const override {
        return _windows.contains(windowName);
    }
    Platform::EventToken AddWindowClosedHandler(WindowHandler handler) override {
        return WindowClosedEvent.Add(std::move(handler));
    }
    void RemoveWindowClosedHandler(Platform::EventToken token) override { WindowClosedEvent.Remove(token); }
    Platform::EventToken AddWindowOpenedHandler(WindowHandler handler) override {
        return WindowOpenedEvent.Add(std::move(handler));
    }
    void RemoveWindowOpenedHandler(Platform::EventToken token) override { WindowOpenedEvent.Remove(token); }
    Window* Find(const std::string& windowName) const;

private:
    Platform::Task<> OpenAsync(std::string windowName, WindowArgs args);

    std::map<std::string, Platform::Ref<Window>> _windows;
};

// Shows windows one after another: each opens when the one before it closes.
class WindowsQueue {
public:
    explicit WindowsQueue(IWindowsManager& windowsManager);
    ~WindowsQueue();
    WindowsQueue(const WindowsQueue&) = delete;
    WindowsQueue& operator=(const WindowsQueue&) = delete;

    Platform::Event<> OnComplete;
    Platform::Event<> OnStart;
    Platform::Event<> OnStop;
    Platform::Event<> OnUpdate;

    WindowsQueue& Append(std::string windowsKey, WindowArgs args);
    void Start();
    void Stop();
    size_t pending() const { return _queue.size(); }

private:
    void ShowNext();
    void OnWindowClosed(std::string windowName);
    void CompleteQueue();
    void Unsubscribe();
    bool ManagerAlive() const;

    std::vector<std::pair<std::string, WindowArgs>> _queue; // front is next
    IWindowsManager& _windowsManager;
    // A manager that is a scene object may go before the queue; then there is nothing to unsubscribe from.
    bool _managerIsObject = false;
    uint32_t _managerSlot = 0, _managerGeneration = 0;
    std::pair<std::string, WindowArgs> _currentWindow;
    Platform::EventToken _subscription;
};

} // namespace Core::UI::Windows
