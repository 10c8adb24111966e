#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/effects/control_sfx_base.h"
#include "engine/world/sfx/sfx_mtl_variables.h"

namespace zubo::world {

// Switches a post-process of the renderer on while it plays (kind 20) and drives the materials of that
// post-process's commands with the material variables of its description. Effects naming one post-process
// share it: it goes off when the last of those that switched it on stops, and one that was on before the
// first of them took it stays on. Main thread.
class PostProcessSfx final : public ControlSfxBase {
public:
    // A longer name is refused rather than cut into another one.
    static constexpr size_t kNameField = 64;

    PostProcessSfx() : ControlSfxBase(20) {}

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // Off with false.
    void SetActive(bool on) override;
    void Shutdown(bool directly) override;
    void ReleaseResources() override;
    void UpdateFrame() override;
    uint32_t GetMemSize() const override;

    const char* GetPostProcessName() const { return postProcessName; }
    bool HasSwitchedOn() const { return switchedOn; }
    // The effects that hold the post-process of the name on now.
    static int32_t GetHolderCount(const char* name);

private:
    ~PostProcessSfx() override;

    void SwitchOn();
    void SwitchOff();
    // The variables at the fraction on the material of every usable command.
    void ApplyToStages(float fraction);

    char postProcessName[kNameField] = {};
    bool switchedOn = false;
    SfxMtlVariables variables;
};

}  // namespace zubo::world
