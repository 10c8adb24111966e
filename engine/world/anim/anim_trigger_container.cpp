/*
 * Keeps a clip's timed cue events and its morph triggers, which are tied to key indices instead of
 * times. Playback asks for the indices of the events passed between two times, and the clock
 * decides how that span is read. SetCueEvent places an event by time, while the insert, append and
 * XML paths keep the order they are given, so their callers must supply events in time order. The
 * XML reader scales newer times by length, which therefore has to be set beforehand; the binary
 * reader sets it itself. Lifetime follows a reference count.
 */
#include "engine/world/anim/anim_trigger_container.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"
#include "engine/utils/time_line.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

namespace {

constexpr const char* kMorphPrefix = "morph: ";

}  // namespace

// Keeps at most 31 bytes and zeroes the rest, so the result is terminated and has no stale bytes:
// a 40-byte name keeps its first 31. Null gives an all-zero name.
void CopyName32(char (&out)[32], const char* text) {
    const size_t length = text != nullptr ? strnlen(text, sizeof out - 1) : 0;
    std::memcpy(out, text != nullptr ? text : "", length);
    std::memset(out + length, 0, sizeof out - length);
}

AnimTriggerContainer::~AnimTriggerContainer() {
    if (references != 0) {
        common::LogError("Invalid anim trigger container reference!");
    }
}

// The container deletes itself when the count reaches zero, so it must come from new, and the
// caller must not touch it after giving up its reference.
void AnimTriggerContainer::Release() {
    if (--references == 0) {
        delete this;
    }
}

// Adds, renames or removes the event at exactly this time. With events at 100 and 300, a name at
// 200 goes in between them, a name at 300 renames that event and keeps its parameter, an empty
// name at 300 removes it, and an empty name at 200 does nothing. The search stops at the first
// event not earlier than time, so it relies on ascending order.
void AnimTriggerContainer::SetCueEvent(float time, const char* name) {
    const bool empty = name == nullptr || name[0] == '\0';
    auto at = std::find_if(events.begin(), events.end(), [&](const auto& event) { return event->time >= time; });
    if (at != events.end() && (*at)->time == time) {
        if (empty) {
            events.erase(at);
        } else {
            CopyName32((*at)->name, name);
        }
        return;
    }
    if (!empty) {
        auto event = std::make_unique<CueEvent>();
        event->time = time;
        CopyName32(event->name, name);
        events.insert(at, std::move(event));
    }
}

// Matches the time exactly, without tolerance. The returned text lives inside the event, so it
// lasts until that event is renamed or destroyed.
const char* AnimTriggerContainer::GetCueEventName(float time) const {
    for (const auto& event : events) {
        if (event->time == time) {
            return event->name;
        }
    }
    return nullptr;
}

bool AnimTriggerContainer::HasCueEvent(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    return std::any_of(events.begin(), events.end(),
                       [&](const auto& event) { return std::strcmp(event->name, name) == 0; });
}

void AnimTriggerContainer::InsertCueEvent(size_t index, std::unique_ptr<CueEvent> event) {
    // An index past the end is clamped and appends: 9 in a list of 3 becomes 3. The event's time
    // is not looked at.
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(std::min(index, events.size())), std::move(event));
}

void AnimTriggerContainer::AddCueEvent(std::unique_ptr<CueEvent> event) { events.push_back(std::move(event)); }

void AnimTriggerContainer::DeleteCueEvent(size_t index) {
    if (index < events.size()) {
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::unique_ptr<CueEvent> AnimTriggerContainer::RemoveCueEvent(size_t index) {
    if (index >= events.size()) {
        return nullptr;
    }
    // Ownership is moved out before the slot is erased; erasing first would destroy the event.
    std::unique_ptr<CueEvent> event = std::move(events[index]);
    events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
    return event;
}

const CueEvent* AnimTriggerContainer::GetCueEvent(uint16_t index) const {
    return index < events.size() ? events[index].get() : nullptr;
}

// The first trigger on a key wins: a second call with the same key leaves the existing name alone.
void AnimTriggerContainer::AddMorphTrigger(const char* name, uint16_t keyIndex) {
    for (const auto& trigger : morphTriggers) {
        if (trigger->keyIndex == keyIndex) {
            return;
        }
    }
    AppendMorphTrigger(name, keyIndex);
}

// Does not look for an existing trigger on the key, so the caller answers for duplicates.
void AnimTriggerContainer::AppendMorphTrigger(const char* name, uint16_t keyIndex) {
    auto trigger = std::make_unique<MorphTrigger>();
    trigger->keyIndex = keyIndex;
    trigger->morphName = name != nullptr ? name : "";
    morphTriggers.push_back(std::move(trigger));
}

void AnimTriggerContainer::DeleteMorphTrigger(uint16_t index) {
    if (index < morphTriggers.size()) {
        morphTriggers.erase(morphTriggers.begin() + index);
    }
}

const char* AnimTriggerContainer::GetMorphTriggerName(uint16_t index) const {
    return index < morphTriggers.size() ? morphTriggers[index]->morphName.c_str() : "";
}

void AnimTriggerContainer::SetMorphTriggerName(uint16_t index, const char* name) {
    if (index < morphTriggers.size()) {
        morphTriggers[index]->morphName = name != nullptr ? name : "";
    }
}

uint16_t AnimTriggerContainer::GetMorphTriggerKey(uint16_t index) const {
    return index < morphTriggers.size() ? morphTriggers[index]->keyIndex : 0xFFFF;
}

const MorphTrigger* AnimTriggerContainer::GetMorphTrigger(uint16_t index) const {
    return index < morphTriggers.size() ? morphTriggers[index].get() : nullptr;
}

// Finds the trigger whose stretch of keys holds key, given triggers in ascending key order. With
// keys 10, 20 and 30, playing forward, key 15 gives 0 and key 20 gives 1; backward, key 15 gives
// 1, the trigger ahead in that direction. The last trigger's index is not returned when there are
// several: forward key 30 and backward key 25 both give 0, as do keys outside the list. An empty
// list gives -1.
int32_t AnimTriggerContainer::FindMorphTrigger(uint16_t key, bool forward) const {
    const size_t count = morphTriggers.size();
    if (count == 0) {
        return -1;
    }
    if (count == 1) {
        return 0;
    }
    if (!forward) {
        for (size_t i = 1; i < count; ++i) {
            if (morphTriggers[i - 1]->keyIndex < key && key <= morphTriggers[i]->keyIndex) {
                return i == count - 1 ? 0 : static_cast<int32_t>(i);
            }
        }
        return 0;
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        if (morphTriggers[i]->keyIndex <= key && key < morphTriggers[i + 1]->keyIndex) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

namespace {

// Milliseconds within which an event counts as at the clip's end.
constexpr double kAtEndTolerance = 0.0001;

}  // namespace

// Spans include one bound and leave out the other, so steps that share a boundary report an event
// there once: going forward, an event at 200 is skipped by 100 to 200 and reported by 200 to 300.
// The output is replaced, not extended.
void AnimTriggerContainer::CollectCueEvents(float oldTime, float newTime, const utils::TimeLine& clock,
                                            std::vector<uint16_t>& out) const {
    out.clear();
    // Indices are handed out as 16 bits, so events beyond the first 65535 are not considered.
    const size_t count = std::min<size_t>(events.size(), 0xFFFF);
    auto collect = [&](auto holds) {
        for (size_t i = 0; i < count; ++i) {
            if (holds(events[i]->time)) {
                out.push_back(static_cast<uint16_t>(i));
            }
        }
    };
    // Time running backward on a forward clock means the clip wrapped. With a range of 0 to 1000,
    // going from 900 to 100 reports events from 900 through 1000 first, then those from 0 up to
    // but not including 100. The end is included here because no later span would reach it.
    if (!clock.Reversed() && newTime < oldTime) {
        const double start = clock.RangeStart();
        // A range whose end is not past its start counts as unset, and the clip's length stands
        // in.
        const double end = clock.RangeEnd() > start ? clock.RangeEnd() : clock.Length();
        collect([&](float t) { return oldTime <= t && t <= end; });
        collect([&](float t) { return start <= t && t < newTime; });
        return;
    }
    if (clock.Reversed()) {
        // Backward the earlier bound is the new time: going from 300 to 200 reports an event at
        // 200 but not one at 300.
        collect([&](float t) { return newTime <= t && t < oldTime; });
    } else {
        collect([&](float t) { return oldTime <= t && t < newTime; });
    }
    // An event placed at the very end fires when a clip that does not loop finishes; once. An earlier
    // last event fired when the clip passed it, and does not fire again.
    const double end = clock.RangeEnd() > clock.RangeStart() ? clock.RangeEnd() : clock.Length();
    // The forward span leaves out newTime, so a final step from 950 to 1000 would miss an event at
    // 1000 without this.
    if (count > 0 && !clock.Looping() && clock.Event() == utils::kTimeLineEnded &&
        events[count - 1]->time >= end - kAtEndTolerance) {
        const auto last = static_cast<uint16_t>(count - 1);
        // One pass adds indices in rising order, so if the last event was already collected it
        // sits at the back.
        if (out.empty() || out.back() != last) {
            out.push_back(last);
        }
    }
}

size_t AnimTriggerContainer::GetMemorySize() const {
    // Counts reserved pointer slots, not just the used ones.
    size_t bytes = sizeof(*this) + events.capacity() * sizeof(void*);
    for (const auto& event : events) {
        bytes += sizeof(CueEvent) + event->parameter.size();
    }
    return bytes;
}

// Adds to the lists without clearing them, in document order. A "Morph" child becomes a trigger;
// other children become cue events.
void AnimTriggerContainer::ReadXml(utils::IXmlDoc& node, int32_t version) {
    const int children = node.GetChildCount(nullptr);
    for (int i = 0; i < children; ++i) {
        XmlView child(node.GetChild(nullptr, i));
        if (child == nullptr) {
            continue;
        }
        char tag[64];
        child->GetName(tag, sizeof tag, "");
        if (std::strcmp(tag, "Morph") == 0) {
            int32_t key = 0;
            std::string name;
            child->GetAttrInt(nullptr, "KeyIdx", &key, 0);
            child->GetAttrString(nullptr, "Name", &name, "");
            auto trigger = std::make_unique<MorphTrigger>();
            trigger->keyIndex = static_cast<uint16_t>(key);
            trigger->morphName = name;
            morphTriggers.push_back(std::move(trigger));
            continue;
        }
        auto event = std::make_unique<CueEvent>();
        float time = 0.0f;
        // Before version 2 the time is stored as it is; from 2 on it is a fraction of length, so
        // 0.25 with a length of 2000 gives 500.
        if (version < 2) {
            child->GetAttrFloat(nullptr, "Time", &time, 0.0f);
        } else {
            child->GetAttrFloat(nullptr, "TimeRatio", &time, 0.0f);
            time *= length;
        }
        event->time = time;
        std::string name;
        child->GetAttrString(nullptr, "Name", &name, "");
        CopyName32(event->name, name.c_str());
        child->GetAttrString(nullptr, "GroupName", &event->parameter, "");
        const int parts = child->GetChildCount(nullptr);
        for (int p = 0; p < parts; ++p) {
            XmlView part(child->GetChild(nullptr, p));
            int32_t type = 0;
            // The comma operator reads Type inside the test, after the null check has passed. A
            // part without the attribute keeps 0 and is skipped.
            if (part == nullptr || (part->GetAttrInt(nullptr, "Type", &type, 0), type != 1)) {
                continue;
            }
            auto trigger = std::make_unique<MorphTrigger>();
            int32_t key = 0;
            part->GetAttrBool(nullptr, "AnimChangedRespond", &trigger->respondAnimChanged, true);
            part->GetAttrBool(nullptr, "AnimStoppedRespond", &trigger->respondAnimStopped, false);
            part->GetAttrInt(nullptr, "KeyIdx", &key, 0);
            part->GetAttrString(nullptr, "Morph", &trigger->morphName, "");
            trigger->keyIndex = static_cast<uint16_t>(key);
            morphTriggers.push_back(std::move(trigger));
        }
        events.push_back(std::move(event));
    }
}

// The block is a little-endian 16-bit count, then all the frame numbers, then all the fixed-size
// name fields. Returns the position just past it, or null when size is too small, in which case
// the container is unchanged.
const uint8_t* AnimTriggerContainer::ReadBinary(const uint8_t* data, size_t size, const AnimFrameInfo& info,
                                                uint32_t versionWord) {
    common::LogWarning(
        "Not a compatible way to read cue event data from binary file as event attributions have been extended.");
    // The low 24 bits are the version and the top byte the kind: 0x01040004 is kind 1, version
    // 0x40004, and so has 128-byte names.
    const uint32_t version = versionWord & 0xFFFFFF;
    const uint32_t kind = versionWord >> 24;
    const size_t nameSize = ((kind == 1 || kind == 2) && version > 0x40003) ? 128 : 32;
    if (size < 2) {
        return nullptr;
    }
    const size_t count = static_cast<size_t>(data[0] | (data[1] << 8));
    // Three entries with 32-byte names need 2 + 3 * 34 = 104 bytes. This is checked before the
    // tables are read.
    const size_t total = 2 + count * (2 + nameSize);
    if (total > size) {
        return nullptr;
    }
    length = static_cast<float>(info.length);
    events.clear();
    if (count == 0) {
        return data + total;
    }
    morphTriggers.clear();
    const uint8_t* frames = data + 2;
    const uint8_t* names = frames + 2 * count;
    // The map sorts by frame, so events come out in ascending frame order, and a repeated frame
    // keeps its last name.
    std::map<uint16_t, std::string> named;
    for (size_t i = 0; i < count; ++i) {
        const auto frame = static_cast<uint16_t>(frames[2 * i] | (frames[2 * i + 1] << 8));
        // Frames the animation does not have name nothing it could play.
        if (frame >= info.frameCount) {
            continue;
        }
        const char* field = reinterpret_cast<const char*>(names + i * nameSize);
        // From 0x30000 on, the final byte of a field is not taken as text; an older name may fill
        // the whole field without a terminator, hence the bounded length.
        const size_t kept = version >= 0x30000 ? nameSize - 1 : nameSize;
        named[frame] = std::string(field, strnlen(field, kept));
    }
    if (version >= 0x30000) {
        // With 30 frames, whatever name sits on frame 29 becomes "end", even one with the morph
        // prefix, so this has to run before the names are sorted into triggers and events.
        auto last = named.find(static_cast<uint16_t>(info.frameCount - 1));
        if (last != named.end()) {
            last->second = "end";
        }
    }
    for (const auto& [frame, name] : named) {
        if (common::StartsWith(name, kMorphPrefix)) {
            // One name per frame into a cleared list: no key repeats, and a search per trigger
            // would cost the square of the block's size.
            AppendMorphTrigger(name.c_str() + std::strlen(kMorphPrefix), frame);
            continue;
        }
        auto event = std::make_unique<CueEvent>();
        // Triggers keep the frame number, but an event needs a time, looked up per frame; without
        // a table it is 0.
        event->time = info.frameTimes != nullptr ? info.frameTimes[frame] : 0.0f;
        CopyName32(event->name, name.c_str());
        events.push_back(std::move(event));
    }
    return data + total;
}

}  // namespace zubo::world
