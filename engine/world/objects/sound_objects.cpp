/*
 * Makes speakers and area reverbs on the heap and hands them to the caller; a reverb that refuses
 * its preset is released and comes back as null.
 */
#include "engine/world/objects/sound_objects.h"

#include "engine/world/objects/area_reverb.h"
#include "engine/world/objects/speaker.h"

namespace zubo::world {

SoundObjects& SoundObjects::Instance() {
    static SoundObjects objects;
    return objects;
}

ISpeaker* SoundObjects::MakeSpeaker(bool autoPlay) { return new Speaker(autoPlay); }

ISpaceObject* SoundObjects::MakeAreaReverb(const char* preset) {
    auto* reverb = new AreaReverb;
    if (!reverb->SetPreset(preset)) {
        reverb->Release();
        return nullptr;
    }
    return reverb;
}

}  // namespace zubo::world
