/*
 * Keeps textures by key, mostly the full path of their file, and holds one reference on each. A
 * lookup that misses loads the file at once, or hands it to the loader, whose results are turned
 * into textures one a frame on the scheduler. With separate alpha files switched on, loading a
 * picture also loads its alpha file and attaches it, and removing the picture by key or pointer
 * removes the alpha entry too. With the valve switched on, textures that nobody but the cache
 * holds are listed as unused, and tick frees the oldest while their size passes the limit.
 */
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

#include <new>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/base/timer.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/renderer/separate_alpha_name.h"
#include "engine/mirel2d/mirel/renderer/texture_load_job.h"
#include "engine/mirel2d/mirel/renderer/texture_loader.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace mirel2d {
namespace {

// The bytes of the texture's level 0 in its device format; 0 without a device texture.
uint64_t DeviceBytes(const Texture2D* texture) {
    // A null texture counts as format 0, so callers can pass an absent alpha texture without
    // testing it.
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

// What the valve counts: the recorded format's bits over the pixel size, in MiB.
float MegabytesOf(const Texture2D* texture) {
    // 8388608 is the number of bits in a MiB: 32 bits at 1024 x 1024 come to 33554432 bits, or 4
    // MiB.
    return static_cast<float>(texture->getBitsPerPixelForFormat()) * static_cast<float>(texture->getPixelsWide()) *
           static_cast<float>(texture->getPixelsHigh()) / 8388608.0f;
}

bool ValveOn() { return uiSwitches().lruCacheEnabled; }

bool SeparateAlphaOn() { return uiSwitches().loadSeparateAlphaFile; }

// An alpha file is optional: looking for one that is not there reports no missing file, which
// would otherwise come at every load of every picture without one.
class QuietSearch {
public:
    QuietSearch() : files(FileUtils::getInstance()), notify(files->isPopupNotify()) { files->setPopupNotify(false); }
    ~QuietSearch() { files->setPopupNotify(notify); }
    QuietSearch(const QuietSearch&) = delete;
    QuietSearch& operator=(const QuietSearch&) = delete;

private:
    FileUtils* files;
    bool notify;
};

}  // namespace

TextureCache::TextureCache(Scheduler* owner) : scheduler(owner) {
    if (scheduler != nullptr) {
        scheduler->retain();
    }
    scheduleValve();
}

TextureCache::~TextureCache() {
    logWithLevel(20, "deallocing TextureCache: %p", static_cast<void*>(this));
    if (scheduler != nullptr) {
        // The scheduled calls point at this cache, so they are withdrawn before the scheduler's
        // reference is given up.
        scheduler->unscheduleTarget(this);
        scheduler->release();
    }
    loader.reset();
    for (const auto& [key, texture] : textures) {
        unusedList.remove(texture->getTextureFileName());
        // A texture held elsewhere outlives the cache and must not keep it as observer.
        texture->setObserver(nullptr);
        texture->release();
    }
}

// The new scheduler is retained before the old one is released. The valve timer moves over, and so
// does the per-frame delivery if requests are still under way; otherwise their results would never
// be collected.
void TextureCache::setScheduler(Scheduler* value) {
    if (value == scheduler) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (scheduler != nullptr) {
        scheduler->unscheduleTarget(this);
        scheduler->release();
    }
    scheduler = value;
    scheduleValve();
    if (asyncRefCount > 0) {
        scheduleDelivery();
    }
}

void TextureCache::scheduleValve() {
    // The switch is read here when a scheduler is given, and again in tick, which does nothing
    // while it is off.
    if (ValveOn() && scheduler != nullptr) {
        scheduler->scheduleSelector(toScheduleSelector(&TextureCache::tick), this, 1.0f, false);
    }
}

void TextureCache::scheduleDelivery() {
    if (scheduler != nullptr) {
        scheduler->schedulePerFrame([this](float) { deliverLoadedImage(); }, this, 0, false);
    }
}

// Takes over the caller's creation reference. The file name has to be set before registering,
// since the valve lists textures by that name and skips those without one. The caller must have
// checked that the key is free: emplace does not replace an entry.
void TextureCache::insert(const std::string& key, Texture2D* texture) {
    texture->setTextureFileName(key);
    registerWithValve(texture);
    textures.emplace(key, texture);
}

// Gives up the cache's reference to a texture whose entry is already out of the map. Unregistering
// comes first because the release may destroy the texture.
void TextureCache::drop(Texture2D* texture) {
    unregisterFromValve(texture);
    texture->release();
}

// The returned pointer is borrowed from the cache, so a caller that keeps it must retain it. Null
// means that the path did not resolve or, on an immediate load, that the file did not load.
Texture2D* TextureCache::addImage(const std::string& path, bool loadFullChain) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (SeparateAlphaOn()) {
        return addImageWithAlphaFile(path, fullPath);
    }
    if (Texture2D* cached = getTextureForAbsolutePathKey(fullPath)) {
        return cached;
    }
    auto* image = new (std::nothrow) Image();
    auto* texture = new (std::nothrow) Texture2D();
    if (image == nullptr || texture == nullptr) {
        logWithLevel(0, "mirel2d: Couldn't create texture for file:%s in TextureCache", path.c_str());
        if (image != nullptr) {
            image->release();
        }
        if (texture != nullptr) {
            texture->release();
        }
        return nullptr;
    }
    // The cache holds the creation reference; the job holds its own.
    texture->setTextureFileName(fullPath);
    textures.emplace(fullPath, texture);
    auto job = std::make_shared<TextureLoadJob>(fullPath, image, texture, loadFullChain);
    image->release();
    hal::Renderer* device = hal::getRenderer();
    // With a size on record the texture gets its dimensions at once and is returned before the job
    // has run, so layout can go on while the picture loads. Without a record or a device the job
    // runs here, before the return.
    if (const AsyncImageSizes::Record* size = findAsyncImageData(fullPath); size != nullptr && device != nullptr) {
        texture->initWithDummyData(size->width, size->height);
        device->runAsyncJob(job);
        return texture;
    }
    job->execute();
    job->finish();
    if (!job->succeeded()) {
        // An empty texture is no texture: nothing stays cached for a file that does not decode.
        logWithLevel(0, "mirel2d: Couldn't create texture for file:%s in TextureCache", path.c_str());
        textures.erase(fullPath);
        texture->release();
        return nullptr;
    }
    return texture;
}

// Both textures get entries of their own. The alpha is looked up even when the main texture was
// cached, so one cached without its alpha gets it on a later call. A missing alpha leaves the main
// texture as it is and is no failure.
Texture2D* TextureCache::addImageWithAlphaFile(const std::string& path, const std::string& fullPath) {
    Texture2D* texture = getTextureForAbsolutePathKey(fullPath);
    if (texture == nullptr) {
        auto* image = new (std::nothrow) Image();
        if (image == nullptr || !image->initWithImageFileThreadSafe(fullPath, false)) {
            if (image != nullptr) {
                image->release();
            }
            return nullptr;
        }
        texture = new (std::nothrow) Texture2D();
        if (texture == nullptr || !texture->initWithImage(image, Texture2D::getDefaultAlphaPixelFormat())) {
            logWithLevel(0, "mirel2d: Couldn't create texture for file:%s in TextureCache", path.c_str());
            if (texture != nullptr) {
                texture->release();
            }
            image->release();
            return nullptr;
        }
        image->release();
        insert(fullPath, texture);
    }
    if (const std::string alphaName = separateAlphaNameOf(path); !alphaName.empty()) {
        const QuietSearch quiet;
        if (Texture2D* alpha = addImage(alphaName, false)) {
            texture->setSeparateAlphaTexture(alpha);
        }
    }
    return texture;
}

// The key is used as given, without resolving it to a path. If it is already taken, the cached
// texture is returned and the image is ignored.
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
    insert(key, texture);
    // This extra reference, dropped later by the autorelease pool, keeps the texture from counting
    // as unused before the caller can retain it.
    texture->retain();
    texture->autorelease();
    return texture;
}

// The callback may run before this returns: with the texture if it is cached, with null if the
// file is not found. Otherwise it runs from deliverLoadedImage in a later frame.
void TextureCache::addImageAsync(const std::string& path, const Callback& callback) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (Texture2D* cached = getTextureForAbsolutePathKey(fullPath)) {
        if (callback) {
            callback(cached);
        }
        return;
    }
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        if (callback) {
            callback(nullptr);
        }
        return;
    }
    if (loader == nullptr) {
        loader = std::make_unique<TextureLoader>();
    }
    // Delivery runs while requests are outstanding: the first one starts it, and
    // deliverLoadedImage stops it when the count is back at 0.
    if (asyncRefCount == 0) {
        scheduleDelivery();
    }
    ++asyncRefCount;
    Callback onLoaded = callback;
    const std::string alphaName = SeparateAlphaOn() ? separateAlphaNameOf(path) : std::string();
    if (!alphaName.empty()) {
        const std::string alphaPath = [&] {
            const QuietSearch quiet;
            return files->fullPathForFilename(alphaName);
        }();
        if (!alphaPath.empty()) {
            // Both files arrive (or fail) before the user hears of the main one.
            auto arrived = std::make_shared<int>(0);
            onLoaded = [this, arrived, fullPath, alphaPath, callback](Texture2D*) {
                if (++*arrived < 2) {
                    return;
                }
                Texture2D* main = getTextureForAbsolutePathKey(fullPath);
                Texture2D* alpha = getTextureForAbsolutePathKey(alphaPath);
                if (main != nullptr && alpha != nullptr) {
                    main->setSeparateAlphaTexture(alpha);
                }
                if (callback) {
                    callback(main);
                }
            };
            // This nested request raises asyncRefCount itself if it has to load, so a picture with
            // an uncached alpha file counts as 2.
            addImageAsync(alphaName, onLoaded);
        }
    }
    auto request = std::make_unique<TextureLoader::Request>();
    request->fullPath = fullPath;
    request->callback = std::move(onLoaded);
    loader->request(std::move(request));
}

// Handles at most one result a call, which spreads the cost of creating textures over frames.
void TextureCache::deliverLoadedImage() {
    TextureLoader::Result result;
    if (loader == nullptr || !loader->takeResult(&result)) {
        return;
    }
    const std::string& fullPath = result.request->fullPath;
    Texture2D* texture = nullptr;
    if (result.image != nullptr) {
        // The same file may have been cached since the request was made, by addImage or by a
        // second request; that texture is then used and the decoded image dropped.
        texture = getTextureForAbsolutePathKey(fullPath);
        if (texture == nullptr) {
            texture = new (std::nothrow) Texture2D();
            if (texture != nullptr && texture->initWithImage(result.image, Texture2D::getDefaultAlphaPixelFormat())) {
                insert(fullPath, texture);
                texture->retain();
                texture->autorelease();
            } else if (texture != nullptr) {
                texture->release();
                texture = nullptr;
            }
        }
        result.image->release();
    } else {
        logWithLevel(0, "can not load %s", fullPath.c_str());
        // The decoding failed, but the path may still have a cached texture from another load, and
        // the callback gets that one rather than null.
        texture = getTextureForAbsolutePathKey(fullPath);
    }
    if (result.request->callback) {
        result.request->callback(texture);
    }
    // The count drops after the callback, so a callback that requests another file finds it above
    // 0. From 1 it goes to 2 and back to 1 here, and the delivery stays scheduled.
    if (--asyncRefCount == 0 && scheduler != nullptr) {
        scheduler->unschedulePerFrame(this);
    }
}

// A picture and its alpha are separate requests that share a callback, so both are unbound.
void TextureCache::unbindImageAsync(const std::string& path) {
    if (SeparateAlphaOn()) {
        if (const std::string alphaName = separateAlphaNameOf(path); !alphaName.empty()) {
            unbindImageAsync(alphaName);
        }
    }
    if (loader != nullptr) {
        loader->unbind(FileUtils::getInstance()->fullPathForFilename(path));
    }
}

void TextureCache::unbindAllImageAsync() {
    if (loader != nullptr) {
        loader->unbindAll();
    }
}

void TextureCache::waitForQuit() {
    if (loader != nullptr) {
        loader->quit();
    }
}

// A cached texture is filled again in place, so those who hold its pointer see the new picture
// without fetching it anew. One that is not cached is simply loaded.
bool TextureCache::reloadTexture(const std::string& fileName) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (fullPath.empty()) {
        return false;
    }
    Texture2D* texture = getTextureForAbsolutePathKey(fullPath);
    if (texture == nullptr) {
        return addImage(fullPath) != nullptr;
    }
    auto* image = new (std::nothrow) Image();
    if (image == nullptr) {
        return false;
    }
    const bool reloaded =
        image->initWithImageFile(fullPath) && texture->initWithImage(image, Texture2D::getDefaultAlphaPixelFormat());
    image->release();
    return reloaded;
}

// Tries the key as it stands first, which finds images added under a plain name, and resolves it
// as a file path after that.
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
    // Holds the key the entry was really stored under, copied because erasing destroys it; the
    // alpha name is built from it below. If nothing was found the caller's key is used, so an
    // alpha entry left alone is still removed.
    std::string removed = key;
    if (found != textures.end()) {
        removed = found->first;
        Texture2D* texture = found->second;
        textures.erase(found);
        drop(texture);
    }
    if (SeparateAlphaOn() && !removed.empty()) {
        if (const std::string alphaName = separateAlphaNameOf(removed); !alphaName.empty()) {
            removeTextureForKey(alphaName);
        }
    }
}

// The map is keyed by name, so finding a texture by pointer walks the entries. The walk ends at
// the first match, and it must, since erasing has invalidated the iterator.
void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    for (auto entry = textures.begin(); entry != textures.end(); ++entry) {
        if (entry->second != texture) {
            continue;
        }
        const std::string key = entry->first;
        textures.erase(entry);
        drop(texture);
        if (SeparateAlphaOn()) {
            if (const std::string alphaName = separateAlphaNameOf(key); !alphaName.empty()) {
                removeTextureForKey(alphaName);
            }
        }
        return;
    }
}

void TextureCache::removeUnusedTextures() {
    // A second pass frees the alpha textures whose last user the first pass freed.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto entry = textures.begin(); entry != textures.end();) {
            // A count of 1 is the cache's own reference.
            if (entry->second->getReferenceCount() != 1) {
                ++entry;
                continue;
            }
            logWithLevel(0, "mirel2d: TextureCache: removing unused texture: %s", entry->first.c_str());
            Texture2D* texture = entry->second;
            entry = textures.erase(entry);
            drop(texture);
        }
    }
}

// The entries are copied out and the map emptied first, so nothing that runs during a release can
// find a texture that is going away.
void TextureCache::removeAllTextures() {
    std::vector<Texture2D*> held;
    held.reserve(textures.size());
    for (const auto& entry : textures) {
        held.push_back(entry.second);
    }
    textures.clear();
    for (Texture2D* texture : held) {
        drop(texture);
    }
}

void TextureCache::addAsyncImageData(const std::string& path, uint16_t width, uint16_t height) {
    asyncImageData.add(path, width, height);
}

void TextureCache::setAsyncImageData(const std::string& bytes) { asyncImageData.assign(bytes.data(), bytes.size()); }

// A record makes addImage return a sized texture and leave the decoding to the device's job; null
// makes it load at once.
const AsyncImageSizes::Record* TextureCache::findAsyncImageData(const std::string& fullPath) const {
    return asyncImageData.find(fullPath);
}

void TextureCache::registerWithValve(Texture2D* texture) {
    if (!ValveOn() || texture->getTextureFileName().empty()) {
        return;
    }
    texture->setObserver(this);
    // unusedTextureMB must match the sum over unusedList, so here and in the methods below it
    // changes when put or remove reports a change. A repeated notice for a listed texture
    // therefore counts once.
    if (texture->getReferenceCount() == 1 && unusedList.put(texture->getTextureFileName())) {
        unusedTextureMB += MegabytesOf(texture);
    }
}

void TextureCache::unregisterFromValve(Texture2D* texture) {
    if (!ValveOn() || texture->getTextureFileName().empty()) {
        return;
    }
    texture->setObserver(nullptr);
    if (unusedList.remove(texture->getTextureFileName())) {
        unusedTextureMB -= MegabytesOf(texture);
    }
}

void TextureCache::onTextureUse(Texture2D* texture) {
    if (ValveOn() && !texture->getTextureFileName().empty() && unusedList.remove(texture->getTextureFileName())) {
        unusedTextureMB -= MegabytesOf(texture);
    }
}

// The texture keeps its entry in the map and can still be found; it merely becomes a candidate for
// tick.
void TextureCache::onTextureUnUse(Texture2D* texture) {
    if (ValveOn() && !texture->getTextureFileName().empty() && unusedList.put(texture->getTextureFileName())) {
        unusedTextureMB += MegabytesOf(texture);
    }
}

// With 70 MiB unused, a limit of 64 and textures of 4 MiB, the loop frees two, going to 66 and
// then 62. The oldest go first.
void TextureCache::tick(float /*dt*/) {
    if (!ValveOn()) {
        return;
    }
    while (unusedTextureMB > cachedFreeTextureMemValve) {
        const std::string name = unusedList.popOldest();
        // An empty name ends the loop even if the total still reads above the limit, as rounding
        // in the float sums could leave it.
        if (name.empty()) {
            break;
        }
        const auto found = textures.find(name);
        if (found == textures.end()) {
            continue;
        }
        Texture2D* texture = found->second;
        // The size is read while the texture still exists. popOldest has already taken the name
        // off the list, so the total is lowered here directly, and the observer is cleared so that
        // the release does not report back.
        unusedTextureMB -= MegabytesOf(texture);
        texture->setObserver(nullptr);
        textures.erase(found);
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
    // Both start from this cache's own figures and are passed to the merged frames' manager before
    // the summary line is written.
    uint32_t count = static_cast<uint32_t>(textures.size());
    uint64_t bytes = getTextureBytes();
    if (const MergedSpriteFrameMgr* merged = MergedSpriteFrameMgr::getInstance()) {
        merged->getCachedTextureInfo(info, count, bytes);
    }
    info += formatText("TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n", static_cast<long>(count),
                       static_cast<unsigned long>(bytes / 1024), static_cast<double>(bytes) / 1048576.0);
    return info;
}

// The visitor must not add or remove textures, since that would change the map under the loop.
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
