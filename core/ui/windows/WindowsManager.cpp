/*
 * Opens window templates by name, tracks the instances in a map, and lets a queue show them in
 * turn. Open starts an asynchronous load, and the window enters the map only when that ends; Close
 * removes the entry and raises the closed event. The queue listens for that event and opens its
 * next entry when the current one's name comes back. Both match by name alone.
 */
#include "core/ui/windows/WindowsManager.h"

#include "core/config/ResourceLoader.h"
#include "core/registry/ManagersHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

namespace Core::UI::Windows {
using namespace Platform;

void WindowsManager::Awake() {
    ManagersSystem::ManagersHolder::AddManager(*this);
}

void WindowsManager::Open(const std::string& windowName, WindowArgs args) {
    if (_windows.contains(windowName)) {
        return;
    }
    RunDetached(OpenAsync(windowName, std::move(args)), "opening the window \"" + windowName + "\"");
}

Task<> WindowsManager::OpenAsync(std::string windowName, WindowArgs args) {
    // The manager may be destroyed while the load is suspended; this reference tells so on
    // resuming, before any member is touched.
    Ref<WindowsManager> self(this);
    const Template* loaded =
        co_await Utils::ResourceLoader::Load<Template>(std::string(DefaultLoadPath) + "/" + windowName);
    if (!self || _windows.contains(windowName)) {
        co_return; // opened meanwhile by a quicker load, or the manager is gone
    }
    if (loaded == nullptr) {
        throw NotFoundException("No window template \"" + windowName + "\".");
    }
    GameObject* instance = Instantiate(*loaded, windowsHolder.Get(), false);
    auto* window = instance->GetComponent<Window>();
    if (window == nullptr) {
        Object::Destroy(instance);
        throw InvalidCastException("The template \"" + windowName + "\" holds no window.");
    }
    window->Open(*this, args);
    // Entered only after the window's own Open returns: until then IsWindowOpened is false, and an
    // exception from Open leaves no entry.
    _windows[windowName] = window;
    Log::Info("Window \"{}\" opened", windowName);
    WindowOpenedEvent.Invoke(windowName);
}

void WindowsManager::Close(const std::string& windowName) {
    auto it = _windows.find(windowName);
    if (it == _windows.end()) {
        return;
    }
    // The window may already have been destroyed by other means; its entry is still dropped and
    // the event still raised.
    if (Window* window = it->second.Get()) {
        Object::Destroy(&window->gameObject());
    }
    // Erased before the event, so that a handler can open the same name again, since Open ignores
    // names still in the map. A queue holding one name twice in a row relies on this.
    _windows.erase(it);
    WindowClosedEvent.Invoke(windowName);
}

Window* WindowsManager::Find(const std::string& windowName) const {
    auto it = _windows.find(windowName);
    return it == _windows.end() ? nullptr : it->second.Get();
}

WindowsQueue::WindowsQueue(IWindowsManager& windowsManager) : _windowsManager(windowsManager) {
    if (auto* object = dynamic_cast<Platform::Object*>(&windowsManager)) {
        _managerIsObject = true;
        _managerSlot = object->Slot();
        _managerGeneration = object->Generation();
    }
}

WindowsQueue::~WindowsQueue() {
    Unsubscribe();
}

bool WindowsQueue::ManagerAlive() const {
    return !_managerIsObject || Platform::Object::IsAlive(_managerSlot, _managerGeneration);
}

void WindowsQueue::Unsubscribe() {
    if (_subscription && ManagerAlive()) {
        _windowsManager.RemoveWindowClosedHandler(_subscription);
    }
    _subscription = {};
}

WindowsQueue& WindowsQueue::Append(std::string windowsKey, WindowArgs args) {
    _queue.emplace_back(std::move(windowsKey), std::move(args));
    return *this;
}

void WindowsQueue::Start() {
    // Subscribed once and before the first window opens, so a second Start adds no second handler.
    if (!_subscription) {
        _subscription = _windowsManager.AddWindowClosedHandler(
            [this](std::string name) { OnWindowClosed(std::move(name)); });
    }
    ShowNext();
    OnStart.Invoke();
}

void WindowsQueue::ShowNext() {
    if (_queue.empty()) {
        CompleteQueue();
        return;
    }
    // Made current before Open, because closings are matched against it.
    _currentWindow = std::move(_queue.front());
    _queue.erase(_queue.begin());
    _windowsManager.Open(_currentWindow.first, _currentWindow.second);
    OnUpdate.Invoke();
}

void WindowsQueue::OnWindowClosed(std::string windowName) {
    if (windowName == _currentWindow.first) {
        ShowNext();
    }
}

void WindowsQueue::CompleteQueue() {
    Stop();
    OnComplete.Invoke();
}

// Keeps the remaining entries and leaves the current window open, so a later Start goes on with
// the next entry.
void WindowsQueue::Stop() {
    Unsubscribe();
    OnStop.Invoke();
}

} // namespace Core::UI::Windows
