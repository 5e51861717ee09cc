#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

namespace Platform {

// Base of the components that do one thing when the button on their object is clicked: it listens from
// Awake and stops listening when destroyed. A subclass that overrides Awake or OnDestroy calls these.
class ButtonClickListener : public Component {
public:
    ButtonClickListener() { SetReceivesUpdates(false); }

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnButtonClick() = 0;

private:
    Ref<Button> _button;
    EventToken _clickToken;
};

} // namespace Platform
