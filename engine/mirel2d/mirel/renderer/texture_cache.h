#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Image;
class Texture2D;

// The director's table of UI textures by full path; it holds one reference of each. Textures
// are decoded on the calling thread.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // The texture cached for the path's full path, else one loaded from the file and cached; null,
    // with a log line, when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // The texture cached under the key, else one made from the image and cached under the key.
    Texture2D* addImage(Image* image, const std::string& key);
    // Under the key, else under its full path; null when neither is cached.
    Texture2D* getTextureForKey(const std::string& key);
    Texture2D* getTextureForAbsolutePathKey(const std::string& fullPath) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // The textures only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // One line per texture (name, references, size, memory) and a total.
    std::string getCachedTextureInfo() const;
    std::string getDescription() const;
    size_t getTextureCount() const { return textures.size(); }
    // Each cached texture with its key, in no set order.
    void forEachTexture(const std::function<void(const std::string& key, Texture2D* texture)>& visit) const;
    // The bytes of the cached textures' level 0 and their separate alpha textures' in their
    // device formats.
    uint64_t getTextureBytes() const;

private:
    std::unordered_map<std::string, Texture2D*> textures;
};

}  // namespace mirel2d
