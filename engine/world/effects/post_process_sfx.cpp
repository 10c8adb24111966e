/*
 * Holds a named renderer post-process on while an effect plays and feeds its materials from the
 * effect's variables each frame. Effects share a post-process through a count kept by name: the
 * first holder switches it on if needed, and the last one restores what the first found. Switching
 * on happens in UpdateFrame, while deactivation, shutdown, release, new data and destruction each
 * give the hold back.
 */
#include "engine/world/effects/post_process_sfx.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/sfx_control_data.h"
#include "engine/world/sfx/sfx_material_params.h"

namespace zubo::world {
namespace {

struct Holders {
    int32_t count = 0;
    // On before the first holder switched it on: the last one leaves it on.
    bool wasOn = false;
};

// By post-process name; main thread.
std::map<std::string, Holders>& AllHolders() {
    static std::map<std::string, Holders> holders;
    return holders;
}

render::IRenderer* Renderer() { return GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer); }

bool IsActiveNow(render::IRenderer& renderer, const char* name) {
    std::vector<std::string> active;
    renderer.GetActivePostProcesses(active);
    for (const std::string& each : active) {
        if (each == name)
            return true;
    }
    return false;
}

// Every command of the post-process with a material.
template <typename Visit>
void ForEachStage(const char* name, Visit visit) {
    render::IRenderer* renderer = Renderer();
    if (renderer == nullptr || name[0] == '\0')
        return;
    const int32_t count = renderer->GetPostProcessCmdCount(name);
    for (int32_t i = 0; i < count; ++i) {
        if (render::IMaterial* material = renderer->GetPostProcessMaterial(name, i)) {
            // The wrapper lives for one visit only, so a visitor must not keep its address.
            SfxMaterialParams stage(*material);
            visit(stage);
        }
    }
}

}  // namespace

PostProcessSfx::~PostProcessSfx() { SwitchOff(); }

int32_t PostProcessSfx::GetHolderCount(const char* name) {
    // A lookup with find, because indexing the map would add an empty entry for each name asked
    // about.
    const auto found = AllHolders().find(name);
    return found != AllHolders().end() ? found->second.count : 0;
}

bool PostProcessSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is checked before the cast below, which does no checking itself.
    if (data == nullptr || data->GetKind() != SfxBaseData::kPostProcess || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = static_cast<const PostProcessFxData&>(*data);
    // The hold is filed under the old name, so it must be given back before the name is
    // overwritten.
    SwitchOff();
    postProcessName[0] = '\0';
    // The field holds 63 characters and the terminator. A refused name stays empty, which makes
    // switching on and the stage visits do nothing, though the init still succeeds.
    if (std::strlen(described.postProcessName) >= kNameField)
        common::LogError("post-process sfx %s: the post-process name %s is longer than %d characters", GetSfxName(),
                         described.postProcessName, static_cast<int32_t>(kNameField - 1));
    else
        std::strcpy(postProcessName, described.postProcessName);
    variables.Assign(described.shader);
    ForEachStage(postProcessName, [this](SfxMaterialParams& stage) { variables.BindTextures(stage); });
    return true;
}

void PostProcessSfx::SetActive(bool on) {
    ControlSfxBase::SetActive(on);
    if (!on)
        SwitchOff();
}

void PostProcessSfx::Shutdown(bool directly) {
    SwitchOff();
    SfxBase::Shutdown(directly);
}

void PostProcessSfx::ReleaseResources() {
    SwitchOff();
    variables.ReleaseTextures();
    ControlSfxBase::ReleaseResources();
}

void PostProcessSfx::UpdateFrame() {
    ControlSfxBase::UpdateFrame();
    if (state == kShuttingDown) {
        Shutdown(false);
        return;
    }
    // An effect that is active but not renderable keeps a hold it already has; only its variables
    // stop moving.
    if (state != kActive || !IsRenderable())
        return;
    // Called every frame, but it returns early once the hold is taken; until then it tries again,
    // for instance when no renderer was there before.
    SwitchOn();
    ApplyToStages(LifeFraction(curTime, lifeSpan));
}

void PostProcessSfx::ApplyToStages(float fraction) {
    ForEachStage(postProcessName, [this, fraction](SfxMaterialParams& stage) { variables.ApplyTo(fraction, stage); });
}

void PostProcessSfx::SwitchOn() {
    render::IRenderer* renderer = Renderer();
    if (switchedOn || renderer == nullptr || postProcessName[0] == '\0')
        return;
    Holders& holders = AllHolders()[postProcessName];
    // If two effects share a name, the first raises the count to 1 and switches on, the second
    // only makes it 2. Whichever stops first brings it back to 1 and changes nothing on screen.
    if (holders.count == 0) {
        holders.wasOn = IsActiveNow(*renderer, postProcessName);
        if (!holders.wasOn)
            renderer->SetPostProcessActive(postProcessName, true);
    }
    ++holders.count;
    switchedOn = true;
}

void PostProcessSfx::SwitchOff() {
    if (!switchedOn)
        return;
    // Cleared first, so that the several paths that end here lower the count once per hold.
    switchedOn = false;
    const auto found = AllHolders().find(postProcessName);
    if (found == AllHolders().end())
        return;
    if (--found->second.count > 0)
        return;
    // Copied out because erasing the entry ends the life of what the iterator points to.
    const bool wasOn = found->second.wasOn;
    AllHolders().erase(found);
    if (render::IRenderer* renderer = Renderer(); renderer != nullptr && !wasOn)
        renderer->SetPostProcessActive(postProcessName, false);
}

uint32_t PostProcessSfx::GetMemSize() const {
    // The call skips ControlSfxBase, so the size difference covers that class's members as well as
    // this one's.
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(PostProcessSfx) - sizeof(SfxBase)) +
           variables.GetMemSize();
}

}  // namespace zubo::world
