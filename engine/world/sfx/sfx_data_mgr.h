#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/game/i_res_loader.h"
#include "engine/game/shared_object_mgr.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::world {

class SfxFileData;

// Serves resource type 35: loads each effect file once into an SfxFileData and hands it out by the
// hash of its lower-cased normalised path while the loader shares resources (a new one for every
// request otherwise). It also keeps the sprite atlas map that replaces texture paths in descriptions.
// Process-wide; descriptions load on loader threads or the main thread, the rest is main thread.
class SfxDataMgr final : public game::IResLoader, public SharedObjectMgr, public IEffectDataMgr {
public:
    // CreateRes flag: load before returning.
    static constexpr uint32_t kLoadNow = 1;

    static SfxDataMgr& Instance();

    // The data of the name with one reference for the caller, or of the fallback effect file when the
    // name gives none; null when neither does.
    SfxFileData* CreateRes(const char* name, uint32_t flags);
    // Unfiles every data object of the name: the next request loads the file again.
    void Forget(const char* name);

    // The atlas document at the path fills the replacement map; a path that cannot be read switches the
    // replacement off. An empty path reads nothing.
    void LoadAtlas(const char* path) override;
    // "set_use_merged_sfx_texture" (option world/UseMergedSfxTexture).
    void SetAtlasReplacement(bool on) override { atlasReplacement.store(on); }
    bool IsAtlasReplacementOn() const { return atlasReplacement.load(); }
    // With the replacement on, a path that the atlas names is overwritten in place by its replacement;
    // one that does not fit the field of `capacity` bytes is left (warned). True when it was replaced.
    bool ReplaceTexturePath(char* path, size_t capacity);

    // Shut-down: logs "sfx_data leak: %s" for each data object left and frees its tree.
    void Clear() override { ReportLeaks(); }
    void ReleaseCaches() override { DeleteAll(); }
    void ReportLeaks();
    // Deletes every data object still filed.
    void DeleteAll();
    // The bytes of the filed data objects.
    uint32_t GetDataMemSize();

    common::AsyncData* Create(const char* name, uint32_t flags) override;
    void Notify(void*) override {}

private:
    SfxDataMgr() = default;
    ~SfxDataMgr() override = default;

    SfxFileData* LoadData(const std::string& path, uint32_t flags);

    std::atomic<bool> atlasReplacement{false};
    // Texture path as descriptions write it to its replacement; written at start, read by loaders.
    std::map<std::string, std::string> atlas;
};

}  // namespace zubo::world
