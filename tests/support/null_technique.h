/*
 * Answers the technique interface with fixed values, so code that loops over passes can run
 * without a shader or a device. A caller is told there is one pass and that applying it worked,
 * which keeps its draw path going. Searches for annotations, macros and attributes report that
 * nothing was found. The user block is the one piece of state, and it keeps what callers write
 * into it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/i_technique.h"

namespace zubo::testing {

// An effect technique of one pass that draws nothing and names nothing: test doubles derive from
// it and answer only the calls their test looks at.
class NullTechnique : public render::ITechnique {
public:
    void AddRef() override {}
    void Release() override {}
    uint32_t GetKind() override { return 1; }
    const char* GetName() override { return ""; }
    const char* GetLabel() override { return ""; }
    const char* GetDescription() override { return ""; }
    const char* GetSupportedMacros() override { return ""; }
    const char* GetSasAttribute(const char*) override { return nullptr; }
    render::ShaderMacro* GetMacros() override { return nullptr; }
    // Returned by reference, so it needs a real member behind it; a caller's changes are still
    // there on the next call.
    std::vector<uint64_t>& GetUserBlock() override { return userBlock; }
    render::ParamTable* GetParamTable() override { return nullptr; }
    // The count is written without a test, so the pointer must be valid.
    bool GetPassCount(uint32_t* count) override {
        *count = 1;
        return true;
    }
    // The arguments are ignored: pass 3 succeeds as pass 0 does, although the count is 1.
    bool ApplyPass(uint32_t, uint32_t, uint32_t, uint32_t) override { return true; }
    void NotifyDevice() override {}
    bool IsAlphaBlend() override { return false; }
    bool IsDepthWrite() override { return true; }
    bool IsPlaceholder() override { return false; }
    // 65535 is the largest uint16_t, so the answer cannot be mistaken for index 0.
    uint16_t GetSamplerIndex(uint32_t) override { return 65535; }
    void ReservedA(uint32_t) override {}
    void ReservedB(uint32_t) override {}
    // A false answer leaves the output as the caller had it; the other annotation and macro
    // queries do the same.
    bool GetAnnotationInt(const char*, int32_t*) override { return false; }
    bool GetAnnotationBool(const char*, bool*) override { return false; }
    bool GetParamAnnotation(uint32_t, const char*, uint32_t*) override { return false; }
    bool ReservedC(uint32_t) override { return false; }
    bool GetSupportedMacro(uint32_t, render::SupportedMacroRecord*) override { return false; }
    bool FindSupportedMacro(const char*, render::SupportedMacroRecord*) override { return false; }
    void AddListener(render::ITechniqueListener*) override {}
    void RemoveListener(render::ITechniqueListener*) override {}
    void SetName(const char*) override {}
    uint8_t GetPassQueueId(uint32_t) override { return 0; }
    std::shared_ptr<render::IPostProcessTarget> GetRenderTarget() override { return nullptr; }

private:
    std::vector<uint64_t> userBlock;
};

}  // namespace zubo::testing
