#pragma once

namespace Core::Audio {

// Resource paths of the game's sounds (recipes under assets/Sounds), for the designer data that plays
// them: windows, planes, obstacles, the level-complete coins.
struct GameSounds {
    static constexpr const char* ButtonClick = "Sounds/ButtonClick";
    static constexpr const char* ToggleOn = "Sounds/ToggleOn";
    static constexpr const char* ToggleOff = "Sounds/ToggleOff";
    static constexpr const char* PlaneAppear = "Sounds/PlaneAppear";
    static constexpr const char* Explosion = "Sounds/Explosion";
    static constexpr const char* Coins = "Sounds/Coins";
    static constexpr const char* WindowOpen = "Sounds/WindowOpen";
    static constexpr const char* WindowClose = "Sounds/WindowClose";
    static constexpr const char* MainTheme = "Sounds/MainTheme";
};

} // namespace Core::Audio
