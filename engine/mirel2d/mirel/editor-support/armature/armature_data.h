#pragma once

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_map.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/math/vec2.h"

// The skeletons, displays and textures an armature file describes. The objects are shared, never
// copied by the runtime, and stay as the reader left them once attached to their parent.
namespace mirelstudio {

enum DisplayType { CS_DISPLAY_SPRITE = 0, CS_DISPLAY_ARMATURE = 1, CS_DISPLAY_PARTICLE = 2, CS_DISPLAY_MAX = 3 };

// A transform with an optional colour; skews in radians, a rotation stored as skewX = -skewY.
class BaseData : public mirel2d::Ref {
public:
    static BaseData* create();
    size_t GetMemSize() const override { return sizeof(*this); }

    virtual void copy(const BaseData* node);
    // This object becomes to minus from: the between step of a tween.
    virtual void subtract(BaseData* from, BaseData* to, bool limit);
    virtual void setColor(const mirel2d::Color4B& color);
    virtual mirel2d::Color4B getColor();

    float x = 0;
    float y = 0;
    int zOrder = 0;
    float skewX = 0;
    float skewY = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float extraTurns = 0;
    bool hasColor = false;
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

class DisplayData : public mirel2d::Ref {
public:
    static DisplayData* create();
    // The name without its last "." and what follows.
    static std::string changeDisplayToTexture(const std::string& displayName);

    virtual void copy(DisplayData* displayData);

    int displayType = CS_DISPLAY_MAX;
    std::string displayName;
};

class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }
    void copy(DisplayData* displayData) override;

    // The sprite's offset from its bone.
    BaseData skinTransform;
};

class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create();
    ArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};

class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create();
    ParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
};

// A bone's rest transform, its parent's name and its possible displays in file order.
class BoneData : public BaseData {
public:
    static BoneData* create();
    size_t GetMemSize() const override;
    virtual bool init() { return true; }

    void addDisplayData(DisplayData* displayData) { displays.pushBack(displayData); }
    DisplayData* getDisplayData(int index) { return displays.at(static_cast<size_t>(index)); }

    std::string name;
    std::string parentName;
    mirel2d::Vector<DisplayData*> displays;
};

class ArmatureData : public mirel2d::Ref {
public:
    static ArmatureData* create();
    virtual bool init() { return true; }

    void addBoneData(BoneData* boneData) { bones.insert(boneData->name, boneData); }
    BoneData* getBoneData(const std::string& boneName) { return bones.at(boneName); }

    std::string name;
    mirel2d::Map<std::string, BoneData*> bones;
    // The file format's version: from 0.3 on, frames and skins are relative to the rest transform.
    float version = 0.1f;
};

// One collision polygon in its texture's space.
class ContourData : public mirel2d::Ref {
public:
    static ContourData* create();
    virtual bool init() { return true; }
    virtual void addVertex(const mirel2d::Vec2& vertex) { vertexList.push_back(vertex); }
    const std::vector<mirel2d::Vec2>& getVertexList() const { return vertexList; }

    std::vector<mirel2d::Vec2> vertexList;
};

// One image of a sprite sheet: its size, the pivot of sprites made from it and its contours.
class TextureData : public mirel2d::Ref {
public:
    static TextureData* create();
    virtual bool init() { return true; }

    void addContourData(ContourData* contourData) { contours.pushBack(contourData); }
    ContourData* getContourData(int index) { return contours.at(static_cast<size_t>(index)); }

    float height = 0;
    float width = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    mirel2d::Vector<ContourData*> contours;
};

}  // namespace mirelstudio
