/*
 * Gives the skeletal-animation data manager a factory that returns a new GisData on each call.
 */
#include "engine/world/anim/skel_anims_registration.h"

#include "engine/world/anim/gis_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"

namespace zubo::world {

void RegisterSkelAnimsData() {
    SkelAnimsDataMgr::Instance().SetFactory([]() -> SkelAnimsData* { return new GisData(); });
}

}  // namespace zubo::world
