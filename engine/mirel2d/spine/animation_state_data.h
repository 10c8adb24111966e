#pragma once

#include <map>
#include <string>
#include <utility>

namespace spine {

class Animation;
class SkeletonData;

// Mix durations between pairs of animations of one skeleton data.
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : skeletonData(data) {}

    const SkeletonData& getSkeletonData() const { return skeletonData; }
    // False (with a log line) when either animation is not in the data.
    bool setMix(const std::string& fromName, const std::string& toName, float duration);
    void setMix(const Animation* from, const Animation* to, float duration);
    // The pair's duration, else the default.
    float getMix(const Animation* from, const Animation* to) const;

    float defaultMix = 0.0f;

private:
    const SkeletonData& skeletonData;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes;
};

}  // namespace spine
