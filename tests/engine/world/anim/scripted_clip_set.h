/*
 * Gives tests a clip set made of plain data: a test fills the clip table, runs the code that uses
 * the set, and can then read back which clips had keys requested. A clip number is an index into
 * the table, and a number past its end gets an empty, null or false answer. A track number equals
 * its bone number, so the result of GetTrackIndex leads SampleTrack to that bone's record. The
 * record is the same at every key, so the key and fraction from FindKey change no sampled value.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math3d/trans_info.h"
#include "engine/utils/time_line.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "tests/support/null_anim_clip_set.h"

namespace zubo::world::testing {

// A clip set whose clips hold one fixed record per animated bone and evenly spaced keys; it
// records the key requests it hears.
class ScriptedClipSet final : public zubo::testing::NullAnimClipSet {
public:
    struct Event {
        float time = 0.0f;
        std::string name;
        std::string parameter;
    };
    struct Clip {
        uint16_t rootBone = 255;
        std::map<uint8_t, math3d::TransInfo> tracks;
        uint16_t keyCount = 10;
        float keyLength = 100.0f;
        std::string name = "clip";
        std::vector<Event> events;
        uint16_t syncKey = 0xFFFF;
        bool loaded = true;
        // Bones with a track but no key data.
        std::vector<uint8_t> unkeyed;
    };

    std::vector<Clip> clips;
    std::vector<uint16_t> requests;

    // The pointer leads into the vector, so adding clips invalidates it.
    Clip* Find(uint16_t clip) { return clip < clips.size() ? &clips[clip] : nullptr; }

    uint16_t GetClipRootBone(uint16_t clip) override { return Find(clip) != nullptr ? clips[clip].rootBone : 255; }
    uint16_t GetTrackIndex(uint16_t clip, uint8_t bone) override {
        return Find(clip) != nullptr && clips[clip].tracks.count(bone) != 0 ? bone : 65535;
    }
    uint16_t FindKey(uint16_t clip, float time, uint16_t, float* fraction) override {
        const Clip* c = Find(clip);
        // Without keys there is no last key to limit to: keyCount - 1 would be negative.
        if (c == nullptr || c->keyCount == 0) {
            *fraction = 0.0f;
            return 0;
        }
        // With 10 keys of length 100, time 250 gives key 2 and fraction 0.5. Time 1200 is position
        // 12, held to key 9 with the fraction limited to 1. Negative times count as 0.
        const float position = std::max(time, 0.0f) / c->keyLength;
        const auto key = static_cast<uint16_t>(std::min<float>(std::floor(position), c->keyCount - 1.0f));
        *fraction = std::min(position - key, 1.0f);
        return key;
    }
    uint16_t GetKeyCount(uint16_t clip) override { return Find(clip) != nullptr ? clips[clip].keyCount : 0; }
    const char* GetClipName(uint16_t clip) override {
        return Find(clip) != nullptr && !clips[clip].name.empty() ? clips[clip].name.c_str() : nullptr;
    }
    void CollectEvents(uint16_t clip, float from, float to, const utils::TimeLine&,
                       std::vector<uint16_t>& out) override {
        if (const Clip* c = Find(clip)) {
            for (size_t i = 0; i < c->events.size(); ++i) {
                // Open at from and closed at to, so back-to-back steps report an event once: one
                // at 100 falls in (0, 100] but not in (100, 200]. An event at 0 needs a from below
                // 0.
                if (c->events[i].time > from && c->events[i].time <= to) {
                    out.push_back(static_cast<uint16_t>(i));
                }
            }
        }
    }
    bool GetEvent(uint16_t clip, uint16_t index, const char*& name, const char*& parameter) override {
        const Clip* c = Find(clip);
        if (c == nullptr || index >= c->events.size()) {
            return false;
        }
        // These point into the clip's own strings and last until its events change.
        name = c->events[index].name.c_str();
        parameter = c->events[index].parameter.c_str();
        return true;
    }
    uint16_t GetSyncKey(uint16_t clip, uint16_t) override {
        return Find(clip) != nullptr ? clips[clip].syncKey : 0xFFFF;
    }
    bool IsClipLoaded(uint16_t clip) override { return Find(clip) != nullptr && clips[clip].loaded; }
    void RequestClipKeys(uint16_t clip, int32_t) override { requests.push_back(clip); }
    bool SampleTrack(uint16_t clip, uint16_t track, uint16_t, float, int32_t, math3d::TransInfo& out) override {
        const Clip* c = Find(clip);
        if (c == nullptr || !c->loaded) {
            return false;
        }
        const auto found = c->tracks.find(static_cast<uint8_t>(track));
        if (found == c->tracks.end() ||
            std::find(c->unkeyed.begin(), c->unkeyed.end(), static_cast<uint8_t>(track)) != c->unkeyed.end()) {
            return false;
        }
        out = found->second;
        return true;
    }
};

}  // namespace zubo::world::testing
