/*
 * Creates speakers and area reverbs through an exchangeable maker, names them and, for speakers,
 * loads the first resource. With no maker set, each creating method returns null.
 */
#include "engine/world/objects/speaker_factory.h"

#include "engine/world/objects/sound_objects.h"

namespace zubo::world {
namespace {

constexpr int32_t kNoStartOffset = -1;

}  // namespace

SpeakerFactory::SpeakerFactory() : maker(&SoundObjects::Instance()) {}

SpeakerFactory& SpeakerFactory::Instance() {
    static SpeakerFactory factory;
    return factory;
}

ISpeaker* SpeakerFactory::CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) {
    ISpeaker* speaker = maker != nullptr ? maker->MakeSpeaker(autoPlay) : nullptr;
    if (speaker == nullptr)
        return nullptr;
    speaker->SetName(names.Next().c_str());
    // The resource goes to track 0. The -1 arrives in LoadSound as the shape type, where a
    // negative value means no area.
    const bool loaded = isCue ? speaker->LoadCue(0, path) : speaker->LoadSound(0, path, soundMode, kNoStartOffset);
    if (!loaded) {
        // A speaker that could not load is released here, so the caller gets either a loaded one
        // or null.
        speaker->Release();
        return nullptr;
    }
    return speaker;
}

ISpeaker* SpeakerFactory::CreateEmptySpeaker() {
    ISpeaker* speaker = maker != nullptr ? maker->MakeSpeaker(false) : nullptr;
    if (speaker != nullptr)
        speaker->SetName(names.Next().c_str());
    return speaker;
}

ISpaceObject* SpeakerFactory::CreateAreaReverb(const char* preset) {
    // The reverb factory keeps no maker of its own and is lent this one.
    return maker != nullptr ? ReverbFactory::Instance().CreateAreaReverb(*maker, preset) : nullptr;
}

ReverbFactory& ReverbFactory::Instance() {
    static ReverbFactory factory;
    return factory;
}

ISpaceObject* ReverbFactory::CreateAreaReverb(ISoundObjectMaker& maker, const char* preset) {
    ISpaceObject* reverb = maker.MakeAreaReverb(preset);
    // A number is used up only when the maker delivers a reverb.
    if (reverb != nullptr)
        reverb->SetName(names.Next().c_str());
    return reverb;
}

}  // namespace zubo::world
