#include "engine/mirel2d/mirel/renderer/texture_cache.h"

#include <new>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace mirel2d {
namespace {

// The bytes of the texture's level 0 in its device format; 0 without a device texture.
uint64_t DeviceBytes(const Texture2D* texture) {
    const uint64_t format = texture != nullptr ? texture->getPixelFormatDescriptor() : 0;
    if (format == 0) {
        return 0;
    }
    return zubo::image::GetImageDataSize(zubo::image::PixelFormat(format),
                                         static_cast<unsigned>(texture->getPixelsWide()),
                                         static_cast<unsigned>(texture->getPixelsHigh()), 0);
}

std::string FormatName(uint64_t format, const char* none) {
    return format != 0 ? zubo::image::GetPixelFormatName(zubo::image::PixelFormat(format)) : none;
}

}  // namespace

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    logWithLevel(20, "deallocing TextureCache: %p", static_cast<void*>(this));
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (Texture2D* cached = getTextureForAbsolutePathKey(fullPath)) {
        return cached;
    }
    auto* image = new (std::nothrow) Image();
    auto* texture = new (std::nothrow) Texture2D();
    const bool made = image != nullptr && texture != nullptr && image->initWithImageFileThreadSafe(fullPath, false) &&
                      texture->initWithImage(image);
    if (image != nullptr) {
        image->release();
    }
    if (!made) {
        logWithLevel(0, "mirel2d: Couldn't create texture for file:%s in TextureCache", path.c_str());
        if (texture != nullptr) {
            texture->release();
        }
        return nullptr;
    }
    texture->setTextureFileName(fullPath);
    textures.emplace(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (auto cached = textures.find(key); cached != textures.end()) {
        return cached->second;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr || !texture->initWithImage(image)) {
        logWithLevel(0, "mirel2d: Couldn't add UIImage in TextureCache");
        if (texture != nullptr) {
            texture->release();
        }
        return nullptr;
    }
    texture->setTextureFileName(key);
    textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForAbsolutePathKey(key)) {
        return texture;
    }
    return getTextureForAbsolutePathKey(FileUtils::getInstance()->fullPathForFilename(key));
}

Texture2D* TextureCache::getTextureForAbsolutePathKey(const std::string& fullPath) const {
    const auto found = textures.find(fullPath);
    return found != textures.end() ? found->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures.find(key);
    if (found == textures.end()) {
        found = textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    }
    if (found != textures.end()) {
        Texture2D* texture = found->second;
        textures.erase(found);
        texture->release();
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto entry = textures.begin(); texture != nullptr && entry != textures.end(); ++entry) {
        if (entry->second == texture) {
            textures.erase(entry);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    // A second pass frees the alpha textures whose last user the first pass freed.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto entry = textures.begin(); entry != textures.end();) {
            if (entry->second->getReferenceCount() != 1) {
                ++entry;
                continue;
            }
            logWithLevel(0, "mirel2d: TextureCache: removing unused texture: %s", entry->first.c_str());
            Texture2D* texture = entry->second;
            entry = textures.erase(entry);
            texture->release();
        }
    }
}

void TextureCache::removeAllTextures() {
    std::vector<Texture2D*> held;
    held.reserve(textures.size());
    for (const auto& entry : textures) {
        held.push_back(entry.second);
    }
    textures.clear();
    for (Texture2D* texture : held) {
        texture->release();
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    for (const auto& [key, texture] : textures) {
        const Texture2D* alpha = texture->getSeparateAlphaTexture();
        const uint64_t bytes = DeviceBytes(texture) + DeviceBytes(alpha);
        info += formatText("\"%s\" rc=%lu %lu x %lu @ %s(sepAlpha: %s) => %lu KB\n", key.c_str(),
                           static_cast<unsigned long>(texture->getReferenceCount()),
                           static_cast<unsigned long>(texture->getPixelsWide()),
                           static_cast<unsigned long>(texture->getPixelsHigh()),
                           FormatName(texture->getPixelFormatDescriptor(), "Unknown").c_str(),
                           FormatName(texture->getSeparateAlphaPixelFormatDescriptor(), "None").c_str(),
                           static_cast<unsigned long>(bytes / 1024));
    }
    info += formatText("TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
                       static_cast<long>(textures.size()), static_cast<unsigned long>(getTextureBytes() / 1024),
                       static_cast<double>(getTextureBytes()) / 1048576.0);
    return info;
}

void TextureCache::forEachTexture(const std::function<void(const std::string&, Texture2D*)>& visit) const {
    for (const auto& [key, texture] : textures) {
        visit(key, texture);
    }
}

uint64_t TextureCache::getTextureBytes() const {
    uint64_t total = 0;
    for (const auto& [key, texture] : textures) {
        total += DeviceBytes(texture) + DeviceBytes(texture->getSeparateAlphaTexture());
    }
    return total;
}

std::string TextureCache::getDescription() const {
    return formatText("<TextureCache | Number of textures = %d>", static_cast<int>(textures.size()));
}

}  // namespace mirel2d
