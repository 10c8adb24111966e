/*
 * Places, configures and switches a reverb zone that is kept in the sound system's list of zones.
 * The EventReverb holds a plain pointer to the zone, which EventSystem::createEventReverb makes
 * and release deletes.
 */
#include "platform/fmod/event/fmod_event_reverb.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/event/event_core.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace FMOD {

using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

EventReverb::~EventReverb() = default;

FMOD_RESULT EventReverb::release() {
    LibraryGuard guard(LibraryLock());
    auto& zones = system.system->Core().zones;
    // The zone leaves the sound system's list before it is deleted, so the list doesn't keep a
    // dead pointer.
    zones.erase(std::remove(zones.begin(), zones.end(), zone), zones.end());
    delete zone;
    auto& reverbs = system.reverbs;
    // EventSystem::release loops until this list is empty and relies on the removal.
    reverbs.erase(std::remove(reverbs.begin(), reverbs.end(), this), reverbs.end());
    delete this;
    return FMOD_OK;
}

FMOD_RESULT EventReverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance) {
    LibraryGuard guard(LibraryLock());
    // NaN needs its own test, since it would slip through both range checks: a comparison with it
    // is false. Equal distances are allowed: 5 and 5 pass, 5 and 4 don't.
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance) || mindistance < 0.0f || maxdistance < mindistance)
        return FMOD_ERR_INVALID_PARAM;
    // Null keeps the old position. All checks come before the first store, so a refused call
    // changes nothing.
    if (position != nullptr) {
        if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
            return FMOD_ERR_INVALID_FLOAT;
        zone->position = *position;
    }
    zone->minDistance = mindistance;
    zone->maxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT EventReverb::get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance) {
    LibraryGuard guard(LibraryLock());
    if (position != nullptr)
        *position = zone->position;
    if (mindistance != nullptr)
        *mindistance = zone->minDistance;
    if (maxdistance != nullptr)
        *maxdistance = zone->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT EventReverb::setProperties(const FMOD_REVERB_PROPERTIES* props) {
    LibraryGuard guard(LibraryLock());
    if (props == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    zone->properties = *props;
    // The copy above serves getProperties; the reverb itself takes its settings here.
    zone->reverb.Configure(*props);
    return FMOD_OK;
}

FMOD_RESULT EventReverb::getProperties(FMOD_REVERB_PROPERTIES* props) {
    LibraryGuard guard(LibraryLock());
    if (props == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *props = zone->properties;
    return FMOD_OK;
}

FMOD_RESULT EventReverb::setActive(bool active) {
    LibraryGuard guard(LibraryLock());
    zone->active = active;
    return FMOD_OK;
}

FMOD_RESULT EventReverb::getActive(bool* active) {
    LibraryGuard guard(LibraryLock());
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = zone->active;
    return FMOD_OK;
}

}  // namespace FMOD
