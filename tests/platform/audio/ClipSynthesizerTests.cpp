/*
 * Checks the clips rendered from JSON recipes: the pitch of note names, where layers fall in time,
 * how loops wrap and how samples are limited. Most rendering tests look at the peak over a range
 * of sample indices, found as sample rate times seconds, and take a peak of exactly 0 as silence.
 * Malformed notes and recipes have to throw a FormatException.
 */
#include "platform/audio/ClipSynthesizer.h"
#include "platform/engine/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {
using Platform::ClipSynthesizer;
using Platform::FormatException;

// Largest absolute sample in [from, to), cut off at the end of the data. An empty range, or one
// past the end, also gives 0, so a check for silence means something only within the clip's
// length.
float Peak(const Platform::AudioClip& clip, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < to && i < clip.data().size(); ++i) {
        peak = std::max(peak, std::abs(clip.data()[i]));
    }
    return peak;
}

TEST(ClipSynthesizerTest, NoteNames) {
    struct Case {
        const char* note;
        double hz;
    };
    // Each octave doubles the frequency, as from A4 to A5. Cb4 takes its octave from the letter
    // before the flat is applied, so it is the semitone below C4, not one near C5.
    const Case cases[] = {{"A4", 440},       {"A5", 880},       {"C4", 261.6256}, {"F#5", 739.9888},
                          {"Bb3", 233.0819}, {"Cb4", 246.9417}, {"C0", 16.3516}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ClipSynthesizer::NoteFrequency(c.note), c.hz, 1e-3) << c.note;
    }
    // Accepted names have a capital letter from A to G and a single octave digit, with the sharp
    // or flat between them.
    for (const char* bad : {"", "A", "H4", "a4", "A#", "A44", "A-1", "-"}) {
        EXPECT_THROW(ClipSynthesizer::NoteFrequency(bad), FormatException) << bad;
    }
}

TEST(ClipSynthesizerTest, LayersPlaceTonesAndSequencesInTime) {
    // A tone from 0.1 s to 0.2 s, and a sequence of a beat of rest then a beat of A4 at 600 bpm (0.1 s).
    auto clip = ClipSynthesizer::Render("Test", R"({"sampleRate": 10000, "layers": [
        {"wave": "square", "start": 0.1, "duration": 0.1, "frequency": 500},
        {"wave": "sine", "tempo": 600, "start": 0.2, "notes": "- A4:1"}]})");
    EXPECT_EQ(clip->frequency(), 10000);
    // The sequence starts at 0.2 s and has two beats of 0.1 s, so it ends at 0.4 s.
    EXPECT_NEAR(clip->length(), 0.4, 1e-6); // ends where the last layer ends
    EXPECT_EQ(Peak(*clip, 0, 1000), 0);
    EXPECT_GT(Peak(*clip, 1000, 2000), 0.9);
    EXPECT_EQ(Peak(*clip, 2000, 3000), 0); // the rest
    EXPECT_GT(Peak(*clip, 3000, 4000), 0.9);

    // The same recipe renders the same samples, noise included.
    const char* noisy = R"({"layers": [{"wave": "noise", "duration": 0.05, "seed": 5}]})";
    // Only the clip names differ, so equal data shows that the noise depends on the recipe and its
    // seed.
    EXPECT_EQ(ClipSynthesizer::Render("A", noisy)->data(), ClipSynthesizer::Render("B", noisy)->data());
}

TEST(ClipSynthesizerTest, LoopsWrapTheirTailToTheStartAndSamplesStayInRange) {
    // A 0.3 s tone in a 0.2 s loop: its last 0.1 s sounds at the start.
    const char* recipe = R"({"sampleRate": 10000, "length": 0.2, "loop": %s, "gain": 4,
        "layers": [{"wave": "saw", "start": 0.1, "duration": 0.3, "frequency": 100, "release": 0}]})";
    char looped[512], cut[512];
    // The recipe serves as the format string, so %s has to stay its only percent sign.
    std::snprintf(looped, sizeof looped, recipe, "true");
    std::snprintf(cut, sizeof cut, recipe, "false");
    auto loop = ClipSynthesizer::Render("Loop", looped);
    auto once = ClipSynthesizer::Render("Once", cut);
    // The given length decides, 0.2 s at 10000 per second, although the layer runs on to 0.4 s.
    EXPECT_EQ(loop->samples(), 2000);
    // The layer starts at 0.1 s, so sound in the first 1000 samples can only be the wrapped tail;
    // the clip that does not loop is silent there.
    EXPECT_GT(Peak(*loop, 0, 1000), 0.5);
    EXPECT_EQ(Peak(*once, 0, 1000), 0);
    EXPECT_EQ(Peak(*loop, 0, 2000), 1); // gain 4 is clamped, not wrapped around
}

TEST(ClipSynthesizerTest, MalformedRecipesNameTheFieldAtFault) {
    struct Case {
        const char* recipe;
        const char* names;
    };
    // Each message has to contain the text in names. In the tempo case a beat lasts 60 s, so two
    // notes of 64 beats ask for 7680 s.
    const Case cases[] = {
        {"not json", "JSON object"},
        {"[]", "JSON object"},
        {R"({})", "\"layers\""},
        {R"({"layers": [1]})", "layer is not an object"},
        {R"({"layers": [{"wave": "organ", "duration": 1}]})", "\"wave\""},
        {R"({"layers": [{"wave": "sine"}]})", "\"duration\" or \"notes\""},
        {R"({"layers": [{"duration": -1}]})", "\"duration\""},
        {R"({"layers": [{"duration": 1, "frequency": "high"}]})", "\"frequency\""},
        {R"({"layers": [{"duration": 1, "frequency": [0, 100]}]})", "\"frequency\""},
        {R"({"layers": [{"duration": 600}]})", "\"duration\""},
        {R"({"sampleRate": 10, "layers": []})", "\"sampleRate\""},
        {R"({"layers": [{"notes": "A4:x"}]})", "A4:x"},
        {R"({"layers": [{"notes": "A4:0"}]})", "A4:0"},
        {R"({"layers": [{"notes": "Q4"}]})", "Q4"},
        {R"({"layers": [{"notes": 5}]})", "\"notes\""},
        {R"({"layers": [{"tempo": 1, "notes": "A4:64 A4:64"}]})", "longer than"},
        {R"({"loop": 1, "layers": []})", "\"loop\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            ClipSynthesizer::Render("Bad", c.recipe);
            // Reached only when nothing was thrown; an exception of another type passes the catch
            // and fails the test as well.
            ADD_FAILURE() << "rendered";
        } catch (const FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
        }
    }
}

// A recipe's samples are made when first asked for, from the recipe read (and checked) at load.
TEST(ClipSynthesizerTest, ARecipeClipKnowsItsLengthBeforeItsSamplesAreMade) {
    auto clip = ClipSynthesizer::Render(
        "Beep", R"({"sampleRate": 8000, "layers": [{"wave": "sine", "duration": 0.5, "frequency": 440}]})");
    // 8000 per second for 0.5 s, known from the recipe alone.
    EXPECT_EQ(clip->samples(), 4000);
    auto make = clip->DataMaker();
    clip.reset(); // the maker outlives its clip
    const auto& samples = make();
    ASSERT_EQ(samples.size(), 4000u);
    // A sine this loud shows that the maker rendered the tone and did not just return 4000 zeros.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.5f);
}

} // namespace
