#pragma once

#include <cstdint>

namespace zubo::world {

// The material side of fading a model out: its blend mode, the mode kept while it fades, and its
// alpha byte.
class IFadeMaterial {
public:
    static constexpr int32_t kNoSavedBlendMode = -1;
    // The mode a fading material is switched to.
    static constexpr int32_t kFadingBlendMode = 2;
    // The mode a group's fade ends in.
    static constexpr int32_t kOpaqueBlendMode = 1;

    virtual int32_t GetBlendMode() const = 0;
    virtual void SetBlendMode(int32_t mode) = 0;
    // kNoSavedBlendMode while none is kept.
    virtual int32_t GetSavedBlendMode() const = 0;
    virtual void SetSavedBlendMode(int32_t mode) = 0;
    // False when the material has no alpha.
    virtual bool GetAlpha(uint8_t& out) const = 0;
    virtual void SetAlpha(uint8_t alpha) = 0;

protected:
    ~IFadeMaterial() = default;
};

// What the scene's hiding volume fades of a model (kind 4): the materials of its sub-meshes and the
// model switch it turns off while the model fades. Main thread.
class IFadingModel {
public:
    virtual uint32_t GetFadeSubMeshCount() const = 0;
    // Null for an index past the last sub-mesh.
    virtual IFadeMaterial* GetFadeMaterial(uint32_t subMesh) = 0;
    virtual void SetFadeSwitch(bool on) = 0;

protected:
    ~IFadingModel() = default;
};

// The steps every fading model goes through: its materials switched to the fading blend mode with full
// alpha (the first one keeping the mode it had) and the model switch off; one alpha for all; the kept
// mode back and the switch on.
void PrepareModelFading(IFadingModel& model);
void SetModelAlpha(IFadingModel& model, uint8_t alpha);
void RestoreModel(IFadingModel& model);

}  // namespace zubo::world
