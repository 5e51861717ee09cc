/*
 * Checks how a mixer turns decibels into gain and how its named parameters behave. A parameter has
 * to be exposed before it can be set or chosen as the volume parameter. The output gain follows
 * the chosen parameter's current value, and is 1 while none is chosen.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
using Platform::AudioMixer;

TEST(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float decibels;
        float gain;
    };
    const Case cases[] = {{0, 1},
                          {-6.0206f, 0.5f},
                          {-20, 0.1f},
                          {6.0206f, 2},
                          {-79.9f, 1.0116e-4f},
                          {-80, 0},
                          {-200, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        // The tolerance shrinks with the expected gain, so the cases at -80, -200 and NaN must
        // give exactly 0.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f) << c.decibels;
    }
}

TEST(AudioMixerTest, OnlyExposedParametersExistAndClearRestoresTheirDefault) {
    AudioMixer mixer("Background");
    EXPECT_FLOAT_EQ(mixer.outputGain(), 1); // no volume parameter
    EXPECT_FALSE(mixer.SetVolumeParameter("MusicVolume"));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", -10));

    mixer.ExposeParameter("MusicVolume", -6.0206f);
    ASSERT_TRUE(mixer.SetVolumeParameter("MusicVolume"));
    EXPECT_NEAR(mixer.outputGain(), 0.5f, 1e-4);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -80);
    EXPECT_EQ(mixer.outputGain(), 0);
    // Clearing brings back the value given to ExposeParameter, -6.0206, rather than 0 dB.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_NEAR(mixer.outputGain(), 0.5f, 1e-4);
    EXPECT_FALSE(mixer.GetFloat("Other", value));
    EXPECT_EQ(&mixer.outputAudioMixerGroup()->audioMixer(), &mixer);
}

} // namespace
