/*
 * Makes one distance-field font from a list of face files and uploads its atlas as a one-channel
 * texture. Fonts go through a cache shared by the process, so a second atlas of the same files
 * reuses the pixels but still gets a texture of its own. The cache paths count only for fonts made
 * after they are set.
 */
#include "platform/render/gles/FontAtlas.h"

#include "platform/render/text/FontFaces.h"

#include <map>
#include <mutex>

namespace Platform::Gles {
namespace {

std::mutex mutex;
std::filesystem::path cacheFile, shippedFile; // guarded by `mutex`

// Making the fields takes a while; renderers made one after another (tests, a window remade) share
// them.
std::shared_ptr<const SdfFont> Shared(const std::vector<std::string>& files) {
    static std::map<std::vector<std::string>, std::weak_ptr<const SdfFont>> cache;
    static std::shared_ptr<const SdfFont> last; // keeps the latest alive between renderers
    std::lock_guard lock(mutex);
    // An unknown or expired entry locks to null and is made below, still under the mutex, so two
    // threads never make the same font twice.
    if (auto found = cache[files].lock()) {
        return found;
    }
    auto font = std::make_shared<const SdfFont>(files, true, cacheFile, shippedFile);
    cache[files] = font;
    last = font;
    return font;
}

} // namespace

void FontAtlas::SetCacheFile(std::filesystem::path file, std::filesystem::path shipped) {
    std::lock_guard lock(mutex);
    cacheFile = std::move(file);
    shippedFile = std::move(shipped);
}

std::vector<std::string> FontAtlas::DefaultFaces() {
    return FontFaces::Files();
}

FontAtlas::FontAtlas(const std::vector<std::string>& faceFiles) : _font(Shared(faceFiles)) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are one byte a texel without padding; at the usual alignment of 4, a 10-texel row would
    // be read as 12 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font->atlasWidth(), _font->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, _font->pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++_uploads;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &_texture);
}

} // namespace Platform::Gles
