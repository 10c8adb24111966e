/*
 * Hands out reference-counted textures and keeps track of them until their last reference goes.
 * CreateTextureEx normalizes a path, searches the cache and otherwise loads a new texture, files
 * it and queues it; UpdateTextures later makes the device textures of queued entries whose image
 * has arrived. The cache holds no reference of its own: ReleaseTexture takes an entry out once its
 * count is below one, and ReleaseAll destroys what is left. One recursive lock covers the cache
 * and the sprite lists, while the pending list has a lock to itself.
 */
#include "engine/render/texture/texture_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/device/device_texture.h"
#include "engine/render/thread/render_command.h"
#include "engine/render/thread/render_command_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_res_file_system.h"
#include "engine/math3d/rect.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_kinds.h"
#include "engine/render/texture/texture_lut_layout.h"
#include "engine/render/texture/texture_image_file.h"
#include "engine/render/texture/texture_names.h"
#include "engine/render/texture/texture_sprite.h"
#include "engine/render/texture/texture_sprite_data.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/log_front.h"
#include "engine/zbdyntex/i_dynamic_texture.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// Alpha is in the high byte and blue in the low one, as in the A8R8G8B8 texels these are copied
// into.
constexpr uint32_t kCheckerGreen = 0xFF00FF00;
constexpr uint32_t kCheckerRed = 0xFFFF0000;

// Declared apart from its body to carry the format attribute, which lets the compiler check the
// arguments against the format string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    // vsnprintf cuts a longer text at 511 characters and still terminates it.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}

// Writes the texels, row after row, into a new A8R8G8B8 surface.
std::shared_ptr<image::Pyramid> BuiltInLevels(uint32_t width, uint32_t height,
                                              const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
    auto surface = std::make_shared<image::Surface>(width, height, image::PixelFormat::A8R8G8B8, 0);
    image::SurfaceData& data = *surface->GetData();
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t value = texel(x, y);
            // Rows lie a pitch apart, which may be more than width * 4 bytes, and memcpy asks for
            // no alignment of the target.
            std::memcpy(data.GetData() + static_cast<size_t>(y) * data.GetPitch() + x * 4, &value, 4);
        }
    }
    return image::Pyramid::Create(surface, 0, false);
}

// The engine's device, resource files and loader of the moment.
TextureServices EngineServices() {
    // The pointers are read at the moment of the call, so a service that starts later stays null
    // in this copy.
    return TextureServices{
        device::ZuboDevice::GetInstance(),
        GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem),
        GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader),
        false,
    };
}

void SetAttribute(utils::IXmlDoc& node, const char* name, const std::string& value) {
    node.SetAttrString(nullptr, name, value.c_str());
}

}  // namespace

// The inner static is the manager and the outer one a reference to it, so followsEngine is set
// once, before a caller can see the object. The language makes other threads wait while the first
// call runs.
TextureMgr& TextureMgr::Instance() {
    static TextureMgr& manager = []() -> TextureMgr& {
        static TextureMgr made(EngineServices());
        made.followsEngine = true;
        return made;
    }();
    return manager;
}

TextureMgr::TextureMgr(const TextureServices& given) : services(given) {
    suffix = ".dds";
    MakeStandIns();
}

// Runs from the constructor and again when InitBuiltInTexturesOnDevice picks up a new device.
// After ReleaseAll has destroyed nullTexture, the second run makes a fresh one.
void TextureMgr::MakeStandIns() {
    if (services.device != nullptr) {
        MakeBuiltInTextures();
    }
    // Made before any device, it already stands in and now takes the white texture.
    if (nullTexture == nullptr) {
        nullTexture = new TextureNull(*this);
        nullTexture->AddRef();
    }
    // Without a device white is still empty here; the later run repeats the call with a real
    // texture.
    nullTexture->SetupSubstitute(white.Get(), "");
}

// ReleaseAll empties the containers it walks, so an explicit call shortly before leaves this one
// nothing to free.
TextureMgr::~TextureMgr() { ReleaseAll(); }

// The manager is made when the render module starts, before the renderer creates the device: a texture filled then
// would stay empty, so its texels wait for the device.
void TextureMgr::MakeBuiltInTextures() {
    device::ZuboDevice& device = *services.device;
    const bool deviceCreated = device.IsInitialized();
    auto make = [&](uint32_t width, uint32_t height, const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
        std::shared_ptr<image::Pyramid> levels = BuiltInLevels(width, height, texel);
        // The level count has to be read here, before the levels are moved into Init or the
        // waiting list.
        RefPtr<device::DeviceTexture> made =
            device.CreateTexture(0, width, height, 1, levels->GetLevelCount() > 1, image::PixelFormat::A8R8G8B8, false);
        if (made != nullptr) {
            if (deviceCreated) {
                made->Init(std::move(levels));
            } else {
                // The texture object exists already and can be handed out; its texels wait here
                // until InitBuiltInTexturesOnDevice passes them to Init.
                builtInsAwaitingDevice.push_back({made, std::move(levels)});
            }
        }
        return made;
    };
    // Shifting by 2 gives cells of 4 x 4 texels: (4, 0) yields 1 ^ 0 and is green, (4, 4) yields 1
    // ^ 1 and is red.
    checkerboard = make(
        64, 64, [](uint32_t x, uint32_t y) { return (((x >> 2) ^ (y >> 2)) & 1) != 0 ? kCheckerGreen : kCheckerRed; });
    white = make(64, 64, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    fourColor = make(2, 2, [](uint32_t x, uint32_t y) {
        // Indexed by y * 2 + x: red and green in row 0, blue and white in row 1.
        static constexpr uint32_t kTexels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        return kTexels[y * 2 + x];
    });
}

// Must run once the device is initialized, or the built-in textures stay without texels. An
// earlier call leaves the waiting list as it is, so the call can be repeated.
void TextureMgr::InitBuiltInTexturesOnDevice() {
    // The engine's manager outlives a render-module shut-down: a later start brings a new device (its files and
    // loader come with SetEngineServices).
    if (followsEngine && services.device == nullptr) {
        services.device = EngineServices().device;
        MakeStandIns();
    }
    if (services.device == nullptr || !services.device->IsInitialized()) {
        return;
    }
    // The exchange empties the member first, so a second call finds nothing and no texture is
    // filled twice.
    for (WaitingBuiltIn& waiting : std::exchange(builtInsAwaitingDevice, {})) {
        waiting.texture->Init(std::move(waiting.levels));
    }
}

// Decides where device textures are made. When true, new textures are not queued and
// UpdateTextures leaves the pending list alone; when false, creation waits for UpdateTextures. A
// missing loader or a running render thread makes it false.
bool TextureMgr::DeviceObjectsOnLoader() const {
    return services.loader != nullptr && services.loader->GetThreadedDeviceResources() &&
           !device::IsRenderThreadRunning();
}

// With no file system no name exists, and ResolveTextureName gets that answer through its
// callback.
bool TextureMgr::FileExists(const std::string& name) {
    return services.files != nullptr && services.files->Exists(name.c_str());
}

void TextureMgr::ResolvePath(const char* path, std::string& out) {
    // A null path is resolved like an empty name.
    out = ResolveTextureName(path != nullptr ? path : "", suffix, appendix, services.useAstc,
                             [this](const std::string& name) { return FileExists(name); });
}

// Paths that begin with this text are loaded with fullChain off, as CreateTextureEx tests. An
// empty text switches the rule off, and null keeps the former folder.
void TextureMgr::SetNoMipmapFolder(const char* text) {
    if (text != nullptr) {
        noMipmapFolder = text;
    }
}

// Accepts a path that the file system can express relative to its root and that has no ".." part.
// Without a file system there is no root to compare with, and any path passes.
bool TextureMgr::IsInResourceRoot(const std::string& normalized) {
    if (services.files == nullptr) {
        return true;
    }
    std::string relative;
    services.files->MakeRelativePath(relative, normalized.c_str());
    if (relative.empty() || !services.files->IsRelativePath(relative.c_str()) || relative[0] == '\\' ||
        relative[0] == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= relative.size()) {
        // Compares whole parts, split at either kind of slash: a/../b is refused at its second
        // part, while a..b is a single part and passes. A trailing slash yields one last empty
        // part, which the loop bound allows for.
        const size_t end = relative.find_first_of("\\/", start);
        const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

TextureAsyncData* TextureMgr::NewRequest(TextureBase* texture, uint32_t width, uint32_t height, int32_t priority) {
    return new TextureAsyncData(texture, width, height, priority);
}

// Shares cache entries with CreateTextureEx calls that also leave the format unset and the size
// zero.
ITexture* TextureMgr::CreateTexture(const char* path, int32_t levels, uint32_t kindHint, int32_t priority,
                                    TextureAsyncData** request) {
    return CreateTextureEx(path, image::PixelFormat(), 0, 0, levels, kindHint, priority, request);
}

// Returns the texture with a new reference for the caller, or null. Taking the reference under the
// lock matters, because ReleaseTexture looks at the count again under the same lock before it
// destroys anything.
ITexture* TextureMgr::FindTexture(const TextureKey& key, const char* keyText) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Different textures can share a packed key, so the key text decides between them; a null text
    // accepts the first entry found.
    const auto [first, last] = cache.equal_range(key.Packed());
    for (auto entry = first; entry != last; ++entry) {
        if (keyText == nullptr || entry->second->GetKeyText() == keyText) {
            entry->second->AddRef();
            return entry->second;
        }
    }
    return nullptr;
}

// Takes no reference. The key's hash must be set beforehand, and the key must not change while the
// texture is filed, since ReleaseTexture finds the entry by it.
void TextureMgr::AddToCache(TextureBase* texture) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    TextureKey key = texture->GetKey();
    key.usage = static_cast<uint16_t>(texture->GetUsage());
    // A request for -3 levels becomes 65533, just as the cast in CreateTextureEx turns it for the
    // lookup.
    key.levels = static_cast<uint16_t>(texture->GetRequestedLevels());
    texture->SetKey(key);
    cache.emplace(key.Packed(), texture);
}

ITexture* TextureMgr::CreateTextureEx(const char* path, image::PixelFormat format, uint32_t width, uint32_t height,
                                      int32_t levels, uint32_t kindHint, int32_t priority, TextureAsyncData** request) {
    // Cleared before any early return, so null tells the caller that there is no request to start.
    if (request != nullptr) {
        *request = nullptr;
    }
    // A missing path is not an error: the caller gets the shared white texture and a reference to
    // give back.
    if (path == nullptr || path[0] == '\0') {
        nullTexture->AddRef();
        return nullTexture;
    }
    std::string normalized = path;
    if (services.files != nullptr) {
        services.files->NormalizePath(normalized, path);
    }
    // A non-zero hint wins over the kind the name suggests.
    const uint32_t kind = kindHint != 0 ? kindHint : TextureKindFromName(normalized);
    const std::string keyText = TextureKeyText(normalized, format, width, height);
    // Sprites leave before the cache lookup: each request gets a sprite object of its own, and
    // what they share is the data behind it.
    if (kind == kTextureTypeSprite) {
        return CreateSprite(normalized, format, width, height);
    }
    // The usage 3 must agree with what GetUsage reports after Load, because AddToCache writes that
    // value into the key it files. If they differed, later lookups would miss the entry.
    const TextureKey key{common::HashString(keyText.c_str()), 3, static_cast<uint16_t>(levels)};
    // With the loader's cache switched off the lookup is skipped, but the new texture is still
    // filed, so several entries can have the same key and text.
    const bool share = services.loader == nullptr || services.loader->IsResObjectCacheEnabled();
    if (ITexture* cached = share ? FindTexture(key, keyText.c_str()) : nullptr; cached != nullptr) {
        return cached;
    }
    // Refused before a texture object is made or a file opened; the caller gets the checkerboard,
    // not null.
    if (!IsInResourceRoot(normalized)) {
        common::LogWarning("texture path[%s] is not in resource root path", normalized.c_str());
        return CreateLostTexture(keyText.c_str());
    }
    TextureBase* texture = nullptr;
    switch (kind) {
        case kTextureTypeNormal:
            texture = new TextureNormal(*this);
            break;
        case kTextureTypeCube:
            texture = new TextureCube(*this);
            break;
        case kTextureTypeVolume:
            texture = new TextureVolume(*this);
            break;
        case kTextureTypeLut:
            // Files its own cache entry and returns null on failure, where the other kinds fall
            // back on a lost texture.
            return Create3DLut(normalized.c_str(), format);
        default:
            return CreateLostTexture(keyText.c_str());
    }
    // rfind from position 0 can match only at the start, which makes it a prefix test. With the
    // folder a/b, the path a/b/c.dds loses the full chain and x/a/b.dds keeps it.
    const bool fullChain = noMipmapFolder.empty() || normalized.rfind(noMipmapFolder, 0) != 0;
    const uint32_t samplerWord1 = kind == kTextureTypeNormal ? 0x70003 : 3;
    TextureAsyncData* made = nullptr;
    if (!texture->Load(normalized.c_str(), format, width, height, 3, levels, samplerWord1, 5, priority, &made,
                       fullChain)) {
        // The texture is in no list yet, so a plain delete is enough.
        delete texture;
        return CreateLostTexture(keyText.c_str());
    }
    // The hash must be in place before AddToCache packs the key, and the text is what FindTexture
    // compares.
    texture->SetKeyHash(key.hash);
    texture->SetKeyText(keyText);
    // This reference is the caller's.
    texture->AddRef();
    AddToCache(texture);
    if (!DeviceObjectsOnLoader()) {
        // This one belongs to the pending list. It keeps the texture alive until UpdateTextures
        // has made its device texture, even if the caller lets go at once.
        texture->AddRef();
        std::lock_guard<std::mutex> guard(pendingLock);
        pending.push_back(texture);
    }
    // The load is started last, when the texture is already filed and queued. A caller that asked
    // for the request gets it unstarted and decides when to call Start.
    if (made != nullptr) {
        if (request != nullptr) {
            *request = made;
        } else {
            made->Start();
        }
    }
    return texture;
}

// Gives a checkerboard texture under the requested name, so that callers need not deal with null
// when a file is missing.
ITexture* TextureMgr::CreateLostTexture(const char* name) {
    const TextureKey key{common::HashString(name), 1, 0};
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        const auto [first, last] = cache.equal_range(key.Packed());
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second->GetRefCount() > 0 && entry->second->GetKeyText() == name) {
                entry->second->AddRef();
                return entry->second;
            }
        }
    }
    auto* lost = new TextureLost(*this);
    // Lost textures share the one checkerboard; their name and key tell them apart.
    lost->SetupSubstitute(checkerboard.Get(), name);
    lost->SetKey(key);
    lost->SetKeyText(name);
    lost->AddRef();
    std::lock_guard<std::recursive_mutex> guard(lock);
    // ReleaseTexture and ReleaseAll look through this list too, so the texture is freed although
    // it is not in the cache.
    uncached.push_back(lost);
    return lost;
}

// Sprite data is found by the hash of the normalized path alone, so format and size matter only
// when the data is loaded, not when it is shared.
ITexture* TextureMgr::CreateSprite(const std::string& normalized, image::PixelFormat format, uint32_t width,
                                   uint32_t height) {
    const uint32_t hash = common::HashString(normalized.c_str());
    const bool share = services.loader == nullptr || services.loader->IsResObjectCacheEnabled();
    TextureSpriteData* data = nullptr;
    if (share) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (auto found = spriteData.find(hash); found != spriteData.end()) {
            data = found->second;
            data->AddRef();
        }
    }
    // Loading runs without the lock. Two threads may therefore load the same sprite, and both
    // results are filed under the one hash.
    if (data == nullptr) {
        auto made = std::make_unique<TextureSpriteData>(*this, normalized.c_str(), hash);
        if (!made->LoadSprite(normalized.c_str(), format, width, height)) {
            return CreateLostTexture(TextureKeyText(normalized, format, width, height).c_str());
        }
        // This reference belongs to the function and keeps the data alive until the sprite is
        // built; the Release below gives it back. Shared data got the same kind of reference from
        // AddRef above.
        made->SetRefCount(1);
        data = made.release();
        std::lock_guard<std::recursive_mutex> guard(lock);
        spriteData.emplace(hash, data);
    }
    auto* sprite = new TextureSprite(*this, *data, services.clock);
    // The sprite holds its own reference now.
    data->Release();
    sprite->AddRef();
    std::lock_guard<std::recursive_mutex> guard(lock);
    sprites.push_back(sprite);
    return sprite;
}

void TextureMgr::ReleaseSpriteData(TextureSpriteData* data) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // CreateSprite may have picked the data up again between the last release and this lock;
        // it then stays.
        if (data->GetRefCount() >= 1) {
            return;
        }
        const auto [first, last] = spriteData.equal_range(data->GetNameHash());
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == data) {
                spriteData.erase(entry);
                break;
            }
        }
    }
    // No lookup can find the data by now, so it is deleted without holding the lock.
    delete data;
}

size_t TextureMgr::GetSpriteCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return sprites.size();
}

bool TextureMgr::LoadAtlasTable(const char* path) {
    // Cleared before reading, so a file that cannot be opened leaves no table behind, not the
    // former one.
    atlasTable.Clear();
    TextureImageFile file;
    if (path == nullptr || !file.Read(services.files, path)) {
        common::LogError("Unable to open file %s", path != nullptr ? path : "");
        return false;
    }
    utils::XmlDocHandle document;
    // Evaluated from left to right: a buffer that parses but yields no document counts as a
    // failure and is not passed on.
    return document.LoadBuffer(file.bytes.get(), file.size) && document.Get() != nullptr &&
           atlasTable.Load(*document.Get());
}

const AtlasSubTexture* TextureMgr::FindAtlasSubTexture(uint32_t textureId) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return atlasTable.IsLoaded() ? atlasTable.Find(textureId) : nullptr;
}

const AtlasSubTexture* TextureMgr::FindAtlasSubTextureByPath(const char* path) {
    if (path == nullptr || !atlasTable.IsLoaded()) {
        return nullptr;
    }
    // The id is computed from the normalized path, so spellings that normalize alike find the same
    // entry.
    std::string normalized = path;
    if (services.files != nullptr) {
        services.files->NormalizePath(normalized, path);
    }
    return FindAtlasSubTexture(AtlasTable::TextureId(normalized));
}

void TextureMgr::SetActiveAtlasGroups(const std::vector<std::string>& names) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    atlasTable.SetActiveGroups(names);
}

ITexture* TextureMgr::GetAtlasTexture(uint32_t index) {
    if (!atlasTable.IsLoaded() || index >= static_cast<uint32_t>(atlasTable.GetCount())) {
        return nullptr;
    }
    // Index 3 in the folder f/ gives f/tex_atlas_3.tga. The name identifies the atlas in the
    // cache; what gets loaded is the list of its sources.
    const std::string name = atlasTable.GetFolder() + "tex_atlas_" + std::to_string(index) + ".tga";
    const auto side = static_cast<uint32_t>(atlasTable.GetSide(index));
    return CreateAtlasTexture(name.c_str(), atlasTable.GetSources(index), side, side, -1);
}

ITexture* TextureMgr::CreateAtlasTexture(const char* name, const std::vector<AtlasSource>& entries, uint32_t width,
                                         uint32_t height, int32_t levels) {
    if (name == nullptr || name[0] == '\0') {
        nullTexture->AddRef();
        return nullTexture;
    }
    const TextureKey key{common::HashString(name), 3, static_cast<uint16_t>(levels)};
    if (ITexture* cached = FindTexture(key, name); cached != nullptr) {
        return cached;
    }
    // The sources are checked before anything is loaded, and a single one that is outside the root
    // or not an ordinary texture refuses the whole atlas.
    for (const AtlasSource& entry : entries) {
        std::string normalized = entry.file;
        if (services.files != nullptr) {
            services.files->NormalizePath(normalized, entry.file.c_str());
        }
        if (TextureKindFromName(normalized) != kTextureTypeNormal || !IsInResourceRoot(normalized)) {
            common::LogWarning("texture path[%s] is not in resource root path", name);
            return CreateLostTexture(name);
        }
    }
    auto* texture = new TextureNormal(*this);
    // LoadAtlas is given the sources but no name, so the name is set here.
    texture->SetName(name);
    if (!texture->LoadAtlas(entries, image::PixelFormat(), width, height, 3, levels, 0x70003, 5)) {
        delete texture;
        return CreateLostTexture(name);
    }
    texture->SetKeyHash(key.hash);
    texture->SetKeyText(name);
    texture->AddRef();
    AddToCache(texture);
    if (!DeviceObjectsOnLoader()) {
        texture->AddRef();
        std::lock_guard<std::mutex> guard(pendingLock);
        pending.push_back(texture);
    }
    return texture;
}

// Makes a generated texture findable and gives the caller its reference. The names passed in begin
// with "<", which RecreateInvalidTextures uses to keep such textures out of the device queue.
ITexture* TextureMgr::AdoptGenerated(TextureBase* texture, const std::string& generatedName) {
    texture->AddRef();
    texture->SetName(generatedName.c_str());
    texture->SetKeyHash(common::HashString(generatedName.c_str()));
    texture->SetKeyText(generatedName);
    AddToCache(texture);
    return texture;
}

ITexture* TextureMgr::CreateColorTexture(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                                         bool fullChain) {
    // A zero format leaves the choice to the device; without a device it stays zero.
    if (format.value == 0 && services.device != nullptr) {
        format = services.device->GetDefaultColorFormat(true);
    }
    auto* texture = new TextureNormal(*this);
    if (!texture->CreateColor(width, height, color, format, fullChain)) {
        delete texture;
        return nullptr;
    }
    // Held across naming and filing; the mutex is recursive, so AddToCache can take it again. Two
    // equal requests give two textures of the same name, for instance <color_tex_4_4_ffffffff>,
    // because no existing one is looked for.
    std::lock_guard<std::recursive_mutex> guard(lock);
    ++generatedCounter;
    return AdoptGenerated(texture,
                          Printf("<color_tex_%d_%d_%08x>", static_cast<int>(width), static_cast<int>(height), color));
}

ITexture* TextureMgr::CreateEmptyTexture(const char* prefix, uint32_t width, uint32_t height, image::PixelFormat format,
                                         int32_t usage, int32_t levels, uint32_t type, uint32_t flag) {
    if (format.value == 0 && services.device != nullptr) {
        format = services.device->GetDefaultColorFormat(true);
    }
    TextureBase* texture = nullptr;
    switch (type) {
        // Type 0 counts as an ordinary texture, while an unknown type returns null before anything
        // is made.
        case 0:
        case kTextureTypeNormal:
            texture = new TextureNormal(*this);
            break;
        case kTextureTypeCube:
            texture = new TextureCube(*this);
            break;
        case kTextureTypeVolume:
            texture = new TextureVolume(*this);
            break;
        default:
            return nullptr;
    }
    // The flag is passed on unless usage is 1, in which case InitEmpty gets 0.
    if (!texture->InitEmpty(width, height, format, usage, levels, flag != 0 && usage != 1 ? flag : 0)) {
        delete texture;
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Taken under the lock, so two threads cannot get the same number. Number 7 with the prefix rt
    // gives <rt_empty_tex_000007>.
    const int32_t number = generatedCounter++;
    return AdoptGenerated(texture, Printf("<%s_empty_tex_%06d>", prefix != nullptr ? prefix : "", number));
}

ITexture* TextureMgr::CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider) {
    // Dynamic textures are numbered on their own, apart from generatedCounter.
    static std::atomic<int32_t> dynamicCounter{0};
    auto* texture = new TextureNormal(*this);
    if (!texture->CreateFromDynamic(provider)) {
        delete texture;
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    ++generatedCounter;
    // The list holds weak references, so it does not keep a dynamic texture alive; UpdateTextures
    // drops the entries that have expired.
    if (std::shared_ptr<dyntex::IDynamicTexture> dynamic = texture->GetDeviceTexture()->GetDynamicTexture()) {
        dynamicTextures.push_back(dynamic);
    }
    return AdoptGenerated(texture, Printf("<dynamic_tex_%06d>", dynamicCounter.fetch_add(1)));
}

// Keeps one texture per colour and kind in maps of its own, outside the cache, and creates it on
// first use.
ITexture* TextureMgr::GetDefaultTexture(uint32_t color, uint32_t kind) {
    if (kind != kTextureTypeNormal && kind != kTextureTypeCube) {
        common::LogError("unsupport default tex type: %d", static_cast<int>(kind));
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Separate maps are needed because the key is the bare colour, which a cube map and a 2D
    // texture may have in common.
    std::map<uint32_t, TextureBase*>& defaults = kind == kTextureTypeCube ? defaultCubeMaps : defaultTextures;
    if (auto found = defaults.find(color); found != defaults.end()) {
        found->second->AddRef();
        return found->second;
    }
    TextureBase* texture = kind == kTextureTypeCube ? static_cast<TextureBase*>(new TextureCube(*this))
                                                    : static_cast<TextureBase*>(new TextureNormal(*this));
    if (!texture->InitEmpty(2, 2, image::PixelFormat::A8R8G8B8, 0, 1, 0)) {
        delete texture;
        return nullptr;
    }
    // The colour is printed as a signed number, so 0xFFFFFFFF gives default:-1.
    texture->SetId(
        Printf(kind == kTextureTypeCube ? "default cubemap:%d" : "default:%d", static_cast<int>(color)).c_str());
    // The colour's bytes are red, green, blue, alpha from the low end; the texels keep blue in the low byte.
    const uint32_t texel = (color & 0xFF000000) | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
    // A cube map needs the texels in six faces, an ordinary texture in face 0. The colour
    // 0xFF0000FF, opaque red, is written as the texel 0xFFFF0000.
    for (uint32_t face = 0; face < (kind == kTextureTypeCube ? 6u : 1u); ++face) {
        void* data = nullptr;
        uint32_t pitch = 0;
        if (texture->Lock(&data, &pitch, false, 0, face, nullptr, 0)) {
            for (uint32_t row = 0; row < 2; ++row) {
                for (uint32_t column = 0; column < 2; ++column) {
                    std::memcpy(static_cast<uint8_t*>(data) + row * pitch + column * 4, &texel, 4);
                }
            }
            texture->Unlock(0, face);
        }
    }
    // Two references are taken: this one for the map and the one below for the caller. The texture
    // thus outlives its users, and ReleaseAll can read a count above 1 as one not given back.
    texture->AddRef();
    defaults.emplace(color, texture);
    texture->AddRef();
    return texture;
}

ITexture* TextureMgr::Create3DLut(const char* path, image::PixelFormat format) {
    // The kind is given outright: if the name were to decide, it could choose the lookup table
    // again and call this function without end.
    auto* source = static_cast<TextureBase*>(CreateTexture(path, -3, kTextureTypeNormal, 0, nullptr));
    // Lost and null textures are real objects that carry a reference, so they have to be released
    // here although they are useless as a source.
    if (source == nullptr || source->GetTextureType() == kTextureTypeLost ||
        source->GetTextureType() == kTextureTypeNull) {
        common::LogError("create 3d lut error %s", path);
        if (source != nullptr) {
            source->Release();
        }
        return nullptr;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    source->GetSize(&width, &height);
    const LutLayout layout = ChooseLutLayout(width, height);
    if (layout.side == 0) {
        common::LogError("create 3d lut error, size not matched %s, %d, %d", path, static_cast<int>(width),
                         static_cast<int>(height));
        source->Release();
        return nullptr;
    }
    if (format.value == 0) {
        format = image::PixelFormat::A8R8G8B8;
    }
    void* texels = nullptr;
    uint32_t pitch = 0;
    std::shared_ptr<image::VolumeData> volume;
    // The texels are readable only between Lock and Unlock, so the volume is built inside. A
    // failed lock leaves the volume empty, which is reported further down.
    if (source->Lock(&texels, &pitch, true, 0, 0, nullptr, 0)) {
        volume = BuildLutVolume(layout, static_cast<const uint8_t*>(texels), pitch, source->GetFormat(), format);
        source->Unlock(0, 0);
    }
    source->Release();
    auto* lut = new TextureLUT(*this);
    lut->SetName(path);
    // The order counts: InitEmpty makes the storage that WriteVolume then fills, and neither runs
    // without a volume.
    if (volume == nullptr || !lut->InitEmpty(layout.side, layout.side, format, 0, 1, 0) || !lut->WriteVolume(volume)) {
        common::LogError("create 3d lut error %s", path);
        delete lut;
        return nullptr;
    }
    // The format is part of the text, so one picture converted to two formats gives two separate
    // entries.
    const std::string keyText = Printf("%s fmt:%d", path, static_cast<int>(format.value & 0xFFFF));
    lut->SetKeyHash(common::HashString(keyText.c_str()));
    lut->SetKeyText(keyText);
    lut->AddRef();
    AddToCache(lut);
    return lut;
}

void TextureMgr::ReleaseTexture(TextureBase* texture) {
    std::unique_lock<std::recursive_mutex> guard(lock);
    // FindTexture may have handed the texture out again between the last release and this lock; it
    // then stays.
    if (texture->GetRefCount() >= 1) {
        return;
    }
    // Sprites and lost textures are not filed under a packed key, so their lists are searched
    // before the cache.
    if (auto sprite = std::find(sprites.begin(), sprites.end(), texture); sprite != sprites.end()) {
        sprites.erase(sprite);
    } else if (auto found = std::find(uncached.begin(), uncached.end(), texture); found != uncached.end()) {
        uncached.erase(found);
    } else {
        const auto [first, last] = cache.equal_range(texture->GetKey().Packed());
        // Other textures may have the same key, so the pointer picks the entry.
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second == texture) {
                cache.erase(entry);
                break;
            }
        }
    }
    // The texture is out of the lists now, and its destructor runs without this lock.
    guard.unlock();
    DestroyTexture(texture, IsDeviceGone());
}

// The saved pointer is compared and not followed, since the object behind it may no longer exist.
// A different current instance means that the manager's own device has gone.
bool TextureMgr::IsDeviceGone() const {
    return services.device == nullptr || device::ZuboDevice::GetInstance() != services.device;
}

void TextureMgr::DestroyTexture(TextureBase* texture, bool deviceGone) {
    // Has to come before the delete: the destructor would otherwise still deal with objects of a
    // device that is gone.
    if (deviceGone) {
        texture->AbandonDeviceObjects();
    }
    delete texture;
}

// Takes a reference of its own for the pending list, as CreateTextureEx does, unless the device
// texture can be made on the spot.
void TextureMgr::QueueDeviceCreation(TextureBase* texture) {
    if (DeviceObjectsOnLoader()) {
        texture->CreateDeviceTexture();
        return;
    }
    texture->AddRef();
    std::lock_guard<std::mutex> guard(pendingLock);
    pending.push_back(texture);
}

// Advances sprites and dynamic textures, then finishes the loads that have arrived. Queued
// textures get their device texture only through this call, so it has to run regularly.
void TextureMgr::UpdateTextures() {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (TextureSprite* sprite : sprites) {
            sprite->Update();
        }
        for (auto entry = dynamicTextures.begin(); entry != dynamicTextures.end();) {
            std::shared_ptr<dyntex::IDynamicTexture> dynamic = entry->lock();
            if (dynamic == nullptr) {
                entry = dynamicTextures.erase(entry);
                continue;
            }
            // The lambda holds a shared pointer by value, so the dynamic texture lives until the
            // render thread has run the command, even if its owner lets go meanwhile.
            auto update = [dynamic] { dynamic->Update(); };
            if (device::IsRenderThreadRunning()) {
                device::PlaceRenderCommand<device::LambdaRenderCommand<decltype(update)>>(
                    device::RenderCommandRing::Get(), "UpdateDynTex", std::move(update));
            } else {
                update();
            }
            ++entry;
        }
    }
    if (DeviceObjectsOnLoader()) {
        return;
    }
    std::vector<TextureBase*> ready;
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        // Textures still loading move to the front and stay queued, and both groups keep their
        // order. If a and c are loaded and b is not, the list a, b, c becomes b, a, c, and a and c
        // are taken out.
        const auto loaded = std::stable_partition(pending.begin(), pending.end(),
                                                  [](TextureBase* texture) { return !texture->IsLoaded(); });
        ready.assign(loaded, pending.end());
        pending.erase(loaded, pending.end());
    }
    // Runs with neither lock held. The Release gives back the list's reference and may be the last
    // one, in which case the texture is destroyed here.
    for (TextureBase* texture : ready) {
        texture->CreateDeviceTexture();
        texture->Release();
    }
}

void TextureMgr::RecreateInvalidTextures() {
    std::vector<TextureBase*> recreated;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (const auto& [key, texture] : cache) {
            // Reload runs for generated textures as well, as it stands before the name test; only
            // the others go on to the device queue.
            if (!texture->IsSourceValid() && texture->Reload() && texture->GetName()[0] != '<') {
                recreated.push_back(texture);
            }
        }
    }
    for (TextureBase* texture : recreated) {
        QueueDeviceCreation(texture);
    }
}

// Looks at the whole cache for changed files, then also rebuilds textures whose source is no
// longer valid.
void TextureMgr::ReloadChangedTextures() {
    std::vector<TextureBase*> changed;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (const auto& [key, texture] : cache) {
            if (texture->ReloadIfChanged()) {
                changed.push_back(texture);
            }
        }
    }
    // A reloaded file has its image and no device texture yet: it is made before the recreation pass, which would
    // otherwise read the file once more.
    for (TextureBase* texture : changed) {
        QueueDeviceCreation(texture);
    }
    // This pass serves the changed files, and the one at the end serves what
    // RecreateInvalidTextures has queued.
    UpdateTextures();
    RecreateInvalidTextures();
    UpdateTextures();
}

// Frees device textures but keeps the texture objects and their cache entries, so pointers held by
// callers stay usable. Deferred and retained textures are passed over; sprites, lost textures and
// the defaults are not visited.
void TextureMgr::ReleaseDeviceTextures() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (const auto& [key, texture] : cache) {
        if (!texture->IsDeferred() && !texture->IsRetain()) {
            texture->ReleaseDeviceTexture();
        }
    }
    for (const std::weak_ptr<dyntex::IDynamicTexture>& entry : dynamicTextures) {
        if (std::shared_ptr<dyntex::IDynamicTexture> dynamic = entry.lock()) {
            dynamic->ReleaseDeviceTexture();
        }
    }
}

void TextureMgr::ReloadTexture(const char* path) {
    if (path == nullptr) {
        return;
    }
    std::string normalized = path;
    if (services.files != nullptr) {
        services.files->NormalizePath(normalized, path);
    }
    if (!IsInResourceRoot(normalized)) {
        return;
    }
    // An entry matches when its key text is exactly the normalized path, so a lookup table, whose
    // text ends in its format, is not reloaded here.
    const uint32_t hash = common::HashString(normalized.c_str());
    std::vector<TextureBase*> changed;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (const auto& [key, texture] : cache) {
            // The hash weeds out other entries before the texts are compared, and ReloadIfChanged
            // stands last so that it touches matching entries alone. Several can match, as the
            // same path may be cached with different level counts.
            if (texture->GetKey().hash == hash && texture->GetKeyText() == normalized && texture->ReloadIfChanged()) {
                changed.push_back(texture);
            }
        }
    }
    // The new image reaches the device like any other load.
    for (TextureBase* texture : changed) {
        QueueDeviceCreation(texture);
    }
}

size_t TextureMgr::GetCacheSize() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return cache.size();
}

// Guarded by the pending list's own lock, not by the one for the cache.
size_t TextureMgr::GetPendingCount() {
    std::lock_guard<std::mutex> guard(pendingLock);
    return pending.size();
}

const char* TextureMgr::GetTextureFormatName(image::PixelFormat format) {
    using image::PixelFormat;
    // The first row names the unset format, so "other" means a format that is set but not listed.
    static const std::pair<PixelFormat, const char*> kNames[] = {
        {PixelFormat(), "PIXEL_FMT_UNKNOWN"},
        {PixelFormat::A8R8G8B8, "PIXEL_FMT_A8R8G8B8"},
        {PixelFormat::R8G8B8, "PIXEL_FMT_R8G8B8"},
        {PixelFormat::A16B16G16R16, "PIXEL_FMT_A16B16G16R16"},
        {PixelFormat::DXT1, "PIXEL_FMT_DXT1"},
        {PixelFormat::DXT3, "PIXEL_FMT_DXT3"},
        {PixelFormat::DXT5, "PIXEL_FMT_DXT5"},
        {PixelFormat::D24S8, "PIXEL_FMT_D24S8"},
        {image::PixelFormatLiteral("R16f"), "PIXEL_FMT_R16F"},
        {image::PixelFormatLiteral("G16fR16f"), "PIXEL_FMT_G16R16F"},
        {image::PixelFormatLiteral("A16fB16fG16fR16f"), "PIXEL_FMT_A16B16G16R16F"},
        {image::PixelFormatLiteral("R32f"), "PIXEL_FMT_R32F"},
        {image::PixelFormatLiteral("G32fR32f"), "PIXEL_FMT_G32R32F"},
        {image::PixelFormatLiteral("A32fB32fG32fR32f"), "PIXEL_FMT_A32B32G32R32F"},
        {PixelFormat::D24X8, "PIXEL_FMT_D24X8"},
        {PixelFormat::D16, "PIXEL_FMT_D16"},
        {PixelFormat::B8G8R8, "PIXEL_FMT_B8G8R8"},
        {PixelFormat::A8B8G8R8, "PIXEL_FMT_A8B8G8R8"},
    };
    for (const auto& [code, text] : kNames) {
        if (code == format) {
            return text;
        }
    }
    return "other";
}

void TextureMgr::DumpTextures(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("TextureMgr");
    if (node == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // One child per texture; sprites report the memory of their frames and their id.
    const auto describe = [node](const char* element, TextureBase& texture, uint64_t bytes, bool withId) {
        const double kib = static_cast<double>(bytes) / 1024.0;
        utils::IXmlDoc* child = node->AddChild(element);
        // The size is returned even if no child could be added, so the totals still cover the
        // texture.
        if (child == nullptr) {
            return kib;
        }
        uint32_t width = 0;
        uint32_t height = 0;
        texture.GetSize(&width, &height);
        SetAttribute(*child, "name", texture.GetName());
        if (withId) {
            SetAttribute(*child, "id", texture.GetId());
        }
        SetAttribute(*child, "width", std::to_string(width));
        SetAttribute(*child, "height", std::to_string(height));
        SetAttribute(*child, "format", GetTextureFormatName(texture.GetFormat()));
        // This is the level count asked for, which may be negative, not the number of levels
        // present.
        SetAttribute(*child, "mip_levels", std::to_string(texture.GetRequestedLevels()));
        SetAttribute(*child, "mem_size", Printf("%0.2f", kib));
        SetAttribute(*child, "video_mem_size",
                     Printf("%0.2f", static_cast<double>(texture.GetVideoMemSize()) / 1024.0));
        SetAttribute(*child, "ref_count", std::to_string(texture.GetRefCount()));
        SetAttribute(*child, "src_valid", texture.IsSourceValid() ? "true" : "false");
        SetAttribute(*child, "mark", std::to_string(texture.GetMark()));
        // The child is released once its attributes are written, as the parent node is at the end.
        child->Release();
        return kib;
    };
    double totalKib = 0.0;
    for (const auto& [key, texture] : cache) {
        totalKib += describe("Texture", *texture, texture->GetMemSize(), false);
    }
    SetAttribute(*node, "texture_count", std::to_string(cache.size()));
    SetAttribute(*node, "texture_mem_size", Printf("%0.2f", totalKib));
    double spriteKib = 0.0;
    for (TextureSprite* sprite : sprites) {
        // Sprites that share their data each count its full size, so the sum can exceed the memory
        // really held.
        spriteKib += describe("Sprite", *sprite, sprite->GetData().GetMemSize(), true);
    }
    SetAttribute(*node, "sprite_count", std::to_string(sprites.size()));
    SetAttribute(*node, "sprite_mem_size", Printf("%0.2f", spriteKib));
    node->Release();
}

// Adds up cached textures and sprite data; lost, default and built-in textures are left out.
uint64_t TextureMgr::GetMemoryBytes() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    uint64_t bytes = 0;
    for (const auto& [key, texture] : cache) {
        bytes += texture->GetMemSize();
    }
    for (TextureSprite* sprite : sprites) {
        bytes += sprite->GetData().GetMemSize();
    }
    return bytes;
}

void TextureMgr::DumpTextureSizes(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("TextureMgr");
    if (node == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    uint64_t total = 0;
    for (const auto& [key, texture] : cache) {
        utils::IXmlDoc* child = node->AddChild("Texture");
        // A texture without a child is left out of the total here, unlike in DumpTextures.
        if (child == nullptr) {
            continue;
        }
        uint32_t width = 0;
        uint32_t height = 0;
        texture->GetSize(&width, &height);
        total += texture->GetMemSize();
        SetAttribute(*child, "name", texture->GetName());
        SetAttribute(*child, "mem_size", std::to_string(texture->GetMemSize()));
        SetAttribute(*child, "desc",
                     Printf("%d x %d @ %s(sepAlpha: %s)", static_cast<int>(width), static_cast<int>(height),
                            image::GetPixelFormatName(texture->GetFormat()).c_str(),
                            texture->HasSeparateAlpha() ? "true" : "false"));
        child->Release();
    }
    // The total is in units of 1024 * 1024 bytes while the children give plain bytes: 3145728 is
    // written as 3.00.
    SetAttribute(*node, "mem_size", Printf("%0.2f", static_cast<double>(total) / (1024.0 * 1024.0)));
    node->Release();
}

// Loads the texture if it is not cached and makes its device texture at once, without waiting for
// UpdateTextures, before the size is read.
void TextureMgr::DumpTextureInfo(const char* path, utils::IXmlDoc& parent) {
    auto* texture = static_cast<TextureBase*>(CreateTexture(path, -3, 0, 0, nullptr));
    if (texture == nullptr) {
        return;
    }
    if (texture->GetTextureType() != kTextureTypeNull && texture->GetTextureType() != kTextureTypeLost) {
        texture->CreateDeviceTexture();
        if (utils::IXmlDoc* child = parent.AddChild("Tex"); child != nullptr) {
            SetAttribute(*child, "name", texture->GetName());
            SetAttribute(*child, "mem_size", std::to_string(texture->GetMemSize()));
            child->Release();
        }
    }
    texture->Release();
}

// Destroys a texture whatever its count. Whoever still holds one of the reported references is
// left with a dangling pointer, so users must be finished before ReleaseAll.
void TextureMgr::FreeLeaked(TextureBase* texture, bool deviceGone) {
    common::LogWarning("Texture file: %s, id: %s, ref count is %d!", texture->GetName(), texture->GetId(),
                       texture->GetRefCount());
    texture->SetRefCount(0);
    DestroyTexture(texture, deviceGone);
}

void TextureMgr::ReleaseAll() {
    // Built-ins still waiting for their device show it never started (its creation failed): nothing holds
    // anything of it, so everything goes whatever became of it.
    const bool deviceGone = IsDeviceGone() && builtInsAwaitingDevice.empty();
    std::vector<TextureBase*> waiting;
    {
        // The pending lock is given up before the main one is taken, so the two are not held
        // together here.
        std::lock_guard<std::mutex> guard(pendingLock);
        waiting.swap(pending);
    }
    for (TextureBase* texture : waiting) {
        // Lowered by hand, because Release could reach ReleaseTexture and destroy the texture in
        // the middle of the clean-up. It is still in the cache and is freed with it below.
        texture->SetRefCount(texture->GetRefCount() - 1);
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (std::map<uint32_t, TextureBase*>* defaults : {&defaultTextures, &defaultCubeMaps}) {
        for (const auto& [color, texture] : *defaults) {
            // One reference is the map's own; anything above that was not given back by a caller.
            if (texture->GetRefCount() > 1) {
                FreeLeaked(texture, deviceGone);
            } else {
                DestroyTexture(texture, deviceGone);
            }
        }
        defaults->clear();
    }
    std::vector<TextureSprite*> playing;
    // Swapped out first, so that calls back into the manager during destruction cannot change the
    // list being walked. Sprites go before the sprite data they refer to.
    playing.swap(sprites);
    for (TextureSprite* sprite : playing) {
        common::LogWarning("TextureSpritefile: %s, id: %s, ref count is %d!", sprite->GetName(), sprite->GetId(),
                           sprite->GetRefCount());
        sprite->SetRefCount(0);
        DestroyTexture(sprite, deviceGone);
    }
    // Data still filed after its sprites have gone is reported and deleted regardless of its
    // count.
    std::multimap<uint32_t, TextureSpriteData*> sheets;
    sheets.swap(spriteData);
    for (const auto& [hash, data] : sheets) {
        common::LogWarning("TextureSpriteData file: %s,  ref count is %d!", data->GetName().c_str(),
                           data->GetRefCount());
        delete data;
    }
    // ReleaseTexture removes an entry at its last release, so what is left was held by a caller or
    // by the pending list alone.
    std::multimap<uint64_t, TextureBase*> cached;
    cached.swap(cache);
    for (const auto& [key, texture] : cached) {
        FreeLeaked(texture, deviceGone);
    }
    std::vector<TextureBase*> lost;
    lost.swap(uncached);
    for (TextureBase* texture : lost) {
        FreeLeaked(texture, deviceGone);
    }
    dynamicTextures.clear();
    if (nullTexture != nullptr) {
        // The member is cleared before the object goes, and MakeStandIns takes that null as the
        // sign to make a new one.
        DestroyTexture(std::exchange(nullTexture, nullptr), deviceGone);
    }
    builtInsAwaitingDevice.clear();
    // Detach forgets the pointer without releasing it, as a release would reach into a device that
    // is gone; otherwise Reset gives the reference back.
    for (RefPtr<device::DeviceTexture>* builtIn : {&checkerboard, &white, &fourColor}) {
        if (deviceGone) {
            builtIn->Detach();
        } else {
            builtIn->Reset();
        }
    }
    // The device goes with the render module's shut-down: nothing may reach it afterwards.
    services.device = nullptr;
}

}  // namespace zubo::render
