#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/space/i_speaker_mgr.h"
#include "engine/world/space/simple_mgr.h"

namespace zubo::audio {
class IEventProject;
}

namespace zubo::world {

class ISpeaker;

// A scene's speakers ("Speaker", kind 0x40 only), its sound-event projects and its default speaker for
// background music. Each frame it decides which speakers sound at the listener: with the world's
// global-audio switch, every speaker with an area is on exactly while the listener is inside it; without,
// the last speaker whose area holds the listener (else the default one) sounds, handing over to the next.
class SpeakerMgr final : public SimpleMgr, public ISpeakerMgr {
public:
    SpeakerMgr();

    void Update() override;
    // The current speaker, when removed, is chosen again next frame.
    bool Remove(ISpaceObject* object) override;
    // "SpeakerMgr" with "num".
    void DumpStatistics(utils::IXmlDoc& parent) override;

    // Once per project, by its normalised path.
    bool LoadEventProject(const char* path) override;
    bool PlayDefaultSound(int32_t track, const char* name, bool isEvent) override;
    // Enables or disables the default speaker and every speaker; the next frame chooses again.
    void SetEnabled(bool on) override;
    // The track's sound file (isEvent false) or event name; null without a default speaker.
    const char* GetDefaultSound(int32_t track, bool* isEvent);
    // Drops the default speaker and the projects; the speakers stay.
    void Clear();

    ISpeaker* GetCurrentSpeaker() const { return current; }
    ISpeaker* GetDefaultSpeaker() const { return defaultSpeaker; }
    size_t GetProjectCount() const { return projects.size(); }

private:
    ~SpeakerMgr() override;
    void ListSpeakers(std::vector<ISpeaker*>& speakers);

    std::vector<audio::IEventProject*> projects;
    // The per-frame speaker list, kept to spare an allocation each frame.
    std::vector<ISpeaker*> listed;
    ISpeaker* current = nullptr;
    ISpeaker* defaultSpeaker = nullptr;
};

}  // namespace zubo::world
