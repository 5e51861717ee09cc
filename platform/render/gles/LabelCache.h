#pragma once

#include "platform/render/gles/GlObjects.h"
#include "platform/ui/Rect.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform::Gles {

// Whole labels kept as pictures: a label that looks the same (text, face, size, colours, outline, shadow,
// box) frame after frame is drawn once, every pass of it, into a page of this cache (premultiplied
// alpha, in screen pixels), and then drawn as one textured quad instead of a quad per glyph and pass.
// The cache only keeps the books and the pages; the interface renderer draws into them. Pages are made
// as needed, up to MaxPages; when every page is full, the page used longest ago (none used this frame)
// is emptied for the new label. The pages go with the cache. Needs a current context.
class LabelCache {
public:
    // Texels of a page; like a sprite page, it begins with a block of opaque white (for plain quads
    // joining a batch of its labels).
    static constexpr int PageSize = 1024;
    static constexpr size_t MaxPages = 3;
    // A label is drawn into the cache once it looked the same for this many frames in a row: until then
    // (a number counting up) it is drawn glyph by glyph.
    static constexpr int SettleFrames = 2;
    // A label drawn from the picture of its look made elsewhere (a few pixels off, moved by whole pixels)
    // gets one made where it is once it stayed there this many frames.
    static constexpr int RestFrames = 30;
    // A page none of whose labels was drawn for this many frames is emptied before a new page is made.
    static constexpr uint64_t StaleFrames = 120;

    struct Entry {
        size_t page = 0;
        int x = 0, y = 0;          // the label's texels in its page (its transparent margin around them)
        int width = 0, height = 0; // in texels, the screen pixels it covers
        Rect ink;                  // where it was drawn on the screen (whole pixels)
        Vector2 origin{0, 0};      // the corner of the box it was laid out in then
        uint64_t used = 0;         // the frame it was last drawn in
        uint64_t look = 0;
    };

    LabelCache() = default;
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    // A new frame: labels not seen in the last one start settling afresh.
    void BeginFrame();
    // The label of `key` when it is drawn in the cache (it counts as drawn this frame); null otherwise.
    const Entry* Find(uint64_t key);
    // The latest picture of a look (`look` as given to Add) wherever it was drawn; null when none.
    const Entry* FindLook(uint64_t look);
    // Notes that the label of `key` is drawn this frame; whether it has now been drawn in `frames` frames
    // in a row (long enough to be worth drawing into the cache).
    bool Settled(uint64_t key, int frames);
    // Room for the label of `key` (a picture of `look`) covering `ink` (whole screen pixels), laid out in a
    // box whose corner is `origin`; null when it does not fit (too large, or every page used this frame). Its
    // texels are the caller's to fill, this frame.
    const Entry* Add(uint64_t key, uint64_t look, const Rect& ink, Vector2 origin);

    GLuint texture(size_t page) const { return _pages[page].texture; }
    GLuint framebuffer(size_t page) const { return _pages[page].framebuffer; }
    size_t pageCount() const { return _pages.size(); }
    size_t size() const { return _entries.size(); }
    // Counts the labels drawn into pages so far: a change means texels changed under old vertices.
    unsigned adds() const { return _adds; }
    uint64_t frame() const { return _frame; }
    // The transparent texels kept around each label, so that no neighbour bleeds into its edge.
    static constexpr int Margin = 1;

private:
    struct Shelf {
        int y = 0, height = 0, penX = 0;
    };
    struct Page {
        GlTexture texture;
        GlFramebuffer framebuffer;
        std::vector<Shelf> shelves;
        int top = 0; // the first row no shelf holds
        uint64_t used = 0;
        std::vector<uint64_t> keys; // the labels it holds
    };
    struct Sighting {
        uint64_t first = 0, last = 0;
    };

    Page MakePage();
    void Empty(size_t page);
    // A slot of `width` x `height` texels in `page`; false when it is full.
    bool Place(size_t page, int width, int height, int& x, int& y);

    std::vector<Page> _pages;
    std::unordered_map<uint64_t, Entry> _entries;
    std::unordered_map<uint64_t, Sighting> _sightings;
    std::unordered_map<uint64_t, uint64_t> _looks; // a look's latest picture (its key)
    uint64_t _frame = 1;
    unsigned _adds = 0;
};

} // namespace Platform::Gles
