#include "content/FadeContent.h"

#include "content/UiBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/effects/FadeManager.h"

namespace Content {
using namespace Platform;

void FadeContent::Build() {
    auto* root = GameObject::CreateWith(std::make_unique<RectTransform>(), "FadeCanvas", nullptr);
    DontDestroyOnLoad(*root);
    root->AddComponent<Canvas>()->SetSortingOrder(SortingOrder);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    // While it shows, the cover also keeps the pointer off whatever is loading behind it.
    Image* cover = UiBuilder::Panel("Cover", root->transform(), UiBuilder::Stretch(), "fade");
    // The manager hides its cover when it wakes, so it wakes only once the cover is linked.
    root->SetActive(false);
    root->AddComponent<UI::FadeManager>()->background = cover;
    root->SetActive(true);
}

} // namespace Content
