#include "content/WindowsContent.h"

#include "content/PrivacyWindowTemplate.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/input/ColliderRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace Content {
using namespace Platform;

void WindowsContent::RegisterTemplates() { RegisterPrivacyWindow(); }

void WindowsContent::Build() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "WindowsCanvas", nullptr);
    DontDestroyOnLoad(*root);
    root->AddComponent<Canvas>()->SetSortingOrder(100); // windows above every scene's own interface
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* windows = root->AddComponent<Core::UI::Windows::WindowsManager>();
    windows->windowsHolder = &root->transform();
    // Flaps and other world objects take the pointer below the interface.
    ColliderRaycaster::Install();
}

} // namespace Content
