#pragma once

#include <cstdint>

#include "engine/world/space/i_speaker.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::world {

// Makes and names the speakers ("Speaker_0", ...; a speaker whose sound fails to load still takes its
// number) and, through the reverb factory, the area reverbs. One per process.
class SpeakerFactory final : public ISpeakerFactory {
public:
    static SpeakerFactory& Instance();

    // The maker of the speaker and reverb objects (not owned; the world's own at first); none makes nothing.
    void SetMaker(ISoundObjectMaker* value) { maker = value; }
    ISoundObjectMaker* GetMaker() const { return maker; }
    ISpeaker* CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) override;
    // A named speaker that does not play by itself, with nothing loaded.
    ISpeaker* CreateEmptySpeaker();
    ISpaceObject* CreateAreaReverb(const char* preset) override;

private:
    SpeakerFactory();

    UniqueNameGenerator names{"Speaker"};
    ISoundObjectMaker* maker;
};

// Names the area reverbs ("Reverb_0", ...). One per process.
class ReverbFactory {
public:
    static ReverbFactory& Instance();

    ISpaceObject* CreateAreaReverb(ISoundObjectMaker& maker, const char* preset);

private:
    ReverbFactory() = default;

    UniqueNameGenerator names{"Reverb"};
};

}  // namespace zubo::world
