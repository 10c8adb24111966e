#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {

class ITechnique;
class ShaderMacro;
struct MacroStatisticRecord;

// The technique and effect managers as the renderer's technique services reach them.
class IRendererTechniques {
public:
    // The device is up: the managers start and the render methods are installed.
    virtual void Start() = 0;
    // With one reference for the caller, or null; with cachedOnly only a technique that needs no new build.
    virtual ITechnique* LoadTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                                      const char* extra) = 0;
    // "file::technique" with the macro set or none; null without "::".
    virtual ITechnique* LoadTechniqueByFullName(ShaderMacro* macros, const char* fullName) = 0;
    virtual ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) = 0;
    // Every technique of the file when technique is null; the managers keep them loaded.
    virtual bool PreloadTechniques(const char* file, const char* technique) = 0;
    virtual void SetTechniqueCache(bool on) = 0;
    virtual void SetTechniqueMap(bool on) = 0;
    virtual void GetMacroStatistics(std::vector<MacroStatisticRecord>& records) = 0;
    virtual void ClearMacroStatistics() = 0;
    virtual void SetMacroStatisticState(bool on) = 0;
    virtual void SetMacroStatisticLevel(int32_t level) = 0;
    virtual void SetEffectCacheBehavior(uint32_t bits) = 0;

protected:
    ~IRendererTechniques() = default;
};

}  // namespace zubo::render
