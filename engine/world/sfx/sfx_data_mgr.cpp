/*
 * Turns requests for effect files into shared data objects and swaps texture paths by an atlas
 * map. A request goes from Create to CreateRes, which normalises the name, and on to LoadData,
 * which looks for a filed object by hash and otherwise makes and files one. The atlas side is
 * separate: LoadAtlas writes the map and ReplaceTexturePath reads it, both under the inherited
 * lock, with an atomic flag deciding whether the map is consulted.
 */
#include "engine/world/sfx/sfx_data_mgr.h"

#include <cstring>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/sfx_file_data.h"

namespace zubo::world {
namespace {

// The information level of the atlas line.
constexpr int32_t kAtlasMessageLevel = 20;

// Lower-casing first gives paths that differ only in case the same hash, and so the same object.
uint32_t HashOfLowered(const std::string& path) { return common::HashString(common::ToLowerCopy(path).c_str()); }

}  // namespace

SfxDataMgr& SfxDataMgr::Instance() {
    static SfxDataMgr manager;
    return manager;
}

// Without kLoadNow the object is returned without being loaded here, so callers have to be ready
// for a null root.
SfxFileData* SfxDataMgr::LoadData(const std::string& path, uint32_t flags) {
    const uint32_t hash = HashOfLowered(path);
    if (IsReuseEnabled()) {
        if (SharedObject* found = FindShared(hash)) {
            // A request that must have the data now waits for a load a loader thread runs.
            if ((flags & kLoadNow) != 0 && found->GetState() != common::AsyncData::kLoaded)
                found->SyncLoad();
            return static_cast<SfxFileData*>(found);
        }
    }
    auto* data = new SfxFileData();
    // Has to come before SyncLoad, because SfxFileData::Load opens the file that the object's name
    // gives.
    data->SetName(path.c_str(), hash);
    // A failed object is deleted before it is filed, so no later request can find it, and the null
    // sends CreateRes to the fallback.
    if ((flags & kLoadNow) != 0 && !data->SyncLoad()) {
        delete data;
        return nullptr;
    }
    // Another thread may have filed the same path meanwhile: one object serves the path.
    return static_cast<SfxFileData*>(FileNew(data));
}

// The fallback here serves an empty name or a load that failed at once. Without kLoadNow a missing
// file does not show yet; SfxFileData::Load then turns to the fallback itself.
SfxFileData* SfxDataMgr::CreateRes(const char* name, uint32_t flags) {
    const std::string path = name != nullptr && name[0] != '\0' ? NormalizeResPath(name) : std::string();
    if (!path.empty()) {
        if (SfxFileData* data = LoadData(path, flags))
            return data;
    }
    const std::string fallback = GetSfxSettings().GetFallbackSfxPath();
    const std::string fallbackPath = !fallback.empty() ? NormalizeResPath(fallback.c_str()) : "";
    // The fallback is tried once, and not again for itself.
    if (fallbackPath.empty() || fallbackPath == path)
        return nullptr;
    return LoadData(fallbackPath, flags);
}

common::AsyncData* SfxDataMgr::Create(const char* name, uint32_t flags) { return CreateRes(name, flags); }

void SfxDataMgr::Forget(const char* name) {
    // Normalised as requests are, so that any spelling of the path forgets it.
    if (name != nullptr && name[0] != '\0')
        ForgetShared(HashOfLowered(NormalizeResPath(name)));
}

// Never switches the replacement on, only off when the document gives no entries;
// SetAtlasReplacement does the rest. A second atlas adds to the map and overwrites entries with
// the same original path.
void SfxDataMgr::LoadAtlas(const char* path) {
    if (path == nullptr || path[0] == '\0')
        return;
    utils::XmlDocHandle doc;
    if (!LoadDescription(doc, path)) {
        common::LogWarning("Unable to open atlas file %s", path);
        atlasReplacement.store(false);
        return;
    }
    common::LogMessage(kAtlasMessageLevel, "Try to open atlas file %s", path);
    XmlView entries(doc->GetNode("SubTextures"));
    const int count = entries != nullptr ? entries->GetChildCount(nullptr) : 0;
    if (count <= 0) {
        atlasReplacement.store(false);
        return;
    }
    // Taken only once the document is parsed, so loader threads replacing paths do not wait for
    // file reading.
    common::ScopedLock guard(&lock);
    for (int i = 0; i < count; ++i) {
        std::string original;
        std::string replaced;
        entries->GetChildAttrString(nullptr, i, "original_path", &original, "");
        entries->GetChildAttrString(nullptr, i, "replaced_path", &replaced, "");
        // An entry lacking either path is skipped; an empty replacement would otherwise blank a
        // texture path.
        if (!original.empty() && !replaced.empty())
            atlas[original] = replaced;
    }
}

bool SfxDataMgr::ReplaceTexturePath(char* path, size_t capacity) {
    // The flag is tested before the lock, so a switched-off replacement costs loaders no waiting.
    if (path == nullptr || capacity == 0 || !atlasReplacement.load())
        return false;
    common::ScopedLock guard(&lock);
    // The lookup is exact, with no lower-casing or normalising. The bounded length keeps the read
    // inside a field that has no terminator.
    auto found = atlas.find(std::string(path, strnlen(path, capacity)));
    if (found == atlas.end())
        return false;
    // Room for the terminator is needed: a field of 256 bytes takes at most 255 characters.
    if (found->second.size() >= capacity) {
        common::LogWarning("atlas path %s does not fit its texture field of %u bytes", found->second.c_str(),
                           static_cast<unsigned>(capacity));
        return false;
    }
    std::memcpy(path, found->second.c_str(), found->second.size() + 1);
    return true;
}

// Frees the trees but deletes no object; that is left to DeleteAll.
void SfxDataMgr::ReportLeaks() {
    ForEachShared([](SharedObject& object) {
        common::LogError("sfx_data leak: %s", object.GetName().c_str());
        static_cast<SfxFileData&>(object).FreeTree();
    });
}

// Deletes without looking at references, so nothing may use the data afterwards.
void SfxDataMgr::DeleteAll() {
    for (SharedObject* object : TakeAllShared())
        delete object;
}

uint32_t SfxDataMgr::GetDataMemSize() {
    uint32_t bytes = 0;
    // The cast holds because LoadData files nothing but SfxFileData.
    ForEachShared([&](SharedObject& object) { bytes += static_cast<SfxFileData&>(object).GetMemSize(); });
    return bytes;
}

}  // namespace zubo::world
