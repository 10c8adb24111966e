/*
 * Reads a line-based atlas text into pages and the regions cut from them. Each page line loads its
 * texture on the spot, and each region line belongs to the page line last read, so the order of
 * lines matters. A region is checked against its page before its texture coordinates are worked
 * out. The first bad line ends the read, and the pages loaded so far are released with the
 * unfinished atlas.
 */
#include "engine/mirel2d/spine/atlas.h"

#include <sstream>

#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/spine/kit_log.h"

namespace spine {

namespace {

// Pages larger than this are refused: their sizes divide every texture coordinate.
constexpr int kMaxPageSide = 1 << 16;

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    // The slash is kept so that a page name can be appended directly: "ui/hero.atlas" gives "ui/",
    // and a bare file name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool fitsPage(const AtlasRegion& region) {
    const int across = region.rotated ? region.height : region.width;
    const int down = region.rotated ? region.width : region.height;
    // The sign checks come first, and the position is subtracted from the page size instead of
    // added to the region size, so huge numbers from the file cannot overflow an int.
    return region.x >= 0 && region.y >= 0 && region.width >= 0 && region.height >= 0 &&
           across <= region.page->width - region.x && down <= region.page->height - region.y;
}

void setCoordinates(AtlasRegion& region) {
    const float width = static_cast<float>(region.page->width);
    const float height = static_cast<float>(region.page->height);
    // A rotated region of 30 x 10 takes 10 pixels across and 30 down on the page.
    const int across = region.rotated ? region.height : region.width;
    const int down = region.rotated ? region.width : region.height;
    region.u = static_cast<float>(region.x) / width;
    region.v = static_cast<float>(region.y) / height;
    // On a page 100 wide, a region at x 20 covering 10 across runs from 0.2 to 0.3. The division
    // relies on create having refused pages without a positive size.
    region.u2 = static_cast<float>(region.x + across) / width;
    region.v2 = static_cast<float>(region.y + down) / height;
}

}  // namespace

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, AtlasTextureLoader& loader) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        SPINE_FAIL(nullptr, "cannot read the atlas %s", path.c_str());
    }
    // The folder comes from the path as given, not from the resolved one, so page paths keep the
    // caller's form.
    return create(files->getStringFromFile(fullPath), folderOf(path), loader);
}

std::unique_ptr<Atlas> Atlas::create(const std::string& text, const std::string& dir, AtlasTextureLoader& loader) {
    auto atlas = std::make_unique<Atlas>();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        // Blank lines and comments are skipped after being counted, so the numbers in the log
        // match the text.
        if (!(words >> kind) || kind[0] == '#') {
            continue;
        }
        if (kind == "page") {
            auto page = std::make_unique<AtlasPage>();
            if (!(words >> page->name >> page->width >> page->height) || page->width <= 0 || page->height <= 0 ||
                page->width > kMaxPageSide || page->height > kMaxPageSide) {
                SPINE_FAIL(nullptr, "atlas line %d is not a page", number);
            }
            // The path is set before the load, because the loader is handed this page.
            page->path = dir + page->name;
            page->rendererObject = loader.load(*page);
            if (page->rendererObject == nullptr) {
                SPINE_FAIL(nullptr, "no texture for the atlas page %s", page->path.c_str());
            }
            atlas->pages.push_back(std::move(page));
        } else if (kind == "region") {
            AtlasRegion region;
            std::string turn;
            if (atlas->pages.empty() ||
                !(words >> region.name >> region.x >> region.y >> region.width >> region.height)) {
                SPINE_FAIL(nullptr, "atlas line %d is not a region of a page", number);
            }
            // The last word is optional; when it is missing or differs from "rotated", the region
            // is upright.
            region.rotated = static_cast<bool>(words >> turn) && turn == "rotated";
            // Regions keep a plain pointer to their page. It stays good as more pages are added,
            // since the vector holds owning pointers and the pages themselves do not move.
            region.page = atlas->pages.back().get();
            if (!fitsPage(region)) {
                SPINE_FAIL(nullptr, "the atlas region %s leaves its page", region.name.c_str());
            }
            setCoordinates(region);
            atlas->regions.push_back(std::move(region));
        } else {
            SPINE_FAIL(nullptr, "atlas line %d is neither a page nor a region", number);
        }
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    // When names repeat, the first in file order wins. The result points into the atlas and must
    // not outlive it.
    for (const AtlasRegion& region : regions) {
        if (region.name == name) {
            return &region;
        }
    }
    return nullptr;
}

}  // namespace spine
