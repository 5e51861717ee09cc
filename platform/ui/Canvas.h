#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <vector>

namespace Platform {

class Graphic;
class RectTransform;
class UiRaycaster;

// The root of an interface: its RectTransform spans the screen, scaled by the CanvasScaler on the same
// object (scale 1 without one). Elements draw and take the pointer in hierarchy order, later siblings
// on top; between canvases, a higher `sortingOrder` is on top. While enabled, a root canvas registers
// its UiRaycaster with the event system. A canvas under another canvas is laid out as an element of
// the outer one and is hit through it.
class Canvas : public Component {
public:
    // Sorting orders are kept within this range so that hit orders stay comparable.
    static constexpr int MaxSortingOrder = 1000;

    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    UiRaycaster& raycaster() { return *_raycaster; }
    bool isRootCanvas() const;

    // Brings every active element's screen rectangle up to date; cheap when nothing changed.
    void UpdateLayout();
    // Every active, enabled graphic of the canvas in draw order (hierarchy order: later on top), for
    // the renderer. Appends to `graphics`.
    void CollectGraphics(std::vector<Graphic*>& graphics) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<UiRaycaster> _raycaster;
    int _sortingOrder = 0;
    bool _registered = false;
};

} // namespace Platform
