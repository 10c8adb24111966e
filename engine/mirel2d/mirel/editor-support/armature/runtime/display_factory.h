#pragma once

#include <string>

namespace mirelstudio {

class Bone;
class DecorativeDisplay;
class DisplayData;
class Skin;

// Builds bones' display nodes from display data and refreshes them from the bone every frame.
class BoneDisplayFactory {
public:
    static void attachDisplayData(Bone* bone, DecorativeDisplay* display, DisplayData* displayData);
    static void buildDisplay(Bone* bone, DecorativeDisplay* display);
    static void buildSpriteDisplay(Bone* bone, DecorativeDisplay* display);
    static void applyTextureData(Bone* bone, DecorativeDisplay* display, const std::string& displayName, Skin* skin);
    static void buildArmatureDisplay(Bone* bone, DecorativeDisplay* display);
    static void buildParticleDisplay(Bone* bone, DecorativeDisplay* display);
    static void refreshDisplay(Bone* bone, float dt, bool dirty);
};

}  // namespace mirelstudio
