// A model's main data with the animations of an action file merged in: a data set of its own that
// shares the animation records of both files, so that neither file, nor any other model using it,
// changes.
#include <algorithm>
#include <unordered_set>

#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/gis_data.h"

namespace zubo::world {

const GisData::AnimOrigin* GisData::OriginOf(uint16_t anim) const {
    return anim < origins.size() && origins[anim].data != nullptr ? &origins[anim] : nullptr;
}

bool GisData::HasMerged(const char* fileName) const {
    return fileName != nullptr && std::find(extraNames.begin(), extraNames.end(), fileName) != extraNames.end();
}

GisData* GisData::MakeMerged(GisData& main, GisData& action) {
    auto* merged = new GisData;
    merged->SetName(main.GetName(), main.GetNameHash());
    merged->SetHeaderWord(main.GetHeaderWord());
    merged->version = main.version;
    merged->hasTransitInfo = main.hasTransitInfo;
    // The same content: a player takes it in the main data's place.
    merged->contentHash = main.contentHash;
    merged->skeletonBoneCount = main.skeletonBoneCount;
    merged->boneMatrices = main.boneMatrices;
    merged->inverseBoneMatrices = main.inverseBoneMatrices;
    merged->pivotMaskUnion = main.pivotMaskUnion | action.pivotMaskUnion;
    merged->initialAnim = main.initialAnim;
    merged->animGroups = main.animGroups;
    merged->animSequences = main.animSequences;
    merged->animSegments = main.animSegments;
    merged->segmentOrder = main.segmentOrder;
    merged->groupsVersion = main.groupsVersion;
    merged->sequencesVersion = main.sequencesVersion;
    merged->eventTracksVersion = main.eventTracksVersion;
    merged->hasPivotTrack = main.hasPivotTrack || action.hasPivotTrack;
    merged->anyUnequalScale = main.anyUnequalScale || action.anyUnequalScale;
    merged->separateFiles = main.separateFiles;
    merged->skeletonBoneHashes = main.skeletonBoneHashes;
    merged->skeletonBasePoses = main.skeletonBasePoses;
    merged->skeletonBoneNames = main.skeletonBoneNames;
    merged->transitTable = main.transitTable;
    merged->extraNames = main.extraNames;
    merged->extraNames.emplace_back(action.GetName().c_str());

    // Each record keeps the file it was read from, which loads and trims its keys.
    const auto take = [merged](GisData& from, uint16_t index) {
        const AnimOrigin* origin = from.OriginOf(index);
        GisData* owner = origin != nullptr ? origin->data : &from;
        owner->AddRef();
        merged->animations.push_back(from.animations[index]);
        merged->origins.push_back(AnimOrigin{owner, origin != nullptr ? origin->index : index});
        AnimTriggerContainer* events = index < from.cueEvents.size() ? from.cueEvents[index] : nullptr;
        if (events != nullptr)
            events->AddRef();
        merged->cueEvents.push_back(events);
    };
    // The name hashes taken so far: one look-up per action animation, not a scan of all before it.
    std::unordered_set<uint32_t> taken;
    for (size_t i = 0; i < main.animations.size() && i < 0xFFFF; ++i) {
        taken.insert(main.animations[i]->nameHash);
        take(main, static_cast<uint16_t>(i));
    }
    const auto mainCount = static_cast<uint32_t>(merged->animations.size());
    for (size_t i = 0; i < action.animations.size() && merged->animations.size() < 0xFFFF; ++i) {
        // The main data's animation of a name is the one the name finds (by its hash, as GetAnimIndex).
        if (taken.insert(action.animations[i]->nameHash).second)
            take(action, static_cast<uint16_t>(i));
    }
    merged->IndexAnimNames();
    if (!merged->transitTable.Empty())
        merged->ExtendTransitTable(static_cast<uint32_t>(merged->animations.size()), mainCount, 0);
    merged->SetState(kLoaded);
    merged->AddRef();
    return merged;
}

}  // namespace zubo::world
