// The audio object's reports: memory in use, and the events playing now.
#include <cstdio>
#include <map>
#include <string>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/audio_event.h"
#include "engine/audio/module/audio_flags.h"
#include "engine/audio/module/event_project.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_system.h"

namespace zubo::audio {
namespace {

// A factor from bytes to mebibytes, not a size: 5242880 bytes times it gives 5.0.
constexpr float kMebibyte = 1.0f / 1048576.0f;

}  // namespace

// Logs the library's total first, then one line for each project, with its auto-free settings and
// records when that switch is on.
void Audio::PrintMemoryStatus() {
    Guard guard(lock);
    if (eventSystem == nullptr) {
        common::LogError("%s", kSoundSystemMissing);
        return;
    }
    unsigned int used = 0;
    // Without the total the whole report is dropped, project lines included.
    if (eventSystem->getMemoryInfo(FMOD_MEMBITS_ALL, FMOD_EVENT_MEMBITS_ALL, &used, nullptr) != FMOD_OK)
        return;
    common::LogMessage(kAudioMemoryLevel, "******FMOD memory used: %.4f\n", used * kMebibyte);
    for (const auto& [hash, project] : projects) {
        // Starts at 0 for each project, so one without its library project is listed with 0 and
        // not with the figure of the project before it.
        unsigned int projectUsed = 0;
        if (FMOD::EventProject* fmodProject = project->GetFmodProject())
            fmodProject->getMemoryInfo(FMOD_MEMBITS_ALL, FMOD_EVENT_MEMBITS_ALL, &projectUsed, nullptr);
        const char* name = project->GetProjectName();
        // A project name can be null, which must not reach a %s.
        common::LogMessage(kAudioMemoryLevel, "******\t\t %s, %d events : %.4fmb", name != nullptr ? name : "",
                           project->GetEventCount(), projectUsed * kMebibyte);
        if (!GetAudioFlags().autoFree)
            continue;
        common::LogMessage(kAudioMemoryLevel, "******\t\t\t m_max_event_free_times: %d", project->MaxFreeTimes());
        common::LogMessage(kAudioMemoryLevel, "******\t\t\t m_min_event_length_for_free: %.2f",
                           project->MinLengthForFree());
        for (const EventProject::FreeRecord& record : project->ActiveFreeRecords())
            common::LogMessage(kAudioMemoryLevel, "******\t\t\t %s, free count: %d", record.path, record.freeCount);
    }
}

// Gives 0 when the event system is missing or the query fails, with an error logged in both cases.
int32_t Audio::GetMemSize() {
    Guard guard(lock);
    if (eventSystem == nullptr) {
        common::LogError("%s", kSoundSystemMissing);
        return 0;
    }
    unsigned int used = 0;
    if (eventSystem->getMemoryInfo(FMOD_MEMBITS_ALL, FMOD_EVENT_MEMBITS_ALL, &used, nullptr) != FMOD_OK) {
        common::LogError("FMOD Failed to get memory info!");
        return 0;
    }
    return static_cast<int32_t>(used);
}

// Counts first and prints afterwards, so nothing is logged when it returns false. The limit is the
// smallest total worth printing: with a limit of 10, nine playing events give false and ten are
// printed.
bool Audio::PrintPlayingEvents(int32_t limit) {
    Guard guard(lock);
    struct Tally {
        std::string path;
        int32_t count = 0;
    };
    std::map<uint32_t, Tally> tallies;
    int32_t total = 0;
    for (const auto& [hash, project] : projects) {
        project->ForEachEvent([&](AudioEvent& event) {
            // Leaves the lambda only, so the walk goes on with the next event.
            if (!event.IsPlaying(false))
                return;
            ++total;
            // The first event of a path creates its tally with count 0, and only then is the path
            // copied. Three events of one path and two of another give a total of 5 and two lines.
            Tally& tally = tallies[common::HashString(event.GetName())];
            if (tally.count++ == 0)
                tally.path = std::string(event.GetName()).substr(0, 255);
        });
    }
    // The test for 0 stands on its own, because a limit of 0 or less would otherwise print an
    // empty list.
    if (total == 0 || total < limit)
        return false;
    common::LogMessage(kAudioEventLevel, "**************** Audio playing %d ****************", total);
    // The map is ordered by path hash, so the lines follow neither name nor count.
    for (const auto& [hash, tally] : tallies)
        common::LogMessage(kAudioEventLevel, "%s, %d", tally.path.c_str(), tally.count);
    common::LogMessage(kAudioEventLevel, "%s", std::string(51, '*').c_str());
    return true;
}

}  // namespace zubo::audio
