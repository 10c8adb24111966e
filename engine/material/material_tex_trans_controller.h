#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/material/material_tex_trans.h"
#include "engine/render/i_material_tex_trans_controller.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::render {

class ISerializer;

// A material instance's texture transforms: 16 stage slots, and the list of the stages that
// transform, rebuilt at the next Update after any change.
class MaterialTexTransController final : public IMaterialTexTransController {
public:
    static constexpr uint32_t kStageCount = 16;

    // The hook hears of every switch on or off (null: nobody); clocks advance by the frame time
    // control (null: the process-wide one).
    explicit MaterialTexTransController(IAnimatedListHook* hook = nullptr, const FrameTimeControl* frameTime = nullptr);
    ~MaterialTexTransController() override;
    MaterialTexTransController(const MaterialTexTransController&) = delete;
    MaterialTexTransController& operator=(const MaterialTexTransController&) = delete;

    MaterialTexTrans* GetStage(uint32_t index) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled; }
    bool SetUSpeed(uint32_t stage, float speed) override;
    bool SetVSpeed(uint32_t stage, float speed) override;
    bool SetRotateSpeed(uint32_t stage, float speed) override;
    bool SetRotation(uint32_t stage, float angle, const float center[2]) override;
    bool SetOffset(uint32_t stage, float u, float v) override;
    bool SetMirrorRepeat(uint32_t stage, uint8_t bits) override;
    bool SetScale(uint32_t stage, float u, float v) override;
    bool GetOffset(uint32_t stage, float& u, float& v) const override;
    bool GetUSpeed(uint32_t stage, float& speed) const override;
    bool GetVSpeed(uint32_t stage, float& speed) const override;
    bool GetRotateSpeed(uint32_t stage, float& speed) const override;
    bool GetRotation(uint32_t stage, float& angle, float center[2]) const override;
    bool GetMirrorRepeat(uint32_t stage, uint8_t& bits) const override;
    bool GetScale(uint32_t stage, float& u, float& v) const override;
    void Update() override;
    void Restart() override;

    // The material document's "TextureStageState" child of the element under the cursor. The
    // enabled state is taken as read, without the hook: the material reader tells the manager.
    void Read(ISerializer& serializer);
    // Takes the other's enabled state and, when enabled, copies of all its stages.
    void CopyFrom(const MaterialTexTransController& other);
    const std::vector<MaterialTexTrans*>& GetActiveStages() const { return active; }
    // Until the next change the controller transforms no stage.
    void ClearActiveStages() { active.clear(); }
    bool IsChanged() const { return changed != 0; }
    void MarkChanged() { changed = 1; }

private:
    MaterialTexTrans& MakeStage(uint32_t index);
    const MaterialTexTrans* Stage(uint32_t index) const;
    // Runs the change on an existing stage and marks the controller changed.
    template <typename Change>
    bool ChangeStage(uint32_t index, Change change);
    // Hands an existing stage to the look; false without one.
    template <typename Look>
    bool ReadStage(uint32_t index, Look look) const;
    void RebuildActiveList();

    IAnimatedListHook* hook;
    const FrameTimeControl* frameTime;
    bool enabled = false;
    uint8_t changed = 0;
    std::array<std::unique_ptr<MaterialTexTrans>, kStageCount> stages;
    std::vector<MaterialTexTrans*> active;
};

}  // namespace zubo::render
