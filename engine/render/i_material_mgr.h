#pragma once

#include <cstdint>

namespace zubo::render {

class IMaterial;

// The material manager; each material comes with one reference for the caller.
class IMaterialMgr {
public:
    // A new empty material; null when none can be made.
    virtual IMaterial* CreateMaterial() = 0;
    // The material of its own material file; null when it cannot be loaded.
    virtual IMaterial* LoadMaterialFile(const char* path) = 0;
    // A later value of a name replaces the earlier one.
    virtual void SetGlobalMacro(const char* name, const char* value) = 0;
    // Materials whose macro sets declare a global macro take its value and remake their techniques;
    // how many did.
    virtual uint32_t ApplyGlobalMacros() = 0;
    // The effect quality the next techniques and effects whose macros declare "SP_QUALITY_LEVEL" are
    // built at; materials built before keep theirs until the global macro is applied.
    virtual void SetQualityLevel(int32_t level) = 0;
    virtual int32_t GetQualityLevel() = 0;

protected:
    virtual ~IMaterialMgr() = default;
};

}  // namespace zubo::render
