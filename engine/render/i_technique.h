#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zubo::render {

class ParamTable;
class ShaderMacro;
class ITechniqueListener;
class IPostProcessTarget;
struct SupportedMacroRecord;

// A drawing technique: a named, shared, counted object that knows its passes, binds parameter
// values and applies one pass after another. The slots are those every technique offers.
class ITechnique {
public:
    virtual ~ITechnique() = default;
    // Safe from any thread.
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual uint32_t GetKind() = 0;
    // "file::tech".
    virtual const char* GetName() = 0;
    virtual const char* GetLabel() = 0;
    virtual const char* GetDescription() = 0;
    virtual const char* GetSupportedMacros() = 0;
    // Null when no attribute has the key.
    virtual const char* GetSasAttribute(const char* key) = 0;
    virtual ShaderMacro* GetMacros() = 0;
    virtual std::vector<uint64_t>& GetUserBlock() = 0;
    virtual ParamTable* GetParamTable() = 0;
    virtual bool GetPassCount(uint32_t* count) = 0;
    virtual bool ApplyPass(uint32_t pass, uint32_t a, uint32_t b, uint32_t c) = 0;
    virtual void NotifyDevice() = 0;
    virtual bool IsAlphaBlend() = 0;
    virtual bool IsDepthWrite() = 0;
    virtual bool IsPlaceholder() = 0;
    // 65535: no sampler.
    virtual uint16_t GetSamplerIndex(uint32_t param) = 0;
    virtual void ReservedA(uint32_t x) = 0;
    virtual void ReservedB(uint32_t x) = 0;
    virtual bool GetAnnotationInt(const char* name, int32_t* out) = 0;
    virtual bool GetAnnotationBool(const char* name, bool* out) = 0;
    // The first value word of the annotation entry of the parameter with that name hash.
    virtual bool GetParamAnnotation(uint32_t paramNameHash, const char* name, uint32_t* out) = 0;
    virtual bool ReservedC(uint32_t x) = 0;
    // Copies of the effect's supported-macro records.
    virtual bool GetSupportedMacro(uint32_t index, SupportedMacroRecord* out) = 0;
    virtual bool FindSupportedMacro(const char* name, SupportedMacroRecord* out) = 0;
    virtual void AddListener(ITechniqueListener* listener) = 0;
    virtual void RemoveListener(ITechniqueListener* listener) = 0;
    // At most 255 characters are kept.
    virtual void SetName(const char* name) = 0;
    // The queue a pass is drawn in; 0 when the pass names none (it takes the draw item's).
    virtual uint8_t GetPassQueueId(uint32_t pass) = 0;
    // The post-process target the technique draws into; empty when it is not bound to one.
    virtual std::shared_ptr<IPostProcessTarget> GetRenderTarget() = 0;
};

}  // namespace zubo::render
