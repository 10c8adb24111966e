#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zubo::render {

struct DrawInputs;
class IMaterial;
class IRenderer;
class ITechnique;
class ShaderMacro;

// What a variant is chosen by besides the source material: the draw's skinning and instancing.
struct VariantDrawRecord {
    const float* world = nullptr;
    const float* bones = nullptr;
    uint32_t boneFloatCount = 0;
    // 0 none, 1 PRS, 2 PRS with light map, 3 vegetation, 7 and 8 the PRS kinds done in the shader.
    uint32_t instanceType = 0;

    bool HasSkin() const { return bones != nullptr && boneFloatCount != 0; }
};

// A draw's record: the inputs' skin when they carry bones, and the instance type the technique was
// loaded for (none without a technique or macros).
VariantDrawRecord MakeVariantRecord(const float* world, const DrawInputs& inputs, ITechnique* technique);

// One effect technique in the shader variants its draw items need: a material per variant key,
// each made once from the technique loaded with the variant's macros.
class TechniqueVariantCache {
public:
    explicit TechniqueVariantCache(IRenderer& renderer);
    ~TechniqueVariantCache();
    TechniqueVariantCache(const TechniqueVariantCache&) = delete;
    TechniqueVariantCache& operator=(const TechniqueVariantCache&) = delete;

    // Loads the technique without macros and keeps it with its macro set; false when it does not load.
    bool Init(const char* effectFile, const char* techniqueName);

    // Instance type in the low byte; above it 4, plus 2 when alpha-tested, plus 1 when skinned.
    static uint16_t VariantKey(IMaterial* source, const VariantDrawRecord& record);
    // The variant's material, made on first use; null when the technique does not load. The cache
    // keeps the reference.
    IMaterial* GetMaterial(IMaterial* source, const VariantDrawRecord& record);

    // The technique loaded without variant macros; null when it did not load.
    ITechnique* GetTechnique() const { return technique; }
    // The macro set variants are loaded with; null when the technique did not load.
    ShaderMacro* GetMacros() const { return macros; }
    const std::string& GetEffectFile() const { return effectFile; }
    const std::string& GetTechniqueName() const { return techniqueName; }
    size_t GetVariantCount() const { return materials.size(); }

private:
    void SetVariantMacros(IMaterial* source, const VariantDrawRecord& record);

    IRenderer& renderer;
    std::string effectFile;
    std::string techniqueName;
    std::map<uint16_t, IMaterial*> materials;
    ITechnique* technique = nullptr;
    ShaderMacro* macros = nullptr;
};

// Whether a variant's technique can draw now: loaded and no longer a placeholder.
bool IsTechniqueReady(ITechnique* technique);

}  // namespace zubo::render
