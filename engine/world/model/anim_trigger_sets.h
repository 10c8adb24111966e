#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class MeshData;

// What an animation trigger does to the model's sockets.
struct AnimTriggerAction {
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint8_t kSparkStart = 1;
    static constexpr uint8_t kSparkStop = 2;
    static constexpr uint8_t kSparkOther = 255;

    uint8_t type = 0;
    uint16_t socket = kNone;
    uint16_t socketEnd = kNone;
    uint16_t object = kNone;
    uint8_t spark = kSparkOther;
    bool animChangedRespond = true;
    bool animStoppedRespond = false;
    bool animStoppedInheritNoSpace = false;
    bool smooth = false;
    // Type 5.
    uint16_t bone = 255;
    // Type 3.
    bool createNew = true;
    std::string param;
};

// The actions bound to one trigger of one animation.
struct AnimTriggerSet {
    std::string animation;
    std::string trigger;
    // Of the animation's length; -1 keeps the trigger's key time.
    float timeRatio = -1.0f;
    std::vector<AnimTriggerAction> actions;
};

// The trigger sets of a skinned mesh, keyed by the hashes of animation and trigger name, read
// from "Triggers" lists, "AnimationEventTracks" and the music document's "Triggers".
class AnimTriggerSets {
public:
    using Key = std::pair<uint32_t, uint32_t>;

    // Children are animations, their children triggers, theirs actions.
    void ReadTriggerList(utils::IXmlDoc& list, const MeshData& sockets);
    // Children "EventTrack_" + animation; their children but "Morph" are triggers named by
    // "Name"; type 1 actions are left out.
    void ReadEventTracks(utils::IXmlDoc& tracks, const MeshData& sockets);
    // As a trigger list, with each trigger's "TimeRatio" and without bone indices.
    void ReadMusicTriggers(utils::IXmlDoc& list, const MeshData& sockets);

    // Null when there is none.
    const AnimTriggerSet* Find(const char* animation, const char* trigger) const;
    const std::map<Key, AnimTriggerSet>& GetSets() const { return sets; }
    size_t GetMemorySize() const;
    void Clear() { sets.clear(); }

private:
    enum class Source { kList, kEventTrack, kMusic };

    void ReadAnimations(utils::IXmlDoc& list, const MeshData& sockets, Source source);
    void ReadTrigger(utils::IXmlDoc& trigger, const std::string& animation, const std::string& name,
                     const MeshData& sockets, Source source);
    AnimTriggerSet& FindOrAdd(const std::string& animation, const std::string& trigger);

    std::map<Key, AnimTriggerSet> sets;
};

}  // namespace zubo::world
