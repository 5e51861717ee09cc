#include "platform/render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <stdexcept>
#include <system_error>

namespace Platform {

void PngFile::Write(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        throw std::runtime_error("cannot write " + file.string() + ": the image has no pixels");
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (stbi_write_png(temporary.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write " + file.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::vector<uint8_t> PngFile::Read(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
    }
    std::vector<uint8_t> pixels(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return pixels;
}

} // namespace Platform
