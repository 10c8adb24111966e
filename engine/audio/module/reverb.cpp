/*
 * Forwards the calls on a reverb zone to the event library's reverb; after Purge has dropped that
 * pointer the setters do nothing and IsActive answers false.
 */
#include "engine/audio/module/reverb.h"

#include "engine/audio/module/audio.h"
#include "engine/audio/module/fmod_check.h"
#include "platform/fmod/event/fmod_event_reverb.h"

namespace zubo::audio {

Reverb::~Reverb() { Purge(); }

void Reverb::Set3DAttributes(const float* position, float minDistance, float maxDistance) {
    if (reverb == nullptr || position == nullptr)
        return;
    const FMOD_VECTOR at{position[0], position[1], position[2]};
    CheckFmod("Reverb::Set3DAttributes", reverb->set3DAttributes(&at, minDistance, maxDistance));
}

void Reverb::Release() {
    // ForgetReverb gets the pointer while the object is still whole; the delete then purges
    // through the destructor.
    audio.ForgetReverb(this);
    delete this;
}

void Reverb::SetActive(bool active) {
    if (reverb != nullptr)
        CheckFmod("Reverb::SetActive", reverb->setActive(active));
}

bool Reverb::IsActive() {
    bool active = false;
    return reverb != nullptr && FmodOk("Reverb::IsActive", reverb->getActive(&active)) && active;
}

void Reverb::Purge() {
    if (reverb != nullptr)
        reverb->release();
    // Cleared so that a second Purge, such as the destructor's, does not release twice.
    reverb = nullptr;
}

}  // namespace zubo::audio
