#pragma once

#include <atomic>

#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/live_object_set.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::world {

// Makes and names the decals ("Decal_0", ...): pixel decals while they are switched on and the decal
// unit supports them, else vertex decals around a renderer decal. Keeps every live decal; decals may be
// made on loader threads. One per process.
class DecalObjFactory final : public IDecalFactory {
public:
    static DecalObjFactory& Instance();

    // The maker of the decal objects (not owned), the program's own until another is set; none makes no
    // decal.
    void SetMaker(IDecalObjectMaker* value) { maker = value; }
    IDecalObjectMaker* GetMaker() const { return maker; }
    // Logs "pixel decal enable: %s".
    void SetPixelDecal(bool on) override;
    bool IsPixelDecalEnabled() const { return pixelDecal.load(); }
    IDecalObject* CreateDecal(render::ITexture* texture) override;
    // A decal leaves the set in its own release.
    void Forget(IDecalObject* decal) { live.Remove(decal); }
    size_t GetLiveCount() const { return live.Count(); }
    // Warns of and destroys the decals still alive.
    void Clear() override;

private:
    DecalObjFactory();

    LiveObjectSet<IDecalObject> live;
    UniqueNameGenerator names{"Decal"};
    std::atomic<bool> pixelDecal{true};
    IDecalObjectMaker* maker = nullptr;
};

}  // namespace zubo::world
