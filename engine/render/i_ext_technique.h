#pragma once

#include <cstdint>

namespace zubo::render {

struct ExtContext;
class IMaterial;

// A technique extension (glow, outline, water, ...) as scene contexts see it.
class IExtTechnique {
public:
    virtual ~IExtTechnique() = default;
    // The kind's type number; extension contexts are filed under it.
    virtual uint32_t GetType() = 0;
    // A scene context owned by the extension took a new extension context with a material while
    // it carried the extension's parameter table.
    virtual void OnExtContext(ExtContext& context) = 0;
    // The material whose variables scripts set, or null; the caller takes no reference.
    virtual IMaterial* GetMaterial() = 0;
    // Draws with the technique of that shader file from now on.
    virtual void ResetShaderTech(const char* shaderPath, const char* techniqueName) = 0;
};

// Kind of the foreground-bypass extension.
inline constexpr uint32_t kForegroundBypassKind = 15;

}  // namespace zubo::render
