/*
 * Keeps one process-wide array of font paths, indexed by a face's number, which is built on first
 * use and then read or overwritten in place through the same reference.
 */
#include "platform/render/text/FontFaces.h"

#include <cstdlib>

namespace Platform {

std::array<std::string, FontFaceCount>& FontFaces::Table() {
    static std::array<std::string, FontFaceCount> table = [] {
        // Filled in the order of the enum's values: Body is 0, Display is 1.
        std::array<std::string, FontFaceCount> files{DefaultBody, DefaultDisplay};
        // A tester's font for everything (for instance, to check a language's characters).
        if (const char* custom = std::getenv("TOLVANE_FONT"); custom != nullptr && *custom != 0) {
            files.fill(custom);
        }
        return files;
    }();
    return table;
}

const std::string& FontFaces::File(FontFace face) {
    return Table()[size_t(face)];
}

void FontFaces::SetFile(FontFace face, std::string file) {
    // An empty path leaves the face's present file in place.
    if (!file.empty()) {
        Table()[size_t(face)] = std::move(file);
    }
}

std::vector<std::string> FontFaces::Files() {
    return {Table().begin(), Table().end()};
}

} // namespace Platform
