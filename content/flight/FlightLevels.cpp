#include "content/flight/FlightLevels.h"

#include "content/flight/LevelLibrary.h"
#include "platform/resources/Resources.h"

namespace Content::Flight {

// Read from assets/Levels on first use; a malformed file throws here, and the next call tries again.
const std::vector<Gameplay::Fly::Level>& Levels() {
    static const LevelLibrary library(
        LevelLibrary::ReadFolder(Platform::Resources::AssetsFolder() / "Levels"));
    return library.levels();
}

} // namespace Content::Flight
