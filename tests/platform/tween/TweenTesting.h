#pragma once

#include "platform/tween/Easing.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

namespace Testing {

// A fresh engine per test, with linear eases unless a test asks otherwise (so that values at known
// times are easy to state), and a journal of what the tweens did.
class TweenTest : public EngineTest {
protected:
    void SetUp() override { Platform::Easing::SetDefault(Platform::Ease::Linear); }
    void TearDown() override {
        Platform::Easing::SetDefault(Platform::Ease::OutQuad);
        EngineTest::TearDown();
    }

    void Steps(int count, double seconds) {
        for (int i = 0; i < count; ++i) {
            engine->Step(seconds);
        }
    }

    // A callback that notes `name`; with a clock, the note carries the clock's time (a sequence's
    // Elapsed() gives the exact timeline time of an event, whatever the frame steps were).
    std::function<void()> Note(std::string name, std::function<double()> clock = nullptr) {
        return [this, name = std::move(name), clock = std::move(clock)] {
            journal.push_back(clock ? fmt::format("{} {:.3f}", name, clock()) : name);
        };
    }

    // A float driven through a getter and a setter.
    Platform::TweenPtr<Platform::Tweener<float>> FloatTo(float& value, float end, double seconds) {
        return Platform::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                                    seconds);
    }

    std::vector<std::string> journal;
};

} // namespace Testing
