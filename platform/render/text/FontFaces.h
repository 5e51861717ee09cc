#pragma once

#include <array>
#include <string>
#include <vector>

namespace Platform {

// The interface's two type faces: a bold rounded one for titles, numbers and buttons, and a plain one
// for long text. The files are the process's settings (the theme sets them before the first window
// opens); the defaults are the Debian packages the project installs.
enum class FontFace : int { Body = 0, Display = 1 };
constexpr int FontFaceCount = 2;

class FontFaces {
public:
    static constexpr const char* DefaultBody = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultDisplay = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

    static const std::string& File(FontFace face);
    static void SetFile(FontFace face, std::string file);
    // Every face's file, by face number.
    static std::vector<std::string> Files();

private:
    static std::array<std::string, FontFaceCount>& Table();
};

} // namespace Platform
