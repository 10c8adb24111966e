/*
 * Packs letters into fixed-size texture pages: a letter goes on a shelf of its height class, else
 * on a new shelf cut from a page's free rows, else on a new page. Its pixels go into the page's
 * CPU copy and wait there for flush, or straight into the texture when the page has no copy. The
 * objects live in one registry keyed by pixel kind, and a serial tells a living object from a
 * dropped one at the same address. pages and pageStats run in parallel by page number, so they
 * must grow and shrink together.
 */
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/cold_cache.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

// Flat per-entry amounts for the memory figures, an estimate of the maps' own cost.
constexpr size_t kRegistryEntry = 8;
constexpr size_t kShelfKeyEntry = 16;

std::unordered_map<int32_t, std::unique_ptr<SharedFontTexture>>& registry() {
    static std::unordered_map<int32_t, std::unique_ptr<SharedFontTexture>> objects;
    return objects;
}

// Counts from 1, so a serial of 0 matches no object.
uint64_t nextSerial() {
    static uint64_t last = 0;
    return ++last;
}

// Bit 0 is the channel kind and bit 1 the smoothing, which gives the keys 0 to 3.
int32_t keyOf(bool twoChannel, bool antialias) { return (twoChannel ? 1 : 0) | (antialias ? 2 : 0); }

}  // namespace

SharedFontTexture* SharedFontTexture::get(bool twoChannel, bool antialias) {
    std::unique_ptr<SharedFontTexture>& object = registry()[keyOf(twoChannel, antialias)];
    if (object == nullptr) {
        // The constructor is private, so std::make_unique could not call it.
        object.reset(new SharedFontTexture(twoChannel, antialias));
    }
    return object.get();
}

bool SharedFontTexture::exists(bool twoChannel, bool antialias) {
    auto found = registry().find(keyOf(twoChannel, antialias));
    return found != registry().end() && found->second != nullptr;
}

int32_t SharedFontTexture::pageCount(bool twoChannel, bool antialias) {
    // exists is asked first because get would make the object, with a full page, merely to count
    // it.
    return exists(twoChannel, antialias) ? static_cast<int32_t>(get(twoChannel, antialias)->pages.size()) : 0;
}

int32_t SharedFontTexture::allPageCount() {
    int32_t count = 0;
    for (const bool twoChannel : {false, true}) {
        for (const bool antialias : {false, true}) {
            count += pageCount(twoChannel, antialias);
        }
    }
    return count;
}

void SharedFontTexture::flush() {
    if (uiSwitches().ttfFontCacheHotFrames <= 0) {
        return;
    }
    for (const auto& [twoChannel, antialias] :
         std::array<std::pair<bool, bool>, 4>{{{false, false}, {false, true}, {true, false}, {true, true}}}) {
        if (exists(twoChannel, antialias)) {
            get(twoChannel, antialias)->flushPages();
        }
    }
}

size_t SharedFontTexture::memory() {
    size_t total = kRegistryEntry * registry().size();
    for (const auto& [key, object] : registry()) {
        if (object != nullptr) {
            total += object->memorySize();
        }
    }
    return total;
}

void SharedFontTexture::destroyAll() { registry().clear(); }

SharedFontTexture* SharedFontTexture::live(const SharedFontTexture* object, uint64_t serial) {
    for (const auto& [key, held] : registry()) {
        // The pointer passed in may dangle, so it is only compared. The serial is read from the
        // object the registry holds.
        if (held.get() == object && held != nullptr && held->serial == serial) {
            return held.get();
        }
    }
    return nullptr;
}

SharedFontTexture::SharedFontTexture(bool twoChannel, bool antialias)
    : twoChannel(twoChannel),
      antialias(antialias),
      serial(nextSerial()),
      pageWidth(uiSwitches().sharedTextureSize),
      pageHeight(uiSwitches().sharedTextureSize) {
    addPage();
}

SharedFontTexture::~SharedFontTexture() {
    while (!pages.empty()) {
        dropLastPage();
    }
}

size_t SharedFontTexture::memorySize() const {
    size_t total = sizeof(SharedFontTexture);
    for (const Page& page : pages) {
        total += sizeof(Page) + (page.texture != nullptr ? sizeof(Texture2D) : 0) +
                 (page.buffer != nullptr ? static_cast<size_t>(page.buffer->getSize()) : 0);
    }
    for (const auto& [key, list] : shelves) {
        total += kShelfKeyEntry + sizeof(Shelf) * list.size();
    }
    total += static_cast<size_t>(bytesPerPixel()) * pageWidth * pageHeight;
    return total + sizeof(PageStats) * pageStats.size();
}

int32_t SharedFontTexture::shelfKey(int32_t height, int32_t lineHeight) {
    // The line height is the lower bound, so the letters of one font mostly share a shelf class:
    // heights 12 and 21 at line height 30 both give (30 + 3) / 4 * 4 = 32.
    const int32_t tallest = std::max(height, lineHeight);
    return (tallest + 3) / 4 * 4;
}

void SharedFontTexture::addPage() {
    const size_t bytes = static_cast<size_t>(pageWidth) * pageHeight * bytesPerPixel();
    std::vector<unsigned char> zeros(bytes, 0);
    Page page;
    page.texture = new Texture2D();
    page.texture->initWithRawData(zeros.data(), zeros.size(),
                                  twoChannel ? TexturePixelFormat::AI88 : TexturePixelFormat::A8, pageWidth, pageHeight,
                                  Size(static_cast<float>(pageWidth), static_cast<float>(pageHeight)));
    if (antialias) {
        page.texture->setAntiAliasTexParameters();
    } else {
        page.texture->setAliasTexParameters();
    }
    if (uiSwitches().ttfFontCacheHotFrames >= 1) {
        // A copy without storage is given up at once, and the page then works as one that writes
        // straight to its texture.
        page.buffer = new ColdCache(static_cast<int32_t>(bytes));
        if (unsigned char* copy = page.buffer->getData()) {
            std::memset(copy, 0, bytes);
        } else {
            page.buffer->release();
            page.buffer = nullptr;
        }
    }
    pages.push_back(page);
    PageStats stats;
    // Taken before the push, so it equals the new page's position in pages.
    stats.index = static_cast<int32_t>(pageStats.size());
    stats.vertical.init(pageHeight, kPadding, 1);
    pageStats.push_back(std::move(stats));
}

// Only the last page can go: shelves and placements hold page numbers, which removing an earlier
// page would shift.
void SharedFontTexture::dropLastPage() {
    Page& page = pages.back();
    if (page.buffer != nullptr) {
        page.buffer->release();
    }
    if (page.texture != nullptr) {
        page.texture->release();
    }
    pages.pop_back();
    pageStats.pop_back();
}

bool SharedFontTexture::tryShelves(int32_t key, int32_t width, Placement* placed) {
    auto found = shelves.find(key);
    if (found == shelves.end()) {
        return false;
    }
    // First fit: the letter takes the first shelf of its class with enough free columns, on
    // whatever page that is.
    for (Shelf& shelf : found->second) {
        const int32_t x = shelf.horizontal.allocate(width);
        if (x >= 0) {
            *placed = Placement{shelf.page, x, shelf.y};
            return true;
        }
    }
    return false;
}

bool SharedFontTexture::tryNewShelf(int32_t key, int32_t width, Placement* placed) {
    for (PageStats& stats : pageStats) {
        const int32_t y = stats.vertical.allocate(key);
        if (y < 0) {
            continue;
        }
        Shelf shelf;
        shelf.page = stats.index;
        shelf.y = y;
        shelf.horizontal.init(pageWidth, kPadding, 1);
        const int32_t x = shelf.horizontal.allocate(width);
        if (x < 0) {
            // The rows go back when the letter finds no columns, so a failed try leaves the page
            // as it was.
            stats.vertical.free(y);
            continue;
        }
        shelves[key].push_back(std::move(shelf));
        *placed = Placement{stats.index, x, y};
        return true;
    }
    return false;
}

bool SharedFontTexture::placeGlyph(int32_t lineHeight, int32_t width, int32_t height, const unsigned char* bitmap,
                                   Placement* placed) {
    const int32_t key = shelfKey(height, lineHeight);
    // A fresh page holds one shelf of key rows and one span of width columns, each padded.
    if (width < 0 || width + kPadding > pageWidth || key + kPadding > pageHeight) {
        // Logged once per object, as the same letter may be asked for again and again.
        if (!refusalLogged) {
            logWithLevel(0, "SharedFontTexture: a letter of %d x %d (line height %d) is larger than a %d x %d page",
                         width, height, lineHeight, pageWidth, pageHeight);
            refusalLogged = true;
        }
        return false;
    }
    // Ends because the check above ensures that an empty page can take the letter. On a 512-pixel
    // page a width of 506 passes with its padding of 6 and 507 does not; a tallest value of 505
    // rounds up to 508 and is refused.
    while (!tryShelves(key, width, placed) && !tryNewShelf(key, width, placed)) {
        addPage();
    }
    writeRegion(placed->page, placed->x, placed->y, width, height, bitmap);
    PageStats& stats = pageStats[placed->page];
    ++stats.glyphCount;
    stats.usedArea += width * height;
    return true;
}

void SharedFontTexture::freeRegion(int32_t lineHeight, int32_t page, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
    // The shelf is found through the same rounding as in placeGlyph, so height and line height
    // must be those the letter was placed with. A region that matches no shelf is ignored.
    const int32_t key = shelfKey(height, lineHeight);
    auto list = shelves.find(key);
    if (list == shelves.end()) {
        return;
    }
    auto shelf = std::find_if(list->second.begin(), list->second.end(),
                              [&](const Shelf& candidate) { return candidate.page == page && candidate.y == y; });
    if (shelf == list->second.end()) {
        return;
    }
    shelf->horizontal.free(x);
    // Zeros are written so that a smaller letter placed here later has no remains of this one
    // around it.
    writeRegion(page, x, y, width, height, nullptr);
    PageStats& stats = pageStats[page];
    --stats.glyphCount;
    stats.usedArea -= width * height;
    if (!shelf->horizontal.isAllFree()) {
        return;
    }
    // An empty shelf returns its rows to the page, where a shelf of any other height class can use
    // them.
    stats.vertical.free(y);
    // Page 0 stays even when empty, and an empty page in the middle stays for reuse. stats refers
    // into pageStats and must not be used after the drop.
    if (stats.vertical.isAllFree() && page == static_cast<int32_t>(pages.size()) - 1 && page != 0) {
        dropLastPage();
    }
    list->second.erase(shelf);
    if (list->second.empty()) {
        shelves.erase(list);
    }
}

Texture2D* SharedFontTexture::getPageTexture(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(pages.size()) ? pages[index].texture : nullptr;
}

void SharedFontTexture::writeRegion(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                                    const unsigned char* pixels) {
    Page& page = pages[index];
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel();
    if (width <= 0 || height <= 0) {
        return;
    }
    if (page.buffer != nullptr) {
        unsigned char* copy = page.buffer->getData();
        if (copy == nullptr) {
            // A copy that cannot be restored is dropped: the texture holds what was flushed, and
            // writes go to it from now on.
            page.buffer->release();
            page.buffer = nullptr;
            page.dirty = false;
        } else {
            if (!page.dirty) {
                page.dirty = true;
                page.dirtyX0 = x, page.dirtyY0 = y, page.dirtyX1 = x + width, page.dirtyY1 = y + height;
            } else {
                page.dirtyX0 = std::min(page.dirtyX0, x), page.dirtyY0 = std::min(page.dirtyY0, y);
                page.dirtyX1 = std::max(page.dirtyX1, x + width), page.dirtyY1 = std::max(page.dirtyY1, y + height);
            }
            // Source rows are tight while target rows are a whole page apart: on a two-channel
            // page 512 wide the pitch is 1024, and a letter at x = 10, y = 3 starts at byte 3 *
            // 1024 + 20 = 3092.
            const size_t pitch = static_cast<size_t>(pageWidth) * bytesPerPixel();
            for (int32_t row = 0; row < height; ++row) {
                unsigned char* target =
                    copy + (static_cast<size_t>(y) + row) * pitch + static_cast<size_t>(x) * bytesPerPixel();
                if (pixels != nullptr) {
                    std::memcpy(target, pixels + row * rowBytes, rowBytes);
                } else {
                    std::memset(target, 0, rowBytes);
                }
            }
            // The texture is left alone here; flushPages brings it up to date.
            return;
        }
    }
    // Reached by a page that never had a copy and by one whose copy was dropped just above.
    if (pixels != nullptr) {
        page.texture->updateWithData(pixels, x, y, width, height);
    } else {
        const std::vector<unsigned char> zeros(rowBytes * height, 0);
        page.texture->updateWithData(zeros.data(), x, y, width, height);
    }
}

void SharedFontTexture::flushPages() {
    for (Page& page : pages) {
        if (page.dirty && page.buffer != nullptr) {
            if (unsigned char* copy = page.buffer->getData()) {
                // The whole page goes up in one call, however many letters the frame placed on it.
                page.texture->updateWithData(copy, 0, 0, pageWidth, pageHeight);
            } else {
                page.buffer->release();
                page.buffer = nullptr;
            }
        }
        page.dirty = false;
    }
    for (Page& page : pages) {
        if (page.buffer != nullptr) {
            page.buffer->update(uiSwitches().ttfFontCacheHotFrames);
        }
    }
}

}  // namespace mirel2d
