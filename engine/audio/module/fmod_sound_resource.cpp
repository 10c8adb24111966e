/*
 * Ties a library sound to a shared object: construction copies the hash into the base's
 * headerWord, and destruction releases the sound unless ForgetSound cleared it first.
 */
#include "engine/audio/module/fmod_sound_resource.h"

#include "platform/fmod/fmod_sound.h"

namespace zubo::audio {

FModSound::FModSound(FMOD::Sound* sound, uint32_t flags, std::string name, uint32_t hash)
    : SharedObject(kTypeCode), sound(sound), flags(flags), soundName(std::move(name)), hash(hash) {
    headerWord = hash;
}

FModSound::~FModSound() {
    if (sound != nullptr)
        sound->release();
}

}  // namespace zubo::audio
