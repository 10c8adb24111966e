/*
 * Reads the XML document that sits beside an animation file and stores its contents in the GisData
 * members, once the animations themselves are parsed. ReadCompanion opens the document and hands
 * each section to its own reader; the readers turn animation names into indices through
 * GetAnimIndex. Sequences refer to groups and segments, so those two sections are read before
 * them. A group member, sequence step, event track or transition whose animation is unknown is
 * dropped, and the rest of its section is still read.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game/i_file.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model/model_files.h"
#include "engine/world/model/xml_floats.h"

// The companion document of an animation file: segments, groups, sequences, cue-event tracks and
// the transition table.
namespace zubo::world {

namespace {

// What follows the prefix in a tag is the animation's name: EventTrack_run belongs to the
// animation run.
constexpr const char* kEventTrackPrefix = "EventTrack_";
// Longest first part of a transition pair, in characters. A comma at position 19 still passes, one
// at 20 does not.
constexpr size_t kTransitPartLimit = 19;

// Element names carry data in this document: segments are named by their tag, and the event and
// transition sections put animation names there.
std::string TagOf(utils::IXmlDoc& node) {
    char tag[256];
    node.GetName(tag, sizeof tag, "");
    return tag;
}

std::string AttrText(utils::IXmlDoc& node, const char* attribute) {
    std::string text;
    node.GetAttrString(nullptr, attribute, &text, "");
    return text;
}

// "type,time": both integers present and the first part short enough.
bool ParseTransitPair(const std::string& text, int32_t& type, int32_t& time) {
    const size_t comma = text.find(',');
    // The comma's position is also the length of the first part. In "3,250" it is 1 and the text
    // has 5 characters, so both parts exist; ",250" and "3," are refused here.
    if (comma == std::string::npos || comma == 0 || comma > kTransitPartLimit || comma + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const std::string first = text.substr(0, comma);
    type = static_cast<int32_t>(std::strtol(first.c_str(), &end, 10));
    // strtol leaves end at the start when it finds no number, which tells such text apart from a
    // real 0.
    if (end == first.c_str()) {
        return false;
    }
    const char* second = text.c_str() + comma + 1;
    time = static_cast<int32_t>(std::strtol(second, &end, 10));
    // Text after the second number is ignored, so "3,250ms" gives 250. On false either output may
    // already have been written, so the caller must not use them.
    return end != second;
}

}  // namespace

// Called by Parse after the animations are indexed by name. It reports nothing back: with a
// missing or malformed document the animation file still counts as loaded, just without the data
// kept here.
void GisData::ReadCompanion() {
    std::string path = name.c_str();
    const size_t dot = path.rfind('.');
    // Swaps the extension, so hero.gis looks for hero.ags; a name without a dot gets the extension
    // appended.
    path = (dot == std::string::npos ? path : path.substr(0, dot)) + ".ags";
    ResFile file = OpenResFile(path.c_str());
    if (file == nullptr) {
        // The same value GetAnimIndex returns for an unknown name, so it refers to no animation.
        initialAnim = 0xFFFF;
        return;
    }
    utils::XmlDocHandle doc;
    if (!doc.LoadBuffer(file->GetBuffer(), file->GetSize()) || doc.Get() == nullptr) {
        common::LogError(
            "ags file %s open failed, maybe file format is error ,for example the animation name has some space "
            "words!",
            path.c_str());
        return;
    }
    const size_t n = animations.size();
    // Sized by the animations present now, before any section is read, because ReadTransits
    // addresses its entries by animation index on both sides.
    transitTable.Reset(static_cast<uint32_t>(n));
    utils::IXmlDoc& root = *doc.Get();
    // An absent section gives an empty view that tests false, and the members it would fill stay
    // as they are.
    if (XmlView init{root.GetNode("InitPlayAnim")}) {
        initialAnim = GetAnimIndex(AttrText(*init, "AnimName").c_str());
    }
    if (XmlView section{root.GetNode("AnimationSegments")}) {
        ReadSegments(*section);
    }
    if (XmlView section{root.GetNode("AnimationGroups")}) {
        ReadGroups(*section);
    }
    if (XmlView section{root.GetNode("AnimationSequences")}) {
        ReadSequences(*section);
    }
    if (XmlView section{root.GetNode("AnimationEventTracks")}) {
        ReadEventTracks(*section);
    }
    if (XmlView section{root.GetNode("TransitInfo")}) {
        ReadTransits(*section);
    }
    common::LogMessage(-20, "Skeletal extra file %s loaded.", path.c_str());
}

void GisData::ReadSegments(utils::IXmlDoc& section) {
    const int count = section.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView child(section.GetChild(nullptr, i));
        if (child == nullptr) {
            continue;
        }
        AnimSegment segment;
        child->GetAttrFloat(nullptr, "Speed_rate", &segment.speedRate, 1.0f);
        const std::string animName = AttrText(*child, "Anim_name");
        // An empty name is stored as -1 and an unknown one comes from GetAnimIndex as 0xFFFF. The
        // segment is kept either way; ReadSequences checks the index before a step may use it.
        segment.animIndex = animName.empty() ? -1 : GetAnimIndex(animName.c_str());
        child->GetAttrFloat(nullptr, "Start_time", &segment.startTime, 0.0f);
        child->GetAttrFloat(nullptr, "End_time", &segment.endTime, 0.0f);
        const std::string segmentName = TagOf(*child);
        // A repeated name replaces the earlier segment's values but keeps its first place in
        // segmentOrder, so the order list has no duplicates.
        if (animSegments.count(segmentName) == 0) {
            segmentOrder.push_back(segmentName);
        }
        animSegments[segmentName] = segment;
    }
}

// A group is added even if none of its members could be resolved. Its position in animGroups is
// what FindGroup returns and what sequence steps store, so reordering the list later would break
// the sequences.
void GisData::ReadGroups(utils::IXmlDoc& section) {
    section.GetAttrInt(nullptr, "Version", &groupsVersion, 1);
    const int count = section.GetChildCount(nullptr);
    for (int g = 0; g < count; ++g) {
        XmlView groupNode(section.GetChild(nullptr, g));
        if (groupNode == nullptr) {
            continue;
        }
        AnimGroup group;
        CopyName32(group.name, AttrText(*groupNode, "Name").c_str());
        groupNode->GetAttrInt(nullptr, "AddAnimType", &group.addAnimType, 0);
        const int members = groupNode->GetChildCount(nullptr);
        for (int m = 0; m < members; ++m) {
            XmlView memberNode(groupNode->GetChild(nullptr, m));
            if (memberNode == nullptr) {
                continue;
            }
            AnimGroupMember member;
            const std::string memberName = AttrText(*memberNode, "Name");
            CopyName32(member.name, memberName.c_str());
            member.animIndex = GetAnimIndex(memberName.c_str());
            if (member.animIndex == 0xFFFF) {
                common::LogWarning("Invalid animation %s in animation group %s! It's not in skeletal animation list!",
                                   memberName.c_str(), group.name);
                continue;
            }
            // Read into wider locals first, then narrowed into the member's smaller fields below.
            int32_t priority = 0;
            bool loop = false;
            bool mainAnim = false;
            memberNode->GetAttrInt(nullptr, "Priority", &priority, 0);
            memberNode->GetAttrFloat(nullptr, "Weight", &member.weight, 1.0f);
            // The loop flag of the animation itself is the default, so the member's index has to
            // be resolved before this.
            memberNode->GetAttrBool(nullptr, "Loop", &loop, IsAnimLoop(member.animIndex));
            memberNode->GetAttrFloat(nullptr, "StartTime", &member.startTime, -1.0f);
            memberNode->GetAttrInt(nullptr, "SyncTo", &member.syncTo, -1);
            memberNode->GetAttrBool(nullptr, "Main_anim", &mainAnim, false);
            // A member synchronised to another keeps the speed rate it was constructed with; a
            // SpeedRate attribute on it is not read.
            if (member.syncTo < 0) {
                memberNode->GetAttrFloat(nullptr, "SpeedRate", &member.speedRate, 1.0f);
            }
            member.priority = static_cast<int16_t>(priority);
            member.loop = loop ? 1 : 0;
            member.mainAnim = mainAnim ? 1 : 0;
            group.members.push_back(member);
        }
        animGroups.push_back(std::move(group));
    }
}

// Each kept step stores a bare index whose meaning depends on its flags: a position in animGroups
// when isGroup is set, otherwise an animation index. Readers of a step must check isGroup before
// using it.
void GisData::ReadSequences(utils::IXmlDoc& section) {
    section.GetAttrInt(nullptr, "Version", &sequencesVersion, 1);
    const int count = section.GetChildCount(nullptr);
    for (int s = 0; s < count; ++s) {
        XmlView sequenceNode(section.GetChild(nullptr, s));
        if (sequenceNode == nullptr) {
            continue;
        }
        AnimSequence sequence;
        CopyName32(sequence.name, AttrText(*sequenceNode, "Name").c_str());
        const int steps = sequenceNode->GetChildCount(nullptr);
        for (int i = 0; i < steps; ++i) {
            XmlView stepNode(sequenceNode->GetChild(nullptr, i));
            if (stepNode == nullptr) {
                continue;
            }
            AnimSequenceStep step;
            const std::string stepName = AttrText(*stepNode, "Name");
            CopyName32(step.name, stepName.c_str());
            bool isGroup = false;
            bool isSegment = false;
            stepNode->GetAttrBool(nullptr, "IsGroup", &isGroup, false);
            stepNode->GetAttrBool(nullptr, "IsAnimSegment", &isSegment, false);
            stepNode->GetAttrFloat(nullptr, "SpeedRate", &step.speedRate, 1.0f);
            stepNode->GetAttrFloat(nullptr, "Duration", &step.duration, 0.0f);
            stepNode->GetAttrInt(nullptr, "TransitType", &step.transitType, 16);
            // 16 is the value of a step that names no transition type. Such a step keeps its
            // initial transition length even if the document gives one.
            if (step.transitType != 16) {
                stepNode->GetAttrFloat(nullptr, "TransitTimeLength", &step.transitTimeLength, -1.0f);
            }
            step.isGroup = isGroup ? 1 : 0;
            step.isSegment = isSegment ? 1 : 0;
            // A step flagged as both group and segment is treated as a group.
            if (isGroup) {
                step.index = FindGroup(stepName.c_str());
                if (step.index < 0) {
                    common::LogWarning(
                        "Invalid animation group %s in animation sequence %s! It's not in skeletal animation group "
                        "list!",
                        stepName.c_str(), sequence.name);
                    continue;
                }
            } else if (isSegment) {
                // A segment name that is not found drops the step without a warning, unlike the
                // other failures here.
                const AnimSegment* segment = FindSegment(stepName.c_str());
                if (segment == nullptr) {
                    continue;
                }
                // Catches the -1 of a segment without an animation as well as the 0xFFFF of one
                // whose animation was not found.
                if (segment->animIndex < 0 || static_cast<size_t>(segment->animIndex) >= animations.size()) {
                    common::LogWarning(
                        "Invalid animation in animation sequence %s! It's not in skeletal animation list!",
                        sequence.name);
                    continue;
                }
                // The index is the segment's animation, not the segment. The segment's own start,
                // end and speed can be reached again only by the step's name through FindSegment.
                step.index = static_cast<int16_t>(segment->animIndex);
            } else {
                const uint16_t anim = GetAnimIndex(stepName.c_str());
                if (anim == 0xFFFF) {
                    common::LogWarning(
                        "Invalid animation %s in animation sequence %s! It's not in skeletal animation list!",
                        stepName.c_str(), sequence.name);
                    continue;
                }
                step.index = static_cast<int16_t>(anim);
            }
            sequence.steps.push_back(step);
        }
        animSequences.push_back(std::move(sequence));
    }
}

void GisData::ReadEventTracks(utils::IXmlDoc& section) {
    section.GetAttrInt(nullptr, "Version", &eventTracksVersion, 1);
    // Records of the older layouts may have brought their own containers, while layout C adds
    // none. Resizing keeps the existing ones and fills the missing slots with null.
    cueEvents.resize(animations.size(), nullptr);
    const int count = section.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView track(section.GetChild(nullptr, i));
        if (track == nullptr) {
            continue;
        }
        const std::string tag = TagOf(*track);
        if (tag.rfind(kEventTrackPrefix, 0) != 0) {
            continue;
        }
        const uint16_t anim = GetAnimIndex(tag.c_str() + std::strlen(kEventTrackPrefix));
        // Also covers 0xFFFF, the result for an unknown name.
        if (anim >= animations.size()) {
            continue;
        }
        // The container is built with the animation's duration, so the records must be complete
        // before this section is read.
        auto* container = new AnimTriggerContainer(animations[anim]->duration);
        container->ReadXml(*track, eventTracksVersion);
        // The document wins over a container from the animation record, and a later track over an
        // earlier one for the same animation. The slot owns a reference, which has to be released
        // before it is overwritten.
        if (cueEvents[anim] != nullptr) {
            cueEvents[anim]->Release();
        }
        cueEvents[anim] = container;
    }
}

void GisData::ReadTransits(utils::IXmlDoc& section) {
    bool hasTransit = false;
    // Without the attribute the flag keeps the value read from the animation file, if its version
    // stores one.
    if (section.GetAttrBool(nullptr, "has_transit", &hasTransit, false)) {
        hasTransitInfo = hasTransit ? 1 : 0;
    }
    const size_t n = animations.size();
    // Several animations may share a name, so a name leads to a list of indices. The keys are
    // views into the animations' own name arrays, which must not change or move while this map
    // lives.
    std::unordered_map<std::string_view, std::vector<uint16_t>> animsOfName;
    for (size_t to = 0; to < n && to < 0xFFFF; ++to) {
        const char* animName = animations[to]->name;
        // The length is bounded by the array, since a name may fill it without a terminator.
        animsOfName[std::string_view(animName, strnlen(animName, sizeof(animations[to]->name)))].push_back(
            static_cast<uint16_t>(to));
    }
    const int count = section.GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        XmlView source(section.GetChild(nullptr, i));
        if (source == nullptr) {
            continue;
        }
        const uint16_t from = GetAnimIndex(TagOf(*source).c_str());
        if (from >= n) {
            continue;
        }
        // Belongs to the source animation itself, not to a pair, so it is read for both forms of
        // target below.
        source->GetAttrFloat(nullptr, "TransitTime", &animations[from]->transitTime, 0.0f);
        const int targets = source->GetChildCount(nullptr);
        // Targets come either as child elements or as attributes. A source with children uses
        // those alone, and its attributes are not searched for pairs.
        if (targets > 0) {
            for (int t = 0; t < targets; ++t) {
                XmlView target(source->GetChild(nullptr, t));
                if (target == nullptr) {
                    continue;
                }
                const uint16_t to = GetAnimIndex(TagOf(*target).c_str());
                if (to >= n) {
                    continue;
                }
                float time = 300.0f;
                int32_t type = 3;
                target->GetAttrFloat(nullptr, "transit_time", &time, 300.0f);
                target->GetAttrInt(nullptr, "transit_type", &type, 3);
                // The time is kept as a 16-bit integer; one past the 32-bit integers keeps nothing.
                const bool timeFits = time > -2147483648.0f && time < 2147483648.0f;
                // Types above 4 are stored as 0. A target with neither attribute gets type 3 and
                // time 300; a time of 250.9 is cut to 250.
                transitTable.Set(from, to,
                                 {static_cast<uint16_t>(type > 4 ? 0 : type),
                                  static_cast<uint16_t>(timeFits ? static_cast<int32_t>(time) : 0)});
            }
            continue;
        }
        // Attributes named after animations, read one by one: probing every animation's name
        // would cost the animations for each source the document names.
        const int attributes = source->GetAttrCount();
        for (int a = 0; a < attributes; ++a) {
            std::string targetName;
            if (!source->GetAttrNameByIndex(a, &targetName, "")) {
                continue;
            }
            // Attributes that are not targets, such as TransitTime, pass through here too and are
            // skipped because no animation has their name.
            const auto named = animsOfName.find(targetName);
            int32_t type = 0;
            int32_t time = 0;
            if (named == animsOfName.end() || !ParseTransitPair(AttrText(*source, targetName.c_str()), type, time)) {
                continue;
            }
            // Sets the entry for all animations of that name, whereas the child form reaches just
            // the first, the one GetAnimIndex finds.
            for (const uint16_t to : named->second) {
                transitTable.Set(from, to, {static_cast<uint16_t>(type), static_cast<uint16_t>(time)});
            }
        }
    }
}

}  // namespace zubo::world
