#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/fx/i_effect_cache_sl.h"

namespace zubo::render {

// The engine's effect cache: entries shipped with the game are read from the resource folder
// "effect_cache"; new entries are written under a writable folder of the machine. Entry names
// are the effect's name as a folder, the 16-digit key and the stage, pass or pipeline suffix.
class EffectCacheSL final : public fx::IEffectCacheSL {
public:
    static constexpr const char* kPackageFolder = "effect_cache";

    // The writable folder may hold "%WORK_DIR%", "%DOC_DIR%" and "%APP_DIR%"; the shader suffix is
    // the device's ("" or "_gl").
    EffectCacheSL(const std::string& writableFolder, std::string shaderSuffix);

    // Folder markers replaced; "%DOC_DIR%" is made when it is missing.
    static std::string ResolveFolder(const std::string& folder);
    // A name that stays inside the folder it is joined to: relative, without "..".
    static bool IsInsideName(const std::string& name);

    std::string GetEffectPath(const std::string& sourcePath, uint64_t key) override;
    std::string GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                              uint32_t stage) override;
    std::string GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                uint32_t pass) override;
    fx::CacheBytes Load(const std::string& path) override;
    void Save(const std::string& path, const void* bytes, size_t size) override;
    // Removes the writable folder, unless it is a root or holds the working, program or home folder.
    void Clear() override;

    const std::string& GetWritableFolder() const { return writableFolder; }

private:
    std::string writableFolder;
    std::string shaderSuffix;
};

}  // namespace zubo::render
