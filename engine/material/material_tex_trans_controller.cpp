/*
 * Owns the texture transforms of a material's stages and steps those that have an effect. Stages
 * are made on demand, when the controller is enabled, read or copied into, and each is handed the
 * address of the controller's changed byte. Setters reach a stage by index and raise that byte;
 * the next Update of an enabled controller then brings the active list up to date before it
 * advances the clocks. The list borrows raw pointers from the owning slots, so a slot must not be
 * emptied while its stage is listed.
 */
#include "engine/material/material_tex_trans_controller.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/i_serializer.h"

namespace zubo::render {
namespace {

// A document stage count: one stage when "TextureTransSlots" reads true, else this many.
constexpr uint32_t kDocumentStageCount = 8;

}  // namespace

MaterialTexTransController::MaterialTexTransController(IAnimatedListHook* hook, const FrameTimeControl* frameTime)
    : hook(hook), frameTime(frameTime) {}

MaterialTexTransController::~MaterialTexTransController() = default;

// Null means either an index out of range or a slot whose stage has not been made yet.
MaterialTexTrans* MaterialTexTransController::GetStage(uint32_t index) {
    return index < kStageCount ? stages[index].get() : nullptr;
}

const MaterialTexTrans* MaterialTexTransController::Stage(uint32_t index) const {
    return index < kStageCount ? stages[index].get() : nullptr;
}

// The index is not tested, so callers must keep it below kStageCount. The stage keeps a pointer to
// this object's changed byte, so the controller must stay at the same address while its stages
// live. An existing stage is returned with its settings intact.
MaterialTexTrans& MaterialTexTransController::MakeStage(uint32_t index) {
    if (stages[index] == nullptr) {
        stages[index] = std::make_unique<MaterialTexTrans>(frameTime, &changed);
        changed = 1;
    }
    return *stages[index];
}

void MaterialTexTransController::SetEnabled(bool on) {
    // Compared before enabled is overwritten, so the hook hears only of real switches.
    if (on != enabled) {
        if (hook != nullptr) {
            hook->MarkAnimatedListStale();
        }
        changed = 1;
    }
    enabled = on;
    // Runs even if the controller was already enabled, which fills slots still empty. Switching
    // off keeps the stages and their settings for the next time.
    if (on) {
        for (uint32_t i = 0; i < kStageCount; ++i) {
            MakeStage(i).SetStageIndex(i);
        }
    }
}

// Shared path of the stage setters. False means there was no stage and nothing happened. The
// active list is not altered here, only marked as out of date.
template <typename Change>
bool MaterialTexTransController::ChangeStage(uint32_t index, Change change) {
    MaterialTexTrans* stage = GetStage(index);
    if (stage == nullptr) {
        return false;
    }
    change(*stage);
    changed = 1;
    return true;
}

bool MaterialTexTransController::SetUSpeed(uint32_t stage, float speed) {
    return ChangeStage(stage, [speed](MaterialTexTrans& s) { s.SetUSpeed(speed); });
}

bool MaterialTexTransController::SetVSpeed(uint32_t stage, float speed) {
    return ChangeStage(stage, [speed](MaterialTexTrans& s) { s.SetVSpeed(speed); });
}

bool MaterialTexTransController::SetRotateSpeed(uint32_t stage, float speed) {
    return ChangeStage(stage, [speed](MaterialTexTrans& s) { s.SetRotateSpeed(speed); });
}

bool MaterialTexTransController::SetRotation(uint32_t stage, float angle, const float center[2]) {
    // center is captured as a pointer, which works because ChangeStage runs the lambda before it
    // returns.
    return ChangeStage(stage, [angle, center](MaterialTexTrans& s) { s.SetRotation(angle, center); });
}

bool MaterialTexTransController::SetOffset(uint32_t stage, float u, float v) {
    return ChangeStage(stage, [u, v](MaterialTexTrans& s) { s.SetOffset(u, v); });
}

bool MaterialTexTransController::SetMirrorRepeat(uint32_t stage, uint8_t bits) {
    return ChangeStage(stage, [bits](MaterialTexTrans& s) { s.SetMirrorRepeat(bits); });
}

bool MaterialTexTransController::SetScale(uint32_t stage, float u, float v) {
    return ChangeStage(stage, [u, v](MaterialTexTrans& s) { s.SetScale(u, v); });
}

// When this returns false the caller's output variables are left unwritten, so the result has to
// be tested before they are used.
template <typename Look>
bool MaterialTexTransController::ReadStage(uint32_t index, Look look) const {
    const MaterialTexTrans* stage = Stage(index);
    if (stage == nullptr) {
        return false;
    }
    look(*stage);
    return true;
}

bool MaterialTexTransController::GetOffset(uint32_t stage, float& u, float& v) const {
    return ReadStage(stage, [&u, &v](const MaterialTexTrans& s) { s.GetOffset(u, v); });
}

bool MaterialTexTransController::GetUSpeed(uint32_t stage, float& speed) const {
    return ReadStage(stage, [&speed](const MaterialTexTrans& s) { speed = s.GetUSpeed(); });
}

bool MaterialTexTransController::GetVSpeed(uint32_t stage, float& speed) const {
    return ReadStage(stage, [&speed](const MaterialTexTrans& s) { speed = s.GetVSpeed(); });
}

bool MaterialTexTransController::GetRotateSpeed(uint32_t stage, float& speed) const {
    return ReadStage(stage, [&speed](const MaterialTexTrans& s) { speed = s.GetRotateSpeed(); });
}

bool MaterialTexTransController::GetRotation(uint32_t stage, float& angle, float center[2]) const {
    return ReadStage(stage, [&angle, center](const MaterialTexTrans& s) { s.GetRotation(angle, center); });
}

bool MaterialTexTransController::GetMirrorRepeat(uint32_t stage, uint8_t& bits) const {
    return ReadStage(stage, [&bits](const MaterialTexTrans& s) { bits = s.GetMirrorRepeat(); });
}

bool MaterialTexTransController::GetScale(uint32_t stage, float& u, float& v) const {
    return ReadStage(stage, [&u, &v](const MaterialTexTrans& s) { s.GetScale(u, v); });
}

// Edits the list instead of building it anew, so stages that still qualify keep their places and
// new ones go to the end. If stage 2 gains a transform in one rebuild and stage 0 in a later one,
// the order is 2, 0.
void MaterialTexTransController::RebuildActiveList() {
    for (const std::unique_ptr<MaterialTexTrans>& stage : stages) {
        const bool qualifies = stage != nullptr && stage->HasTransform();
        const auto listed = std::find(active.begin(), active.end(), stage.get());
        if (qualifies && listed == active.end()) {
            active.push_back(stage.get());
        } else if (!qualifies && stage != nullptr && listed != active.end()) {
            active.erase(listed);
        }
    }
    changed = 0;
}

void MaterialTexTransController::Update() {
    if (!enabled) {
        return;
    }
    // The rebuild comes before the clocks, so a stage changed since the last update already moves
    // in this one. While disabled, the byte stays set and is handled by the first update after
    // enabling.
    if (changed != 0) {
        RebuildActiveList();
    }
    for (MaterialTexTrans* stage : active) {
        stage->AdvanceClocks();
    }
}

void MaterialTexTransController::Restart() {
    // Copied first: restarting a stage recomputes it, which may not reorder the list meanwhile.
    const std::vector<MaterialTexTrans*> listed = active;
    for (size_t k = 0; k < listed.size(); ++k) {
        if (stages[k] != nullptr) {
            stages[k]->Restart();
        }
        listed[k]->Restart();
    }
}

void MaterialTexTransController::Read(ISerializer& serializer) {
    // Tested first because EnterOrAddChild, as its name says, may add the child. Without it the
    // controller is switched off, and stages already made keep their settings.
    if (!serializer.HasChild("TextureStageState")) {
        enabled = false;
        return;
    }
    serializer.EnterOrAddChild("TextureStageState");
    // Starts at 0 so that a value the serializer does not write counts as off.
    int32_t on = 0;
    serializer.GetBasicValue(kValueBool, "TextureTrans", &on);
    enabled = on != 0;
    if (enabled) {
        int32_t slots = 0;
        serializer.GetBasicValue(kValueBool, "TextureTransSlots", &slots);
        // With the slots value set only Stage0 is read, and stages made earlier in other slots
        // stay as they are.
        const uint32_t count = slots != 0 ? 1 : kDocumentStageCount;
        for (uint32_t i = 0; i < count; ++i) {
            MaterialTexTrans& stage = MakeStage(i);
            char name[16];
            // The names run from Stage0 to Stage7, seven bytes with the terminator, so they fit
            // the buffer.
            std::snprintf(name, sizeof(name), "Stage%u", i);
            if (serializer.HasChild(name)) {
                serializer.EnterOrAddChild(name);
                stage.Read(serializer);
                serializer.LeaveChild();
            } else {
                // A missing child reads like an empty one.
                stage.ResetToDefaults();
            }
            // Set after the read, so the slot number holds whatever the stage's own data left
            // there.
            stage.SetStageIndex(i);
        }
    }
    // Balances the EnterOrAddChild above and is reached with the transforms switched off as well.
    serializer.LeaveChild();
    // Needed because ResetToDefaults changes a stage's flags without raising the byte.
    changed = 1;
}

// A disabled source passes on only its flag; the stages here are then left untouched.
void MaterialTexTransController::CopyFrom(const MaterialTexTransController& other) {
    enabled = other.enabled;
    if (enabled) {
        for (uint32_t i = 0; i < kStageCount; ++i) {
            MaterialTexTrans& stage = MakeStage(i);
            if (other.stages[i] != nullptr) {
                stage.CopyFrom(*other.stages[i]);
            } else {
                // A slot the source never made resets the one here, so no earlier transform
                // survives the copy. The index is set by hand because there are no source settings
                // to bring it.
                stage.ResetToDefaults();
                stage.SetStageIndex(i);
            }
        }
    }
    changed = 1;
}

}  // namespace zubo::render
