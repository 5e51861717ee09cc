#include "platform/render/gles/LabelCache.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gles {
namespace {

// The page's white block (as a sprite page's, see SpriteBaker::WhiteUv) and the rows kept for it.
constexpr int LabelWhiteBlock = 4;
constexpr int LabelFirstRow = 8;
// Shelves are made in steps of this many rows, so that labels of about one height share one.
constexpr int ShelfStep = 8;

} // namespace

LabelCache::Page LabelCache::MakePage() {
    Page page;
    // A label's picture is always laid on one texel to one pixel, on whole pixels: the nearest texel is
    // the one a filtered read would give, for a quarter of the reads on the software renderer.
    StoreRgbaTexture(page.texture, PageSize, PageSize, GL_NEAREST);
    StoreWhiteBlock(LabelWhiteBlock);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    page.top = LabelFirstRow;
    return page;
}

void LabelCache::BeginFrame() {
    ++_frame;
    for (auto it = _sightings.begin(); it != _sightings.end();) {
        it = it->second.last + 1 < _frame ? _sightings.erase(it) : std::next(it);
    }
}

const LabelCache::Entry* LabelCache::Find(uint64_t key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return nullptr;
    }
    it->second.used = _frame;
    _pages[it->second.page].used = _frame;
    return &it->second;
}

const LabelCache::Entry* LabelCache::FindLook(uint64_t look) {
    auto it = _looks.find(look);
    if (it == _looks.end()) {
        return nullptr;
    }
    const Entry* entry = Find(it->second);
    if (entry == nullptr) {
        _looks.erase(it); // its page was emptied
    }
    return entry;
}

bool LabelCache::Settled(uint64_t key, int frames) {
    auto [it, added] = _sightings.try_emplace(key, Sighting{_frame, _frame});
    Sighting& seen = it->second;
    if (!added && seen.last + 1 < _frame) {
        seen.first = _frame; // not drawn in between: it settles afresh
    }
    seen.last = _frame;
    return _frame - seen.first + 1 >= uint64_t(frames);
}

bool LabelCache::Place(size_t index, int width, int height, int& x, int& y) {
    Page& page = _pages[index];
    const int rows = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
    for (Shelf& shelf : page.shelves) {
        // A shelf fits a label of its height, or a little lower (not half as high: rows would go unused).
        if (shelf.height >= rows && shelf.height <= rows * 2 && shelf.penX + width <= PageSize) {
            x = shelf.penX;
            y = shelf.y;
            shelf.penX += width;
            return true;
        }
    }
    if (page.top + rows > PageSize) {
        return false;
    }
    page.shelves.push_back({page.top, rows, width});
    x = 0;
    y = page.top;
    page.top += rows;
    return true;
}

void LabelCache::Empty(size_t index) {
    Page& page = _pages[index];
    for (uint64_t key : page.keys) {
        auto it = _entries.find(key);
        if (auto look = _looks.find(it->second.look); look != _looks.end() && look->second == key) {
            _looks.erase(look);
        }
        _entries.erase(it);
    }
    page.keys.clear();
    page.shelves.clear();
    page.top = LabelFirstRow;
}

const LabelCache::Entry* LabelCache::Add(uint64_t key, uint64_t look, const Rect& ink, Vector2 origin) {
    const int width = int(ink.width) + 2 * Margin, height = int(ink.height) + 2 * Margin;
    if (width > PageSize || height > PageSize - LabelFirstRow || ink.width <= 0 || ink.height <= 0) {
        return nullptr;
    }
    if (auto it = _entries.find(key); it != _entries.end()) {
        return &it->second;
    }
    int x = 0, y = 0;
    size_t page = _pages.size();
    for (size_t p = 0; p < _pages.size() && page == _pages.size(); ++p) {
        if (Place(p, width, height, x, y)) {
            page = p;
        }
    }
    if (page == _pages.size()) {
        // No room: a page unused for a while is emptied first, then a new one is made, then the page
        // used longest ago gives way, as long as none of its labels is drawn this frame.
        size_t oldest = _pages.size();
        for (size_t p = 0; p < _pages.size(); ++p) {
            if (_pages[p].used < _frame &&
                (oldest == _pages.size() || _pages[p].used < _pages[oldest].used)) {
                oldest = p;
            }
        }
        const bool stale = oldest < _pages.size() && _pages[oldest].used + StaleFrames < _frame;
        if (!stale && _pages.size() < MaxPages) {
            _pages.push_back(MakePage());
            page = _pages.size() - 1;
        } else if (oldest < _pages.size()) {
            Empty(oldest);
            page = oldest;
        } else {
            return nullptr;
        }
        if (!Place(page, width, height, x, y)) {
            return nullptr;
        }
    }
    Page& target = _pages[page];
    target.used = _frame;
    target.keys.push_back(key);
    Entry& entry = _entries[key];
    entry.page = page;
    entry.x = x + Margin;
    entry.y = y + Margin;
    entry.width = int(ink.width);
    entry.height = int(ink.height);
    entry.ink = ink;
    entry.origin = origin;
    entry.used = _frame;
    entry.look = look;
    _sightings.erase(key);
    _looks[look] = key;
    ++_adds;
    return &entry;
}

} // namespace Platform::Gles
