#pragma once

#include "platform/render/text/SdfFont.h"

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Gles {

// The distance-field font (every interface face in one atlas) as a texture. The fields are made once
// per process for a set of files and shared by every atlas made from them. Its texture's solid block
// draws untextured quads. Needs a current context.
class FontAtlas {
public:
    // Throws a runtime error when a font file cannot be read or parsed.
    explicit FontAtlas(const std::vector<std::string>& faceFiles);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The interface's faces (FontFaces), by face number.
    static std::vector<std::string> DefaultFaces();
    // Where atlases made from now on are cached between runs (SdfFont's `atlasCache`, and the one made
    // at build time, `shippedAtlas`); empty, the
    // default: nowhere, each process makes its own. The game points it into its data folder.
    static void SetCacheFile(std::filesystem::path file, std::filesystem::path shipped = {});

    const SdfFont& font() const { return *_font; }
    GLuint texture() const { return _texture; }
    float solidU() const { return _font->solidU(); }
    float solidV() const { return _font->solidV(); }
    // How often the texture's pixels were (re)made: new glyphs change the picture without changing a
    // vertex, so this goes into the frame's signature (as SpriteBaker::bakes() does).
    unsigned uploads() const { return _uploads; }

private:
    std::shared_ptr<const SdfFont> _font;
    GLuint _texture = 0;
    unsigned _uploads = 0;
};

} // namespace Platform::Gles
