#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Sdk {

// How the simulated ad network behaves. Written on the command line as
// "fill=0.9,latency=0.5,fail=0.05,length=2,seed=7" (any subset, any order; "init" sets the
// initialisation delay). Rates are chances in [0, 1]; times are game seconds.
struct AdNetworkSettings {
    double fillRate = 0.9;     // fill: a load fills (else it fails with no fill)
    double latency = 0.5;      // latency: from a load to its report
    double failureRate = 0.05; // fail: a show of a loaded ad fails to display
    double adLength = 2;       // length: a full-screen ad stays up this long
    double initDelay = 1;      // init: from InitializeSdk to the initialised report
    uint32_t seed = 7;         // seed: the network's own random stream, so runs repeat

    // Throws ArgumentException naming the offending entry: an unknown key, a key given twice, a value
    // that is not a number, a rate outside [0, 1], a negative or absurd (over an hour) time, a seed
    // that is not a 32-bit unsigned integer.
    static AdNetworkSettings Parse(std::string_view text);
    std::string ToString() const;
};

} // namespace Platform::Sdk
