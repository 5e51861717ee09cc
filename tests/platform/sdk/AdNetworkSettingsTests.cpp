/*
 * Feeds command-line style lists of name=value entries to the settings parser. Text that parses is
 * compared field by field, and ToString must give text that parses back to the same settings. Text
 * that does not parse must raise an ArgumentException whose message names the trouble.
 */
#include "platform/engine/Exceptions.h"
#include "platform/sdk/AdNetworkSettings.h"

#include <gtest/gtest.h>

using Platform::Sdk::AdNetworkSettings;

namespace {

TEST(AdNetworkSettingsTest, ParsesTheCommandLineFormAnySubsetAnyOrder) {
    auto settings = AdNetworkSettings::Parse("fill=0.9,latency=0.5,fail=0.05,length=2,seed=7");
    EXPECT_DOUBLE_EQ(settings.fillRate, 0.9);
    EXPECT_DOUBLE_EQ(settings.latency, 0.5);
    EXPECT_DOUBLE_EQ(settings.failureRate, 0.05);
    EXPECT_DOUBLE_EQ(settings.adLength, 2);
    EXPECT_EQ(settings.seed, 7u);

    // Spaces around names and values are ignored, and a key that is left out keeps the value of a
    // default-constructed object, as latency does here.
    auto partial = AdNetworkSettings::Parse(" seed = 42 , init=0,fill=1");
    EXPECT_EQ(partial.seed, 42u);
    EXPECT_DOUBLE_EQ(partial.initDelay, 0);
    EXPECT_DOUBLE_EQ(partial.fillRate, 1);
    EXPECT_DOUBLE_EQ(partial.latency, AdNetworkSettings{}.latency);

    auto defaults = AdNetworkSettings::Parse("");
    EXPECT_EQ(defaults.ToString(), AdNetworkSettings{}.ToString());
    EXPECT_EQ(AdNetworkSettings::Parse(settings.ToString()).ToString(), settings.ToString());
}

TEST(AdNetworkSettingsTest, RefusesBadEntriesNamingThem) {
    struct Case {
        const char* text;
        const char* named;
    };
    // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold. A nan compares false with
    // any bound, so a plain range check would let it through.
    const Case cases[] = {
        {"fill=1.5", "fill"},
        {"fill=-0.1", "fill"},
        {"fail=2", "fail"},
        {"fill=abc", "fill"},
        {"fill=", "fill"},
        {"latency=-1", "latency"},
        {"latency=nan", "latency"},
        {"length=7200", "length"},
        {"init=inf", "init"},
        {"seed=-1", "seed"},
        {"seed=4294967296", "seed"},
        {"seed=1.5", "seed"},
        {"colour=red", "colour"},
        {"fill", "fill"},
        {"fill=0.5,fill=0.6", "twice"},
    };
    for (const auto& [text, named] : cases) {
        try {
            AdNetworkSettings::Parse(text);
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << text << " was accepted";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos)
                << text << ": " << error.what();
        }
    }
}

} // namespace
