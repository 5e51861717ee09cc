#pragma once

namespace Content {

// The boot scene's part for audio: the persistent "AudioManager" object carrying the audio manager with
// its player template, and the main theme on its child "BackgroundMusic" (an audio source of its own
// under a BackgroundAudioController), so the theme starts once at boot and plays on across every scene
// load instead of starting again with each scene.
class AudioContent {
public:
    static constexpr const char* ObjectName = "AudioManager";
    static constexpr const char* PlayerTemplatePath = "Templates/AudioPlayer";
    static constexpr const char* MusicObjectName = "BackgroundMusic";

    // Registers the player template; Build does it too.
    static void RegisterTemplates();
    // Called by the boot scene's builder.
    static void Build();
};

} // namespace Content
