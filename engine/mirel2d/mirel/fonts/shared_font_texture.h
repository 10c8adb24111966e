#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_span_allocator.h"

namespace mirel2d {

class ColdCache;
class Texture2D;

// The glyph pages every FreeType atlas of one pixel kind fills together: fixed-size pages packed in
// shelves (rows of one height, keyed by that height rounded up to 4) with padded span allocators,
// their space given back when a letter is evicted. With hot frames above 0 a page keeps a CPU copy
// (a ColdCache) that gathers the frame's writes for one upload per dirty page; without, every write
// goes to the texture at once. One object per (twoChannel, antialias) key, made on first request
// and kept to the end of the process. Main thread only.
class SharedFontTexture {
public:
    // Where a letter went, in the page's pixels.
    struct Placement {
        int32_t page = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct Page {
        Texture2D* texture = nullptr;
        ColdCache* buffer = nullptr;
        bool dirty = false;
        int32_t dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    };
    struct PageStats {
        int32_t index = 0;
        BinPackSpanAllocator vertical;
        int32_t glyphCount = 0;
        int32_t usedArea = 0;
    };
    struct Shelf {
        int32_t page = 0;
        int32_t y = 0;
        BinPackSpanAllocator horizontal;
    };
    static constexpr int32_t kPadding = 6;

    // The object of the key, made with its first page on first use.
    static SharedFontTexture* get(bool twoChannel, bool antialias);
    static bool exists(bool twoChannel, bool antialias);
    // 0 for a key that has no object.
    static int32_t pageCount(bool twoChannel, bool antialias);
    // The four keys' page counts, each counted while its object exists.
    static int32_t allPageCount();
    // Uploads dirty pages and ages their copies, once a drawn frame; nothing while hot frames are 0.
    static void flush();
    static size_t memory();
    // Drops every object with its pages, while the device layer they were made on still exists
    // (the director's end); a later request makes them again.
    static void destroyAll();
    // The object while it still exists: null once destroyAll dropped it, even when a later object
    // took its address.
    static SharedFontTexture* live(const SharedFontTexture* object, uint64_t serial);
    uint64_t getSerial() const { return serial; }

    ~SharedFontTexture();
    SharedFontTexture(const SharedFontTexture&) = delete;
    SharedFontTexture& operator=(const SharedFontTexture&) = delete;

    // False, with a line the first time, for a letter no page can hold (wider or taller than a page).
    bool placeGlyph(int32_t lineHeight, int32_t width, int32_t height, const unsigned char* bitmap, Placement* placed);
    // The letter's region given back and cleared, in pixels as it was placed.
    void freeRegion(int32_t lineHeight, int32_t page, int32_t x, int32_t y, int32_t width, int32_t height);
    Texture2D* getPageTexture(int32_t index) const;

    bool isTwoChannel() const { return twoChannel; }
    int32_t bytesPerPixel() const { return twoChannel ? 2 : 1; }
    int32_t getPageWidth() const { return pageWidth; }
    int32_t getPageHeight() const { return pageHeight; }
    const std::vector<Page>& getPages() const { return pages; }
    const std::vector<PageStats>& getPageStats() const { return pageStats; }
    const std::unordered_map<int32_t, std::vector<Shelf>>& getShelves() const { return shelves; }
    void flushPages();
    size_t memorySize() const;

private:
    SharedFontTexture(bool twoChannel, bool antialias);
    static int32_t shelfKey(int32_t height, int32_t lineHeight);
    void addPage();
    void dropLastPage();
    // Pixels (or zeros when null) into the page's copy, or straight to its texture without one.
    void writeRegion(int32_t page, int32_t x, int32_t y, int32_t width, int32_t height, const unsigned char* pixels);
    bool tryShelves(int32_t key, int32_t width, Placement* placed);
    bool tryNewShelf(int32_t key, int32_t width, Placement* placed);

    bool twoChannel;
    bool antialias;
    uint64_t serial;
    int32_t pageWidth;
    int32_t pageHeight;
    std::vector<Page> pages;
    std::unordered_map<int32_t, std::vector<Shelf>> shelves;
    std::vector<PageStats> pageStats;
    bool refusalLogged = false;
};

}  // namespace mirel2d
