#pragma once

#include <cstdint>

namespace zubo::render {

struct ExtContext;
class IMaterial;
class IParamTable;

// A technique extension (glow, outline, water, ...) as scene contexts, scripts and the world see it.
class IExtTechnique {
public:
    virtual ~IExtTechnique() = default;
    // The kind's type number; extension contexts are filed under it.
    virtual uint32_t GetType() = 0;
    // "<Glow>" and its like.
    virtual const char* GetName() = 0;
    virtual const char* GetDescription() = 0;
    // Whether the device meets the kind's requirements.
    virtual bool CheckCaps() = 0;
    // The parameters every item of the kind starts from; null before the kind is initialised.
    virtual IParamTable* GetParamTable() = 0;
    // A scene context owned by the extension took a new extension context with a material while
    // it carried the extension's parameter table.
    virtual void OnExtContext(ExtContext& context) = 0;
    // The material whose variables scripts set, or null; the caller takes no reference.
    virtual IMaterial* GetMaterial() = 0;
    // Draws with the technique of that shader file from now on; kinds without a shader of their own
    // ignore it.
    virtual void ResetShaderTech(const char* shaderPath, const char* techniqueName) = 0;
};

// Type numbers of the extensions, as the render module offers them to scripts.
enum ExtTechniqueType : uint32_t {
    kExtTechGlow = 1,
    kExtTechHalo = 2,
    kExtTechOutline = 3,
    kExtTechEmphasize = 4,
    kExtTechXRay = 5,
    kExtTechCpuGlow = 6,
    kExtTechPlaneShadow = 7,
    kExtTechSimpleWater = 8,
    kExtTechAdvancedWater = 9,
    kExtTechSmoothOutline = 13,
    kExtTechForegroundBypass = 15,
    kExtTechPrePass = 16,
    kExtTechScreenSpaceOutline = 17,
    kExtTechScreenSpaceSolidOutline = 18,
    kExtTechPreDepth = 19,
};

// Kind of the foreground-bypass extension.
inline constexpr uint32_t kForegroundBypassKind = kExtTechForegroundBypass;

}  // namespace zubo::render
