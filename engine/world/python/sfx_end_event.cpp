/*
 * Decides when an effect's end event is ready and finds the queued event of a given callable.
 */
#include "engine/world/python/sfx_end_event.h"

#include "engine/world/effects/sfx_base.h"

namespace zubo::world {

bool SfxEndEvent::IsReady() { return effect->GetState() == ISfxBase::kShutdown; }

bool SfxEndEvent::IsFor(const void* object) { return object == static_cast<const void*>(effect); }

bool SfxEventQuery::Visit(common::IEvent* event) {
    // True keeps the walk going past other events.
    if (dynamic_cast<SfxEndEvent*>(event) == nullptr || !event->Matches(callable))
        return true;
    found = event;
    return false;
}

}  // namespace zubo::world
