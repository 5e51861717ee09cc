#include "content/flight/FlightLevels.h"

#include "gameplay/flight/PlanePath.h"
#include "platform/engine/GameObject.h"

#include <memory>

namespace Content::Flight {

// A straight run of 200 m until the level files are read here.
const std::vector<Gameplay::Fly::Level>& Levels() {
    static const auto path =
        std::make_unique<Platform::Template>("Path_Straight", [](Platform::GameObject& root) {
            auto* planePath = root.AddComponent<Gameplay::Fly::PlanePath>();
            for (int i = 1; i <= 4; ++i) {
                auto* point = Platform::GameObject::Create("Point" + std::to_string(i), root.transform());
                point->transform().SetLocalPosition({0, 0, 50.0f * float(i)});
                planePath->points.emplace_back(&point->transform());
            }
            auto* finish = Platform::GameObject::Create("Finish", root.transform());
            finish->transform().SetLocalPosition({0, 0, 200});
            planePath->finishPoint = Platform::Ref<Platform::Transform>(&finish->transform());
        });
    static const auto rings =
        std::make_unique<Platform::Template>("Rings_Empty", [](Platform::GameObject&) {});
    static const std::vector<Gameplay::Fly::Level> levels{{path.get(), rings.get(), 20}};
    return levels;
}

} // namespace Content::Flight
