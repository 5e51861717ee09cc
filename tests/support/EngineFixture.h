#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

// A fresh engine per test, with the log captured.
class EngineTest : public ::testing::Test {
protected:
    Platform::LogCapture log;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();

    void Frame(double seconds = 1.0 / 60) { engine->Step(seconds); }
    // Objects go before the derived fixture's members they may report to.
    void TearDown() override { engine.reset(); }
};

// Shared by components that record what happened to them, in order.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
};

} // namespace Testing
