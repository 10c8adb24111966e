#pragma once

#include <string>

namespace mirelstudio::csb {
struct KeyFrameData;
}

namespace mirelstudio::timeline {

class Frame;

// The key frame of a track with this property, read from its table; null for a property no
// reader knows. An absent key-frame table reads as one holding only defaults.
Frame* readKeyFrame(const std::string& property, const csb::KeyFrameData* keyFrame);

}  // namespace mirelstudio::timeline
