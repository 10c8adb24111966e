#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
class TimeLine;
}  // namespace zubo::utils

namespace zubo::world {

struct CueEvent {
    float time = 0.0f;  // ms from the animation's start
    char name[32] = {};
    std::string parameter;
    uint8_t flag = 0;
};

struct MorphTrigger {
    bool enabled = true;
    bool respondAnimChanged = true;
    bool respondAnimStopped = false;
    uint16_t keyIndex = 0;
    std::string morphName;
};

// Frames of an animation as the packed cue-event block refers to them.
struct AnimFrameInfo {
    uint16_t frameCount = 0;
    double length = 0.0;                // ms
    const float* frameTimes = nullptr;  // frameCount times, ms
};

// The cue events of one animation, sorted by time, and its morph triggers keyed by frame. The
// animation's key data holds the first reference.
class AnimTriggerContainer {
public:
    explicit AnimTriggerContainer(float length = 0.0f) : length(length) {}
    // Logs "Invalid anim trigger container reference!" when references remain.
    ~AnimTriggerContainer();
    AnimTriggerContainer(const AnimTriggerContainer&) = delete;
    AnimTriggerContainer& operator=(const AnimTriggerContainer&) = delete;

    // Renames or (empty name) deletes the event at exactly time, else inserts one in order.
    void SetCueEvent(float time, const char* name);
    const char* GetCueEventName(float time) const;
    bool HasCueEvent(const char* name) const;
    void InsertCueEvent(size_t index, std::unique_ptr<CueEvent> event);
    void AddCueEvent(std::unique_ptr<CueEvent> event);
    void DeleteCueEvent(size_t index);
    // Hands the record to the caller.
    std::unique_ptr<CueEvent> RemoveCueEvent(size_t index);
    size_t GetCueEventCount() const { return events.size(); }
    const CueEvent* GetCueEvent(uint16_t index) const;

    void AddMorphTrigger(const char* name, uint16_t keyIndex);
    size_t GetMorphTriggerCount() const { return morphTriggers.size(); }
    void DeleteMorphTrigger(uint16_t index);
    // Empty out of range.
    const char* GetMorphTriggerName(uint16_t index) const;
    void SetMorphTriggerName(uint16_t index, const char* name);
    uint16_t GetMorphTriggerKey(uint16_t index) const;
    const MorphTrigger* GetMorphTrigger(uint16_t index) const;
    // -1 without triggers.
    int32_t FindMorphTrigger(uint16_t key, bool forward) const;

    float GetLength() const { return length; }
    void AddRef() { ++references; }
    void Release();

    // Indices of the events passed between the two clock times, in playing order.
    void CollectCueEvents(float oldTime, float newTime, const utils::TimeLine& clock, std::vector<uint16_t>& out) const;
    size_t GetMemorySize() const;

    void ReadXml(utils::IXmlDoc& node, int32_t version);
    // The packed block at data, at most size bytes; the position after it, or null when the block
    // runs past the end.
    const uint8_t* ReadBinary(const uint8_t* data, size_t size, const AnimFrameInfo& info, uint32_t versionWord);

private:
    void AppendMorphTrigger(const char* name, uint16_t keyIndex);

    float length;
    int32_t references = 1;
    std::vector<std::unique_ptr<CueEvent>> events;
    std::vector<std::unique_ptr<MorphTrigger>> morphTriggers;
};

// At most 31 characters of text into a 32-byte name, cut rather than refused.
void CopyName32(char (&out)[32], const char* text);

}  // namespace zubo::world
