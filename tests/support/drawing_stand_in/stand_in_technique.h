#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_technique.h"

namespace zubo::render::stand_in {

// A technique of the tests: a kind, passes with the queues they name, a bound post-process
// target, and the colour the drawing stand-in fills an item's rectangle with.
class StandInTechnique final : public ITechnique {
public:
    explicit StandInTechnique(std::vector<uint8_t> passQueues = {0}, uint32_t kind = 1)
        : passQueues(std::move(passQueues)), kind(kind) {}

    void AddRef() override { ++references; }
    void Release() override { --references; }
    uint32_t GetKind() override { return kind; }
    const char* GetName() override { return name.c_str(); }
    const char* GetLabel() override { return ""; }
    const char* GetDescription() override { return ""; }
    const char* GetSupportedMacros() override { return ""; }
    const char* GetSasAttribute(const char*) override { return nullptr; }
    ShaderMacro* GetMacros() override { return nullptr; }
    std::vector<uint64_t>& GetUserBlock() override { return userBlock; }
    ParamTable* GetParamTable() override { return nullptr; }
    bool GetPassCount(uint32_t* count) override {
        *count = static_cast<uint32_t>(passQueues.size());
        return true;
    }
    bool ApplyPass(uint32_t, uint32_t, uint32_t, uint32_t) override { return true; }
    void NotifyDevice() override {}
    bool IsAlphaBlend() override { return false; }
    bool IsDepthWrite() override { return true; }
    bool IsPlaceholder() override { return false; }
    uint16_t GetSamplerIndex(uint32_t) override { return 65535; }
    void ReservedA(uint32_t) override {}
    void ReservedB(uint32_t) override {}
    bool GetAnnotationInt(const char*, int32_t*) override { return false; }
    bool GetAnnotationBool(const char*, bool*) override { return false; }
    bool GetParamAnnotation(uint32_t, const char*, uint32_t*) override { return false; }
    bool ReservedC(uint32_t) override { return false; }
    bool GetSupportedMacro(uint32_t, SupportedMacroRecord*) override { return false; }
    bool FindSupportedMacro(const char*, SupportedMacroRecord*) override { return false; }
    void AddListener(ITechniqueListener*) override {}
    void RemoveListener(ITechniqueListener*) override {}
    void SetName(const char* text) override { name = text; }
    uint8_t GetPassQueueId(uint32_t pass) override { return pass < passQueues.size() ? passQueues[pass] : 0; }
    std::shared_ptr<IPostProcessTarget> GetRenderTarget() override { return target; }

    std::vector<uint8_t> passQueues;
    uint32_t kind;
    std::shared_ptr<IPostProcessTarget> target;
    // Red, green, blue and alpha, each 0 to 1.
    std::array<float, 4> color{1, 1, 1, 1};
    std::string name = "stand_in::solid";
    int references = 1;
    std::vector<uint64_t> userBlock;
};

}  // namespace zubo::render::stand_in
