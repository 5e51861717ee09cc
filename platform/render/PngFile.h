#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform {

// PNG images of RGBA pixels, rows top first.
class PngFile {
public:
    // Writes the image through a temporary file renamed into place; throws a runtime error naming the
    // file when it cannot be written.
    static void Write(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba);
    // Reads an image as RGBA; throws a runtime error when it cannot.
    static std::vector<uint8_t> Read(const std::filesystem::path& file, int& width, int& height);
};

} // namespace Platform
