#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/renderer/async_image_sizes.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/unused_texture_list.h"

namespace mirel2d {

class Image;
class Scheduler;
class TextureLoader;

// The director's table of UI textures by full path; it holds one reference of each. Files load on
// the calling thread, through a device job behind a placeholder of the size the scripts' table
// gives, or on the cache's loader thread. With the separate-alpha switch on, a texture takes the
// ".alpha" file beside it as its alpha texture; with the memory valve on, textures only the cache
// holds are freed, oldest first, once their memory passes the valve. Main thread only.
class TextureCache : public Ref, public TextureObserver {
public:
    using Callback = std::function<void(Texture2D*)>;

    // The scheduler (retained) runs the valve and the delivery of loaded images.
    explicit TextureCache(Scheduler* scheduler);
    ~TextureCache() override;
    // Moves the valve and a pending delivery to another scheduler.
    void setScheduler(Scheduler* value);

    // The texture cached for the path's full path, else one made from the file; null when the file
    // is missing or does not decode. A file of the size table loads through a device job and stands
    // in at its recorded size until then.
    Texture2D* addImage(const std::string& path, bool loadFullChain = false);
    // The texture cached under the key, else one made from the image and cached under the key.
    Texture2D* addImage(Image* image, const std::string& key);
    // The callback gets the texture once it is loaded (at once when it is cached) or null when the
    // file is missing or does not decode.
    virtual void addImageAsync(const std::string& path, const Callback& callback);
    // A loaded image waiting for delivery of the path (or every one) is cached without its callback.
    virtual void unbindImageAsync(const std::string& path);
    virtual void unbindAllImageAsync();
    // The cached texture made again from its file, or the file added; false when neither works.
    bool reloadTexture(const std::string& fileName);

    // Under the key, else under its full path; null when neither is cached.
    Texture2D* getTextureForKey(const std::string& key);
    Texture2D* getTextureForAbsolutePathKey(const std::string& fullPath) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // The textures only the cache holds, and then those whose last user that freed.
    void removeUnusedTextures();
    void removeAllTextures();

    // The size table: a record of the path as given; records from 8-byte little-endian (hash,
    // width, height) entries; the first record of a full path's hash, or null.
    void addAsyncImageData(const std::string& path, uint16_t width, uint16_t height);
    void setAsyncImageData(const std::string& bytes);
    const AsyncImageSizes::Record* findAsyncImageData(const std::string& fullPath) const;

    void onTextureUse(Texture2D* texture) override;
    void onTextureUnUse(Texture2D* texture) override;
    // The valve: frees the oldest textures only the cache holds while their memory passes it.
    void tick(float dt);
    float getCachedFreeTextureMemValve() const { return cachedFreeTextureMemValve; }
    void setCachedFreeTextureMemValve(float megabytes) { cachedFreeTextureMemValve = megabytes; }
    // MiB of the textures only the cache holds.
    float getUnusedTextureMB() const { return unusedTextureMB; }

    // Ends the loader thread; undelivered requests stay undelivered.
    void waitForQuit();

    // One line per texture (name, references, size, formats, memory) and a total.
    std::string getCachedTextureInfo() const;
    std::string getDescription() const;
    size_t getTextureCount() const { return textures.size(); }
    // Each cached texture with its key, in no set order.
    void forEachTexture(const std::function<void(const std::string& key, Texture2D* texture)>& visit) const;
    // The bytes of the cached textures' level 0 and their separate alpha textures' in their
    // device formats.
    uint64_t getTextureBytes() const;

private:
    Texture2D* addImageWithAlphaFile(const std::string& path, const std::string& fullPath);
    // Inserted under the name, told to the valve.
    void insert(const std::string& key, Texture2D* texture);
    // The entry's valve bookkeeping undone and its reference released.
    void drop(Texture2D* texture);
    void registerWithValve(Texture2D* texture);
    void unregisterFromValve(Texture2D* texture);
    // One loaded image a frame goes to its request's callback.
    void deliverLoadedImage();
    void scheduleValve();
    void scheduleDelivery();

    Scheduler* scheduler;
    std::unique_ptr<TextureLoader> loader;
    int32_t asyncRefCount = 0;
    std::unordered_map<std::string, Texture2D*> textures;
    AsyncImageSizes asyncImageData;
    UnusedTextureList unusedList;
    float unusedTextureMB = 0.0f;
    float cachedFreeTextureMemValve = 16.0f;
};

}  // namespace mirel2d
