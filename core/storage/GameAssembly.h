#pragma once

#include <string_view>

namespace Core {

// The library the save file records for the game's own classes: the name .NET gives a game's main
// assembly, so that files stay readable by the classes of the original game and by the test peer.
inline constexpr std::string_view GameAssembly =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace Core
