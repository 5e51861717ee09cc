/*
 * Encodes RGBA pixels to PNG and decodes them back through the stb libraries, whose code is
 * compiled into this file with internal linkage. Write builds the whole PNG in memory first, then
 * picks a way to store it by what the path names: an atomic replacement, or a plain write loop for
 * devices and pipes. Failures the code detects become runtime errors that carry a message.
 */
#include "platform/render/PngFile.h"

#include "platform/storage/AtomicFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Platform {

void PngFile::Write(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& rgba) {
    // The buffer must hold exactly four bytes per pixel, so a 2 by 2 image needs 16. Widening to
    // size_t before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        throw std::runtime_error("cannot write " + file.string() + ": the image has no pixels");
    }
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
    if (png == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": out of memory");
    }
    const auto* begin = reinterpret_cast<const std::byte*>(png);
    std::vector<std::byte> bytes(begin, begin + length);
    // The encoder allocated this buffer, so it goes back through stb's own macro; `bytes` already
    // holds a copy.
    STBIW_FREE(png);
    // A regular file (or none yet) is replaced whole; anything else (a device, a FIFO) is written in place,
    // never renamed over, and its write errors are errors.
    std::error_code ignored;
    // The error_code overload does not throw. A status that cannot be read counts as not existing
    // below, so such a path also goes to the atomic write, which then meets the real error.
    auto status = std::filesystem::status(file, ignored);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
        try {
            AtomicFile::Write(file, bytes);
        } catch (const std::system_error& error) {
            // Rethrown as a plain runtime error: the message stays, the error code is dropped.
            throw std::runtime_error(error.what());
        }
        return;
    }
    // There is no O_CREAT, since the target was just seen to exist. O_NOCTTY keeps a terminal
    // device from becoming the process's controlling terminal.
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A pipe or device may accept only part of the data, so the loop continues from `done`
        // until everything is out.
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // The error is saved before close, which may overwrite errno. A write of zero bytes
            // sets no errno and would loop forever, so it is reported as EIO.
            int error = written < 0 ? errno : EIO;
            ::close(fd);
            throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
        }
        done += size_t(written);
    }
    if (::close(fd) != 0) {
        throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
    }
}

std::vector<uint8_t> PngFile::Read(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used.
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
    }
    std::vector<uint8_t> pixels(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return pixels;
}

} // namespace Platform
