// The rows of the armature data: bones, frames, tracks, movements, animations, textures, contours
// and displays, each with its parameterless factory. The lists read by index answer None past
// their ends: the scripts have no count of them, and the toolkit's getters read unchecked.
#include <Python.h>

#include <string>

#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirelstudio::AnimationData;
using mirelstudio::ArmatureData;
using mirelstudio::ArmatureDisplayData;
using mirelstudio::BaseData;
using mirelstudio::BoneData;
using mirelstudio::ContourData;
using mirelstudio::DisplayData;
using mirelstudio::FrameData;
using mirelstudio::MovementBoneData;
using mirelstudio::MovementData;
using mirelstudio::ParticleDisplayData;
using mirelstudio::SpriteDisplayData;
using mirelstudio::TextureData;

// Bounds-checked read shared by the three index getters below. With three children, index 2 gives
// the last one, while 3 and -1 give nullptr, and an empty list gives nullptr for every index. The
// pointer returned is the one the list holds; no reference is added here.
template <typename T>
T* ChildAt(const mirel2d::Vector<T*>& children, int index) {
    // The sign is tested before the cast, so only an index of zero or more is turned into size_t.
    // The cast also keeps the comparison with size() unsigned on both sides.
    return index >= 0 && static_cast<size_t>(index) < children.size() ? children.at(static_cast<size_t>(index))
                                                                      : nullptr;
}

// A free function with the object as its first parameter can fill a row's FN slot in place of a
// member. It reads the displays field directly, so the row named getDisplayData does not go
// through the toolkit's own getter.
DisplayData* DisplayAt(BoneData& bone, int index) { return ChildAt(bone.displays, index); }
FrameData* FrameAt(MovementBoneData& track, int index) { return ChildAt(track.frames, index); }
ContourData* ContourAt(TextureData& texture, int index) { return ChildAt(texture.contours, index); }

// The adjacent literals join into one template argument: ROW(BoneData, init, ...) yields
// "pymirel_mirel2d_studio_BoneData_init". The false marks a method called on an object, where
// CREATE passes true. Nothing ties NAME or DECL to FN, so a changed signature has to be carried
// into the text by hand.
#define ROW(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME, FN>, false, kDeclared < DECL> }
// Builds the whole row from the class name alone, so it fits only a class whose create is static,
// not overloaded and takes no arguments. The full name gains a "_static" ending that the script's
// name, "create", does not have.
#define CREATE(CLASS)                                                                                       \
    Row {                                                                                                   \
        "create", &pymirel_method<"pymirel_mirel2d_studio_" #CLASS "_create_static", &CLASS::create>, true, \
            kDeclared<"static " #CLASS "* create();">                                                       \
    }
// Each use points at the same ReportedMemorySize function rather than at the class's own
// GetMemSize; CLASS changes only the full name. It expands to ROW, so ROW must still be defined
// wherever this is used.
#define MEMORY(CLASS) ROW(CLASS, GetMemSize, &ReportedMemorySize, "size_t GetMemSize() const override;")

const Row kBaseDataRows[] = {
    CREATE(BaseData),
    ROW(BaseData, getColor, &BaseData::getColor, "virtual mirel2d::Color4B getColor();"),
    ROW(BaseData, setColor, &BaseData::setColor, "virtual void setColor(const mirel2d::Color4B& color);"),
    MEMORY(BaseData),
};

// addDisplayData goes straight to the toolkit and, by its declared body, appends, so the first
// display added is read back at index 0. Only the read side needs the checked DisplayAt.
const Row kBoneDataRows[] = {
    CREATE(BoneData),
    ROW(BoneData, init, &BoneData::init, "virtual bool init() { return true; }"),
    ROW(BoneData, addDisplayData, &BoneData::addDisplayData,
        "void addDisplayData(DisplayData* displayData) { displays.pushBack(displayData); }"),
    ROW(BoneData, getDisplayData, &DisplayAt, "DisplayData* getDisplayData(int index);"),
    MEMORY(BoneData),
};

const Row kFrameDataRows[] = {
    CREATE(FrameData),
    ROW(FrameData, copy, &FrameData::copy, "void copy(const BaseData* baseData) override;"),
    MEMORY(FrameData),
};

// By the declared body, a bone is filed under the name it has when added, so the name has to be
// set first; renaming it later does not move its key. Lookup is by that name, so no index check is
// involved.
const Row kArmatureDataRows[] = {
    CREATE(ArmatureData),
    ROW(ArmatureData, init, &ArmatureData::init, "virtual bool init() { return true; }"),
    ROW(ArmatureData, addBoneData, &ArmatureData::addBoneData,
        "void addBoneData(BoneData* boneData) { bones.insert(boneData->name, boneData); }"),
    ROW(ArmatureData, getBoneData, &ArmatureData::getBoneData,
        "BoneData* getBoneData(const std::string& boneName) { return bones.at(boneName); }"),
};

const Row kAnimationDataRows[] = {
    CREATE(AnimationData),
    ROW(AnimationData, addMovement, &AnimationData::addMovement, "void addMovement(MovementData* movData);"),
    ROW(AnimationData, getMovement, &AnimationData::getMovement,
        "MovementData* getMovement(const std::string& movementName) { return movements.at(movementName); }"),
    ROW(AnimationData, getMovementCount, &AnimationData::getMovementCount,
        "ssize_t getMovementCount() const { return static_cast<ssize_t>(movements.size()); }"),
};

const Row kMovementDataRows[] = {
    CREATE(MovementData),
    ROW(MovementData, addMovementBoneData, &MovementData::addMovementBoneData,
        "void addMovementBoneData(MovementBoneData* movBoneData) { boneMovements.insert(movBoneData->name, "
        "movBoneData); }"),
    ROW(MovementData, getMovementBoneData, &MovementData::getMovementBoneData,
        "MovementBoneData* getMovementBoneData(const std::string& boneName) { return boneMovements.at(boneName); }"),
};

// Frames follow the same pattern as a bone's displays: the toolkit's own method adds them, and
// FrameAt reads them by index.
const Row kMovementBoneDataRows[] = {
    CREATE(MovementBoneData),
    ROW(MovementBoneData, init, &MovementBoneData::init, "virtual bool init() { return true; }"),
    ROW(MovementBoneData, addFrameData, &MovementBoneData::addFrameData,
        "void addFrameData(FrameData* frameData) { frames.pushBack(frameData); }"),
    ROW(MovementBoneData, getFrameData, &FrameAt, "FrameData* getFrameData(int index);"),
    MEMORY(MovementBoneData),
};

const Row kTextureDataRows[] = {
    CREATE(TextureData),
    ROW(TextureData, init, &TextureData::init, "virtual bool init() { return true; }"),
    ROW(TextureData, addContourData, &TextureData::addContourData,
        "void addContourData(ContourData* contourData) { contours.pushBack(contourData); }"),
    ROW(TextureData, getContourData, &ContourAt, "ContourData* getContourData(int index);"),
};

// The vertices are handed out as one whole list, so there is no getter by index here and ChildAt
// has no part in it.
const Row kContourDataRows[] = {
    CREATE(ContourData),
    ROW(ContourData, init, &ContourData::init, "virtual bool init() { return true; }"),
    ROW(ContourData, addVertex, &ContourData::addVertex,
        "virtual void addVertex(const mirel2d::Vec2& vertex) { vertexList.push_back(vertex); }"),
    ROW(ContourData, getVertexList, &ContourData::getVertexList,
        "const std::vector<mirel2d::Vec2>& getVertexList() const { return vertexList; }"),
};

// changeDisplayToTexture is written out in full because ROW always passes false and CREATE knows
// only create. Its name needs the "_static" ending and its flag must be true, as in CREATE.
const Row kDisplayDataRows[] = {
    CREATE(DisplayData),
    ROW(DisplayData, copy, &DisplayData::copy, "virtual void copy(DisplayData* displayData);"),
    Row{"changeDisplayToTexture",
        &pymirel_method<"pymirel_mirel2d_studio_DisplayData_changeDisplayToTexture_static",
                        &DisplayData::changeDisplayToTexture>,
        true, kDeclared<"static std::string changeDisplayToTexture(const std::string& displayName);">},
};

const Row kSpriteDisplayDataRows[] = {
    CREATE(SpriteDisplayData),
    ROW(SpriteDisplayData, copy, &SpriteDisplayData::copy, "void copy(DisplayData* displayData) override;"),
};

const Row kArmatureDisplayDataRows[] = {CREATE(ArmatureDisplayData)};
const Row kParticleDisplayDataRows[] = {CREATE(ParticleDisplayData)};

#undef ROW
#undef CREATE
#undef MEMORY

// Pairs each type's name with its rows. A row array takes effect only through its entry here, so a
// new type needs both.
const CcTypeMethods kArmatureDataMethods[] = {
    {"BaseData", kBaseDataRows, nullptr},
    {"BoneData", kBoneDataRows, nullptr},
    {"FrameData", kFrameDataRows, nullptr},
    {"ArmatureData", kArmatureDataRows, nullptr},
    {"AnimationData", kAnimationDataRows, nullptr},
    {"MovementData", kMovementDataRows, nullptr},
    {"MovementBoneData", kMovementBoneDataRows, nullptr},
    {"TextureData", kTextureDataRows, nullptr},
    {"ContourData", kContourDataRows, nullptr},
    {"DisplayData", kDisplayDataRows, nullptr},
    {"SpriteDisplayData", kSpriteDisplayDataRows, nullptr},
    {"ArmatureDisplayData", kArmatureDisplayDataRows, nullptr},
    {"ParticleDisplayData", kParticleDisplayDataRows, nullptr},
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// have nothing to free.
std::span<const CcTypeMethods> ArmatureDataMethods() { return kArmatureDataMethods; }

}  // namespace zubo::pymirel
