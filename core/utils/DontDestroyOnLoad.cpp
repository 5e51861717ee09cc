/*
 * Marks its own game object as persistent when it awakes.
 */
#include "core/utils/DontDestroyOnLoad.h"

#include "platform/engine/Template.h"

namespace Core::Utils {

void DontDestroyOnLoad::Awake() {
    Platform::DontDestroyOnLoad(gameObject());
}

} // namespace Core::Utils
