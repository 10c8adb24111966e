#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/animation.h"

namespace mirel2d {

// The process-wide table of named frame animations; it holds one reference of each. Animations
// come from animation dictionaries (property lists) whose frames are looked up in the sprite-frame
// cache, which the dictionary's own sprite sheets may fill first. UI thread only.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    ~AnimationCache() override;

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    // Dictionaries of format 1 (frame names and a delay) or 2 (frame maps with delay units and
    // notifications); sprite sheets are named relative to the property list.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    void addAnimationsWithFile(const std::string& plist);

private:
    AnimationCache() = default;

    void parseVersion1(const ValueMap& animations);
    void parseVersion2(const ValueMap& animations);

    Map<std::string, Animation*> animations;
};

}  // namespace mirel2d
