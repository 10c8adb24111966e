#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/attachment.h"

namespace spine {

struct AtlasPage {
    std::string name;
    // The picture's path: the atlas file's folder joined with the name.
    std::string path;
    int width = 0;
    int height = 0;
    // The texture the loader made for the page.
    std::unique_ptr<RendererObject> rendererObject;
};

// A named rectangle of a page in its pixels, top left first; a rotated region is stored turned a
// quarter clockwise, so it covers height x width pixels of the page.
struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool rotated = false;
    // Texture coordinates of the covered pixels, v down.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

// Makes the texture of each page as the atlas is read.
class AtlasTextureLoader {
public:
    virtual ~AtlasTextureLoader() = default;
    // Null when the picture cannot be had: the atlas then fails.
    virtual std::unique_ptr<RendererObject> load(const AtlasPage& page) = 0;
};

// Pages of pictures and the regions cut from them, read from an atlas file (docs/skeleton-files.md).
class Atlas {
public:
    // Null, with a log line, when the file cannot be read, does not parse, or a page has no texture.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path, AtlasTextureLoader& loader);
    // The same from the file's text; dir is the folder page names are relative to.
    static std::unique_ptr<Atlas> create(const std::string& text, const std::string& dir, AtlasTextureLoader& loader);

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages; }
    const std::vector<AtlasRegion>& getRegions() const { return regions; }

private:
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<AtlasRegion> regions;
};

}  // namespace spine
