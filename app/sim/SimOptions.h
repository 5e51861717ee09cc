#pragma once

#include "platform/input/InputScript.h"
#include "platform/sdk/AdNetworkSettings.h"

#include <cstdint>
#include <vector>

namespace App::Sim {

// What `tolvane sim` plays and how it reports.
struct SimOptions {
    int levels = 1;         // levels to play; each attempt counts, a failed one included
    uint32_t seed = 1;      // the engine's random generator and the bot's
    double policy = 1;      // the bot's strength, 0..1
    bool useScript = false; // a script steers instead of the bot
    std::vector<Platform::InputScript::Step> script;
    std::vector<double> frames; // a recorded session's frame lengths: it plays everything while they last
    bool json = false;
    bool moveOn = false; // a lost level is left for the next one instead of retried, so each is played once
    Platform::Sdk::AdNetworkSettings adNetwork;
    double levelTimeoutSeconds = 600; // game seconds a level may take before the run gives up
    double bootTimeoutSeconds = 120;  // game seconds from start-up to the first flight
};

} // namespace App::Sim
