/*
 * Turns trigger XML into sets of socket actions, each set filed under the hash pair of its
 * animation and trigger names. The three public readers differ in how they name animations and
 * triggers, then pass each trigger to ReadTrigger, where the source decides how sockets, objects
 * and optional fields are read. Names are resolved against the mesh's sockets while reading, so
 * the sockets must be loaded first. Reading adds to what is already held until Clear, and Find
 * looks up by the same pair of hashes.
 */
#include "engine/world/model/anim_trigger_sets.h"

#include <cstring>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/socket.h"
#include "engine/world/model/xml_floats.h"

namespace zubo::world {

namespace {

constexpr char kEventTrackPrefix[] = "EventTrack_";
// Without the terminating zero: the array has 12 characters, the prefix 11.
constexpr size_t kEventTrackPrefixLength = sizeof(kEventTrackPrefix) - 1;

std::string ElementName(utils::IXmlDoc& node) {
    std::string name;
    char text[256] = {};
    if (node.GetName(text, sizeof(text), "")) {
        name = text;
    }
    return name;
}

// An empty name gives -1, which the cast turns into 0xFFFF, the value of kNone.
uint16_t SocketByName(utils::IXmlDoc& node, const char* attribute, const MeshData& sockets) {
    std::string name;
    node.GetAttrString(nullptr, attribute, &name, "");
    const int32_t index = name.empty() ? -1 : sockets.FindSocketIndex(name.c_str());
    return static_cast<uint16_t>(index);
}

// The socket's object of that number; kNone when the socket has none.
uint16_t ObjectOf(const MeshData& sockets, uint16_t socket, int32_t object) {
    const Socket* found = sockets.GetSocket(socket);
    // With two objects, 0 and 1 pass and 2 gives kNone, as does the -1 that stands for a missing
    // attribute.
    if (found == nullptr || object < 0 || object >= found->GetObjectCount()) {
        return AnimTriggerAction::kNone;
    }
    return static_cast<uint16_t>(object);
}

// The match is exact and case-sensitive; an empty or different text gives kSparkOther.
uint8_t SparkOf(utils::IXmlDoc& node) {
    std::string spark;
    node.GetAttrString(nullptr, "Spark", &spark, "");
    if (spark == "Start") {
        return AnimTriggerAction::kSparkStart;
    }
    return spark == "Stop" ? AnimTriggerAction::kSparkStop : AnimTriggerAction::kSparkOther;
}

}  // namespace

void AnimTriggerSets::ReadTriggerList(utils::IXmlDoc& list, const MeshData& sockets) {
    ReadAnimations(list, sockets, Source::kList);
}

void AnimTriggerSets::ReadMusicTriggers(utils::IXmlDoc& list, const MeshData& sockets) {
    ReadAnimations(list, sockets, Source::kMusic);
}

void AnimTriggerSets::ReadEventTracks(utils::IXmlDoc& tracks, const MeshData& sockets) {
    const int count = tracks.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView track(tracks.GetChild(nullptr, i));
        if (track == nullptr) {
            continue;
        }
        const std::string element = ElementName(*track);
        // compare stops at the end of a shorter name, so one with fewer than 11 characters is
        // unequal and skipped rather than read past its end.
        if (element.compare(0, kEventTrackPrefixLength, kEventTrackPrefix) != 0) {
            continue;
        }
        // "EventTrack_Run" gives the animation "Run".
        const std::string animation = element.substr(kEventTrackPrefixLength);
        const int triggers = track->GetChildCount(nullptr);
        for (int t = 0; t < triggers; ++t) {
            XmlView trigger(track->GetChild(nullptr, t));
            if (trigger == nullptr || ElementName(*trigger) == "Morph") {
                continue;
            }
            std::string name;
            trigger->GetAttrString(nullptr, "Name", &name, "");
            ReadTrigger(*trigger, animation, name, sockets, Source::kEventTrack);
        }
    }
}

void AnimTriggerSets::ReadAnimations(utils::IXmlDoc& list, const MeshData& sockets, Source source) {
    const int count = list.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView animation(list.GetChild(nullptr, i));
        const std::string animationName = animation != nullptr ? ElementName(*animation) : std::string();
        // A null child and one without a name both end up here.
        if (animationName.empty()) {
            continue;
        }
        const int triggers = animation->GetChildCount(nullptr);
        for (int t = 0; t < triggers; ++t) {
            XmlView trigger(animation->GetChild(nullptr, t));
            if (trigger != nullptr) {
                ReadTrigger(*trigger, animationName, ElementName(*trigger), sockets, source);
            }
        }
    }
}

void AnimTriggerSets::ReadTrigger(utils::IXmlDoc& trigger, const std::string& animation, const std::string& name,
                                  const MeshData& sockets, Source source) {
    // A trigger met again, even from another source, adds its actions to the same set. The set
    // exists from here on, even if no action follows.
    AnimTriggerSet& set = FindOrAdd(animation, name);
    // Other sources leave the ratio as it stands, so one read from music survives a later list for
    // the same trigger.
    if (source == Source::kMusic) {
        trigger.GetAttrFloat(nullptr, "TimeRatio", &set.timeRatio, -1.0f);
    }
    const int count = trigger.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView node(trigger.GetChild(nullptr, i));
        if (node == nullptr) {
            continue;
        }
        AnimTriggerAction action;
        int32_t value = 0;
        node->GetAttrInt(nullptr, "Type", &value, 0);
        action.type = static_cast<uint8_t>(value);
        // Decided before anything is stored, so a skipped action leaves no entry in the set.
        if (source == Source::kEventTrack && action.type == 1) {
            continue;
        }
        node->GetAttrBool(nullptr, "AnimChangedRespond", &action.animChangedRespond, true);
        node->GetAttrBool(nullptr, "AnimStoppedRespond", &action.animStoppedRespond, false);
        node->GetAttrBool(nullptr, "AnimStoppedInhertNoSpace", &action.animStoppedInheritNoSpace, false);
        action.socketEnd = SocketByName(*node, "SocketEndName", sockets);
        // Event tracks give socket and object as numbers, taken as they are; a missing one is -1
        // and becomes kNone. The other sources name the socket, and the object number is then
        // checked against that socket, which is why the socket is resolved first.
        if (source == Source::kEventTrack) {
            node->GetAttrInt(nullptr, "Socket", &value, -1);
            action.socket = static_cast<uint16_t>(value);
            node->GetAttrInt(nullptr, "Object", &value, -1);
            action.object = static_cast<uint16_t>(value);
        } else {
            action.socket = SocketByName(*node, "SocketName", sockets);
            node->GetAttrInt(nullptr, "ObjectFileID", &value, -1);
            action.object = ObjectOf(sockets, action.socket, value);
        }
        action.spark = SparkOf(*node);
        node->GetAttrBool(nullptr, "Smooth", &action.smooth, false);
        // A type 5 action from music keeps the default bone of 255.
        if (action.type == 5 && source != Source::kMusic) {
            node->GetAttrInt(nullptr, "BoneIndex", &value, 255);
            action.bone = static_cast<uint16_t>(value);
        }
        if (action.type == 3) {
            node->GetAttrBool(nullptr, "CreateNew", &action.createNew, true);
            node->GetAttrString(nullptr, "Param", &action.param, "");
        }
        set.actions.push_back(std::move(action));
    }
}

// The names are stored when the set is first made; later calls return it unchanged. The reference
// stays good while other sets are added, because a std::map does not move its elements.
AnimTriggerSet& AnimTriggerSets::FindOrAdd(const std::string& animation, const std::string& trigger) {
    const Key key{common::HashStdString(animation), common::HashStdString(trigger)};
    auto [at, added] = sets.try_emplace(key);
    if (added) {
        at->second.animation = animation;
        at->second.trigger = trigger;
    }
    return at->second;
}

const AnimTriggerSet* AnimTriggerSets::Find(const char* animation, const char* trigger) const {
    if (animation == nullptr || trigger == nullptr) {
        return nullptr;
    }
    // Sets are filed with HashStdString, so a match depends on HashString giving the same value
    // for the same text.
    const auto found = sets.find({common::HashString(animation), common::HashString(trigger)});
    return found != sets.end() ? &found->second : nullptr;
}

size_t AnimTriggerSets::GetMemorySize() const {
    size_t size = 0;
    for (const auto& [key, set] : sets) {
        // An estimate, not the real heap use: "Run" and "Step" with two actions count as 4 + 3 + 4
        // + 8 = 19.
        size += 4 + set.animation.size() + set.trigger.size() + 4 * set.actions.size();
    }
    return size;
}

}  // namespace zubo::world
