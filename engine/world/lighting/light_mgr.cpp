/*
 * Passes the day's time to a scene's lights: UpdateDayTime runs a query over the manager's
 * objects, and Test does the work itself, passing over objects that are not a Light.
 */
#include "engine/world/lighting/light_mgr.h"

#include "engine/world/lighting/light.h"
#include "engine/world/space/i_object_mgr.h"

namespace zubo::world {
namespace {

class DayTimeQuery final : public IObjectQuery {
public:
    explicit DayTimeQuery(float seconds) : seconds(seconds) {}
    bool Test(ISpaceObject* object) override {
        if (auto* light = dynamic_cast<Light*>(object))
            light->UpdateDayTime(seconds);
        return true;
    }

private:
    float seconds;
};

}  // namespace

void LightMgr::UpdateDayTime(float seconds) {
    DayTimeQuery query(seconds);
    ForEach(query, nullptr);
}

}  // namespace zubo::world
