/*
 * Filters the offered objects by type mask and appends each to the bound list that fits, if there
 * is one.
 */
#include "engine/world/space/frustum_query.h"

#include "engine/world/space/i_light.h"

namespace zubo::world {

void FrustumQuery::Visit(ISpaceObject* object) {
    const int32_t kind = object->GetType();
    if ((mask & static_cast<uint32_t>(kind)) == 0)
        return;
    // A disabled light is dropped here and never reaches objects.
    if (kind == kLightObject) {
        if (lights != nullptr && static_cast<ILight*>(object->AsVisibleObject())->IsEnabled())
            lights->push_back(object);
        return;
    }
    if (objects != nullptr)
        objects->push_back(object);
}

}  // namespace zubo::world
