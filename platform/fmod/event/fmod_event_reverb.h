#pragma once

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct EventSystemCore;
struct ReverbZone;
}  // namespace fmodstandin

namespace FMOD {

// A reverb placed in the world: full within its minimum distance of the listener, fading out to its
// maximum distance.
class EventReverb {
public:
    FMOD_RESULT release();
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance);
    FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);

    // The stand-in's own.
    EventReverb(fmodstandin::EventSystemCore& system, fmodstandin::ReverbZone* zone) : system(system), zone(zone) {}
    ~EventReverb();

private:
    fmodstandin::EventSystemCore& system;
    fmodstandin::ReverbZone* zone;
};

}  // namespace FMOD
