#pragma once

#include <cstdint>

#include "engine/world/space/live_object_set.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::render {
class ITexture;
class ITextureGroup;
}  // namespace zubo::render

namespace zubo::world {

class SimUiObject;

// Every live sim-UI object; those left at the world's end are logged and destroyed. One per process.
class SimUiObjectFactory final : public IWorldUnit {
public:
    static SimUiObjectFactory& Instance();

    // The caller's until a scene takes it.
    SimUiObject* CreateFromTexture(render::ITexture* texture, int32_t depth);
    SimUiObject* CreateFromTextureGroup(render::ITextureGroup* group, int32_t depth);
    void Forget(SimUiObject* object) { live.Remove(object); }
    size_t GetLiveCount() const { return live.Count(); }
    void Shutdown() override;

private:
    SimUiObjectFactory() = default;

    LiveObjectSet<SimUiObject> live;
};

}  // namespace zubo::world
