// The rows of the skeletal armatures: the armature node, its bones, skins, batch node and display
// lists, the players (the common one, the animation with its movement-event listener, a bone's
// tween) and the data cache. The name-keyed maps cross as None; the list forms of play refuse
// their list, which the scripts have no conversion for.
#include <Python.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/batch_node.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/process_base.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {

using MovementListener = void(mirelstudio::Armature*, mirelstudio::MovementEventType, const std::string&);

// Gives the listener's type a readable spelling. The specialization stands outside the unnamed
// namespace because it must be declared in a namespace that encloses the primary template, and it
// comes before the row tables because a specialization has to be declared before the first use
// that would instantiate the general template. It is keyed on the MovementListener alias, so a
// change to the alias needs the same change in the text below.
template <>
struct SignatureText<MovementListener> {
    // The text is written by hand and not derived from the type, so the compiler will not notice
    // if the two drift apart. It is a string literal, which means the returned pointer stays valid
    // for the whole run and is not to be freed.
    static const char* Text() {
        return "std::function<void (mirelstudio::Armature *, mirelstudio::MovementEventType, const "
               "std::basic_string<char> &)>";
    }
};

// Lists of movement indexes have no conversion from the scripts.
template <>
struct ArgumentOf<std::vector<int>> : Unconverted<std::vector<int>> {
    // Only the type's name is supplied here; the rest of the behaviour is inherited from
    // Unconverted. The parameter this serves is the movementIndexes list of playWithIndexes. The
    // specialization covers exactly std::vector<int>, so the list of strings taken by
    // playWithNames is not affected by it.
    static const char* Text() { return "std::vector<int, std::allocator<int> >"; }
};

namespace {

using mirelstudio::Armature;
using mirelstudio::ArmatureAnimation;
using mirelstudio::ArmatureDataManager;
using mirelstudio::BatchNode;
using mirelstudio::Bone;
using mirelstudio::DisplayManager;
using mirelstudio::ProcessBase;
using mirelstudio::Skin;
using mirelstudio::Tween;

// Stands in for the member in the setMovementEventCallFunc row, taking the animation as its first
// parameter as a free function in a row does. Its second parameter is spelled as
// std::function<MovementListener>, the very signature that SignatureText describes above, so the
// argument's type and its readable name stay together.
void SetMovementListener(ArmatureAnimation& animation, std::function<MovementListener> listener) {
    // The listener arrived by value and is not used again here, so it is moved on and the stored
    // callable is not copied a second time.
    animation.setMovementEventCallFunc(std::move(listener));
}

// Supplies the default configFilePath for the data manager's add methods. A std::string cannot
// itself be a template argument, while -1 and true can and are passed directly in the play rows. A
// constexpr lambda without captures can be one, so the default travels as something to call that
// makes a new string each time.
constexpr auto kNoFile = [] { return std::string(); };

// Makes a row for a method called on an object. The preprocessor splits arguments at commas
// outside parentheses and quotes, so a declaration text may contain commas, and so may a cast
// whose commas all lie inside its parameter list, as in the play row of Tween. A comma between
// template arguments has no such cover, which is why rows with default values are written out in
// full as Row{...}. ROW also has no place for defaults, so a method that has some cannot use it
// without losing them.
#define ROW(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME, FN>, false, kDeclared < DECL> }
// The counterpart of ROW for functions called on the class: the full name ends in "_static" and
// the flag is true. The two must go together. STATIC(Tween, create, ...) gives the row "create"
// with the full name "pymirel_mirel2d_studio_Tween_create_static". It suits a static function with
// a single form; one with several forms needs a dispatcher.
#define STATIC(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME "_static", FN>, true, kDeclared < DECL> }
// Yields a function pointer and not a Row, so it is used as an argument of pymirel_dispatcher. All
// forms of one method share the same full name, which is also the name given to their dispatcher.
// FN has to be cast to one exact signature, because the address of an overloaded function does not
// say which form is meant.
#define OVERLOAD(CLASS, NAME, FN) &pymirel_overload<"pymirel_mirel2d_studio_" #CLASS "_" #NAME, FN>
// As OVERLOAD, with the "_static" ending that the dispatcher of a static method also carries. The
// cast around FN is to a plain function pointer, such as Bone* (*)(), since a static member
// function has no object parameter.
#define STATIC_OVERLOAD(CLASS, NAME, FN) &pymirel_overload<"pymirel_mirel2d_studio_" #CLASS "_" #NAME "_static", FN>
// Routes GetMemSize to the shared ReportedMemorySize for whichever class is named. It relies on
// ROW, so both are undefined together after the last table.
#define MEMORY(CLASS) ROW(CLASS, GetMemSize, &ReportedMemorySize, "size_t GetMemSize() const override;")

// create and init each come in three forms: a name, nothing, or a name with a parent bone. The
// forms differ in their number of arguments, from none to two. Dispatcher and kDeclaredForms list
// them in the same order, so a new form has to be added in both places at the same position. The
// casts for create are plain function pointers because it is static; those for init are member
// pointers. By their declared bodies, setBatchNode, setBlendFunc and setVersion only store their
// value, whereas the rows without a body, such as setParentBone and setAnimation, may do more than
// assign.
const Row kArmatureRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_Armature_create_static",
                            STATIC_OVERLOAD(Armature, create,
                                            static_cast<Armature* (*)(const std::string&)>(&Armature::create)),
                            STATIC_OVERLOAD(Armature, create, static_cast<Armature* (*)()>(&Armature::create)),
                            STATIC_OVERLOAD(Armature, create,
                                            static_cast<Armature* (*)(const std::string&, Bone*)>(&Armature::create))>,
        true,
        kDeclaredForms<"static Armature* create(const std::string& name);", "static Armature* create();",
                       "static Armature* create(const std::string& name, Bone* parentBone);">},
    Row{"init",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_Armature_init",
            OVERLOAD(Armature, init, static_cast<bool (Armature::*)(const std::string&)>(&Armature::init)),
            OVERLOAD(Armature, init, static_cast<bool (Armature::*)()>(&Armature::init)),
            OVERLOAD(Armature, init, static_cast<bool (Armature::*)(const std::string&, Bone*)>(&Armature::init))>,
        false,
        kDeclaredForms<"virtual bool init(const std::string& name);", "bool init() override;",
                       "virtual bool init(const std::string& name, Bone* parentBone);">},
    ROW(Armature, addBone, &Armature::addBone, "virtual void addBone(Bone* bone, const std::string& parentName);"),
    ROW(Armature, getBone, &Armature::getBone, "virtual Bone* getBone(const std::string& name) const;"),
    ROW(Armature, changeBoneParent, &Armature::changeBoneParent,
        "virtual void changeBoneParent(Bone* bone, const std::string& parentName);"),
    ROW(Armature, removeBone, &Armature::removeBone, "virtual void removeBone(Bone* bone, bool recursion);"),
    ROW(Armature, getBoneDic, &Armature::getBoneDic,
        "const mirel2d::Map<std::string, Bone*>& getBoneDic() const { return boneDic; }"),
    ROW(Armature, getBoneAtPoint, &Armature::getBoneAtPoint, "Bone* getBoneAtPoint(float x, float y) const;"),
    ROW(Armature, getParentBone, &Armature::getParentBone,
        "virtual Bone* getParentBone() const { return parentBone; }"),
    ROW(Armature, setParentBone, &Armature::setParentBone, "virtual void setParentBone(Bone* parentBone);"),
    ROW(Armature, getAnimation, &Armature::getAnimation,
        "virtual ArmatureAnimation* getAnimation() const { return animation; }"),
    ROW(Armature, setAnimation, &Armature::setAnimation, "virtual void setAnimation(ArmatureAnimation* animation);"),
    ROW(Armature, getArmatureData, &Armature::getArmatureData,
        "virtual ArmatureData* getArmatureData() const { return armatureData; }"),
    ROW(Armature, setArmatureData, &Armature::setArmatureData, "virtual void setArmatureData(ArmatureData* data);"),
    ROW(Armature, getBatchNode, &Armature::getBatchNode,
        "virtual BatchNode* getBatchNode() const { return batchNode; }"),
    ROW(Armature, setBatchNode, &Armature::setBatchNode,
        "virtual void setBatchNode(BatchNode* node) { batchNode = node; }"),
    ROW(Armature, getBlendFunc, &Armature::getBlendFunc,
        "const mirel2d::BlendFunc& getBlendFunc() const override { return blendFunc; }"),
    ROW(Armature, setBlendFunc, &Armature::setBlendFunc,
        "void setBlendFunc(const mirel2d::BlendFunc& blend) override { blendFunc = blend; }"),
    ROW(Armature, getArmatureTransformDirty, &Armature::getArmatureTransformDirty,
        "virtual bool getArmatureTransformDirty() const { return armatureTransformDirty; }"),
    ROW(Armature, getOffsetPoints, &Armature::getOffsetPoints,
        "virtual const mirel2d::Vec2& getOffsetPoints() const { return offsetPoint; }"),
    ROW(Armature, updateOffsetPoint, &Armature::updateOffsetPoint, "virtual void updateOffsetPoint();"),
    ROW(Armature, getVersion, &Armature::getVersion, "virtual float getVersion() const { return version; }"),
    ROW(Armature, setVersion, &Armature::setVersion, "virtual void setVersion(float value) { version = value; }"),
    MEMORY(Armature),
};

// The two forms of addDisplay both take two arguments and end in an index, so only the type of the
// first, a node or a DisplayData, tells them apart; counting arguments is not enough. By its
// declared body, setParentBone only stores the pointer and does not enter the bone in the parent's
// list of children, so it is no substitute for addChildBone. The force argument of the
// changeDisplay rows has no default here and must be given. isIgnoreMovementBoneData has no setter
// row, so scripts can read that flag but not change it through this table.
const Row kBoneRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_Bone_create_static",
                            STATIC_OVERLOAD(Bone, create, static_cast<Bone* (*)(const std::string&)>(&Bone::create)),
                            STATIC_OVERLOAD(Bone, create, static_cast<Bone* (*)()>(&Bone::create))>,
        true, kDeclaredTwo<"static Bone* create(const std::string& name);", "static Bone* create();">},
    Row{"init",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_Bone_init",
                            OVERLOAD(Bone, init, static_cast<bool (Bone::*)(const std::string&)>(&Bone::init)),
                            OVERLOAD(Bone, init, static_cast<bool (Bone::*)()>(&Bone::init))>,
        false, kDeclaredTwo<"virtual bool init(const std::string& name);", "bool init() override;">},
    Row{"addDisplay",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_Bone_addDisplay",
            OVERLOAD(Bone, addDisplay, static_cast<void (Bone::*)(mirel2d::Node*, int)>(&Bone::addDisplay)),
            OVERLOAD(Bone, addDisplay, static_cast<void (Bone::*)(mirelstudio::DisplayData*, int)>(&Bone::addDisplay))>,
        false,
        kDeclaredTwo<"void addDisplay(mirel2d::Node* display, int index);",
                     "void addDisplay(DisplayData* displayData, int index);">},
    ROW(Bone, removeDisplay, &Bone::removeDisplay, "void removeDisplay(int index);"),
    ROW(Bone, changeDisplayWithIndex, &Bone::changeDisplayWithIndex,
        "void changeDisplayWithIndex(int index, bool force);"),
    ROW(Bone, changeDisplayWithName, &Bone::changeDisplayWithName,
        "void changeDisplayWithName(const std::string& name, bool force);"),
    ROW(Bone, getDisplayManager, &Bone::getDisplayManager,
        "virtual DisplayManager* getDisplayManager() const { return displayManager; }"),
    ROW(Bone, getDisplayRenderNode, &Bone::getDisplayRenderNode, "mirel2d::Node* getDisplayRenderNode() const;"),
    ROW(Bone, getDisplayRenderNodeType, &Bone::getDisplayRenderNodeType, "int getDisplayRenderNodeType() const;"),
    ROW(Bone, addChildBone, &Bone::addChildBone, "void addChildBone(Bone* child);"),
    ROW(Bone, removeChildBone, &Bone::removeChildBone, "void removeChildBone(Bone* child, bool recursion);"),
    ROW(Bone, getParentBone, &Bone::getParentBone, "Bone* getParentBone() const { return parentBone; }"),
    ROW(Bone, setParentBone, &Bone::setParentBone, "void setParentBone(Bone* parent) { parentBone = parent; }"),
    ROW(Bone, removeFromParent, &Bone::removeFromParent, "void removeFromParent(bool recursion);"),
    ROW(Bone, getArmature, &Bone::getArmature, "virtual Armature* getArmature() const { return armature; }"),
    ROW(Bone, setArmature, &Bone::setArmature, "virtual void setArmature(Armature* armature);"),
    ROW(Bone, getChildArmature, &Bone::getChildArmature,
        "virtual Armature* getChildArmature() const { return childArmature; }"),
    ROW(Bone, setChildArmature, &Bone::setChildArmature, "virtual void setChildArmature(Armature* childArmature);"),
    ROW(Bone, getBoneData, &Bone::getBoneData, "virtual BoneData* getBoneData() const { return boneData; }"),
    ROW(Bone, setBoneData, &Bone::setBoneData, "virtual void setBoneData(BoneData* boneData);"),
    ROW(Bone, getTween, &Bone::getTween, "Tween* getTween() const { return tween; }"),
    ROW(Bone, getTweenData, &Bone::getTweenData, "virtual FrameData* getTweenData() const;"),
    ROW(Bone, getWorldInfo, &Bone::getWorldInfo, "virtual BaseData* getWorldInfo() const;"),
    ROW(Bone, getNodeToArmatureTransform, &Bone::getNodeToArmatureTransform,
        "virtual mirel2d::Mat4 getNodeToArmatureTransform() const;"),
    ROW(Bone, getBlendFunc, &Bone::getBlendFunc,
        "virtual const mirel2d::BlendFunc& getBlendFunc() const { return blendFunc; }"),
    ROW(Bone, setBlendFunc, &Bone::setBlendFunc, "virtual void setBlendFunc(const mirel2d::BlendFunc& blendFunc);"),
    ROW(Bone, isBlendDirty, &Bone::isBlendDirty, "virtual bool isBlendDirty() const { return blendDirty; }"),
    ROW(Bone, setBlendDirty, &Bone::setBlendDirty, "virtual void setBlendDirty(bool dirty) { blendDirty = dirty; }"),
    ROW(Bone, isTransformDirty, &Bone::isTransformDirty, "virtual bool isTransformDirty() const;"),
    ROW(Bone, setTransformDirty, &Bone::setTransformDirty, "virtual void setTransformDirty(bool dirty);"),
    ROW(Bone, isIgnoreMovementBoneData, &Bone::isIgnoreMovementBoneData,
        "virtual bool isIgnoreMovementBoneData() const { return ignoreMovementBoneData; }"),
    ROW(Bone, updateColor, &Bone::updateColor, "void updateColor() override;"),
    ROW(Bone, updateZOrder, &Bone::updateZOrder, "void updateZOrder();"),
    MEMORY(Bone),
};

// Creating from a file and creating from a sprite frame both take one string, so they could not be
// two forms of create: nothing in the argument would say which was meant. They therefore keep
// separate names, as do initWithFile and initWithSpriteFrameName. Only the file name and the empty
// call share the create dispatcher, where the number of arguments separates them. getDisplayName
// has no setter row. getNodeToWorldTransformAR returns its matrix by value, so changing the result
// does not touch the skin.
const Row kSkinRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_Skin_create_static",
                            STATIC_OVERLOAD(Skin, create, static_cast<Skin* (*)(const std::string&)>(&Skin::create)),
                            STATIC_OVERLOAD(Skin, create, static_cast<Skin* (*)()>(&Skin::create))>,
        true, kDeclaredTwo<"static Skin* create(const std::string& fileName);", "static Skin* create();">},
    STATIC(Skin, createWithSpriteFrameName, &Skin::createWithSpriteFrameName,
           "static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);"),
    ROW(Skin, initWithFile, &Skin::initWithFile, "virtual bool initWithFile(const std::string& fileName);"),
    ROW(Skin, initWithSpriteFrameName, &Skin::initWithSpriteFrameName,
        "virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);"),
    ROW(Skin, getBone, &Skin::getBone, "virtual Bone* getBone() const { return bone; }"),
    ROW(Skin, setBone, &Skin::setBone, "virtual void setBone(Bone* bone);"),
    ROW(Skin, getDisplayName, &Skin::getDisplayName,
        "virtual const std::string& getDisplayName() const { return displayName; }"),
    ROW(Skin, getNodeToWorldTransformAR, &Skin::getNodeToWorldTransformAR,
        "mirel2d::Mat4 getNodeToWorldTransformAR() const;"),
    ROW(Skin, updateArmatureTransform, &Skin::updateArmatureTransform, "void updateArmatureTransform();"),
    MEMORY(Skin),
};

// create and init have one form each and take no arguments, so the plain macros are enough and no
// dispatcher or cast is needed. The node made here is what the setBatchNode row of Armature
// accepts.
const Row kBatchNodeRows[] = {
    STATIC(BatchNode, create, &BatchNode::create, "static BatchNode* create();"),
    ROW(BatchNode, init, &BatchNode::init, "bool init() override;"),
};

// The two forms of addDisplay again differ only in the type of their first argument, while those
// of containPoint differ in number: containPoint(3.0, 4.0) fits the form with two floats, and a
// single point fits the other. That second form takes a Vec2 by non-const reference, so its cast
// has to spell mirel2d::Vec2& without const or it would name no existing function. Both create and
// init need the bone the manager works for. The bounding box, content size and anchor points are
// returned by value, so altering a result does not alter the display.
const Row kDisplayManagerRows[] = {
    STATIC(DisplayManager, create, &DisplayManager::create, "static DisplayManager* create(Bone* bone);"),
    ROW(DisplayManager, init, &DisplayManager::init, "virtual bool init(Bone* bone);"),
    Row{"addDisplay",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_DisplayManager_addDisplay",
                            OVERLOAD(DisplayManager, addDisplay,
                                     static_cast<void (DisplayManager::*)(mirel2d::Node*, int)>(
                                         &DisplayManager::addDisplay)),
                            OVERLOAD(DisplayManager, addDisplay,
                                     static_cast<void (DisplayManager::*)(mirelstudio::DisplayData*, int)>(
                                         &DisplayManager::addDisplay))>,
        false,
        kDeclaredTwo<"void addDisplay(mirel2d::Node* display, int index);",
                     "void addDisplay(DisplayData* displayData, int index);">},
    ROW(DisplayManager, removeDisplay, &DisplayManager::removeDisplay, "void removeDisplay(int index);"),
    ROW(DisplayManager, changeDisplayWithIndex, &DisplayManager::changeDisplayWithIndex,
        "void changeDisplayWithIndex(int index, bool force);"),
    ROW(DisplayManager, changeDisplayWithName, &DisplayManager::changeDisplayWithName,
        "void changeDisplayWithName(const std::string& name, bool force);"),
    ROW(DisplayManager, getCurrentDisplayIndex, &DisplayManager::getCurrentDisplayIndex,
        "int getCurrentDisplayIndex() const { return displayIndex; }"),
    ROW(DisplayManager, getDisplayRenderNode, &DisplayManager::getDisplayRenderNode,
        "mirel2d::Node* getDisplayRenderNode() const { return displayRenderNode; }"),
    ROW(DisplayManager, getDisplayRenderNodeType, &DisplayManager::getDisplayRenderNodeType,
        "int getDisplayRenderNodeType() const { return displayType; }"),
    Row{"containPoint",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_DisplayManager_containPoint",
            OVERLOAD(DisplayManager, containPoint,
                     static_cast<bool (DisplayManager::*)(float, float)>(&DisplayManager::containPoint)),
            OVERLOAD(DisplayManager, containPoint,
                     static_cast<bool (DisplayManager::*)(mirel2d::Vec2&)>(&DisplayManager::containPoint))>,
        false,
        kDeclaredTwo<"virtual bool containPoint(float x, float y);",
                     "virtual bool containPoint(mirel2d::Vec2& point);">},
    ROW(DisplayManager, getBoundingBox, &DisplayManager::getBoundingBox, "mirel2d::Rect getBoundingBox() const;"),
    ROW(DisplayManager, getContentSize, &DisplayManager::getContentSize, "mirel2d::Size getContentSize() const;"),
    ROW(DisplayManager, getAnchorPoint, &DisplayManager::getAnchorPoint, "mirel2d::Vec2 getAnchorPoint() const;"),
    ROW(DisplayManager, getAnchorPointInPoints, &DisplayManager::getAnchorPointInPoints,
        "mirel2d::Vec2 getAnchorPointInPoints() const;"),
    ROW(DisplayManager, isVisible, &DisplayManager::isVisible, "virtual bool isVisible() const { return visible; }"),
    ROW(DisplayManager, setVisible, &DisplayManager::setVisible, "virtual void setVisible(bool visible);"),
    ROW(DisplayManager, isForceChangeDisplay, &DisplayManager::isForceChangeDisplay,
        "virtual bool isForceChangeDisplay() const { return forceChangeDisplay; }"),
    ROW(DisplayManager, setForceChangeDisplay, &DisplayManager::setForceChangeDisplay,
        "virtual void setForceChangeDisplay(bool force) { forceChangeDisplay = force; }"),
};

// There is no create row, so this table gives scripts no way to make such an object. The member
// pointers are to virtual methods, so calling pause or update on an object of a derived class
// still runs that class's override. By their declared bodies, setIsPause, setIsPlaying and
// setIsComplete only write a flag and are not the same as calling pause, resume or stop.
// setProcessScale likewise stores its value as given, with no clamping of zero or negative
// numbers. All four arguments of play are required here.
const Row kProcessBaseRows[] = {
    ROW(ProcessBase, play, &ProcessBase::play,
        "virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);"),
    ROW(ProcessBase, pause, &ProcessBase::pause, "virtual void pause();"),
    ROW(ProcessBase, resume, &ProcessBase::resume, "virtual void resume();"),
    ROW(ProcessBase, stop, &ProcessBase::stop, "virtual void stop();"),
    ROW(ProcessBase, update, &ProcessBase::update, "virtual void update(float dt);"),
    ROW(ProcessBase, getCurrentFrameIndex, &ProcessBase::getCurrentFrameIndex, "virtual int getCurrentFrameIndex();"),
    ROW(ProcessBase, getRawDuration, &ProcessBase::getRawDuration,
        "virtual int getRawDuration() const { return rawDuration; }"),
    ROW(ProcessBase, getCurrentPercent, &ProcessBase::getCurrentPercent,
        "virtual float getCurrentPercent() const { return currentPercent; }"),
    ROW(ProcessBase, getProcessScale, &ProcessBase::getProcessScale,
        "virtual float getProcessScale() const { return processScale; }"),
    ROW(ProcessBase, setProcessScale, &ProcessBase::setProcessScale,
        "virtual void setProcessScale(float scale) { processScale = scale; }"),
    ROW(ProcessBase, isComplete, &ProcessBase::isComplete, "virtual bool isComplete() const { return completed; }"),
    ROW(ProcessBase, isPause, &ProcessBase::isPause, "virtual bool isPause() const { return paused; }"),
    ROW(ProcessBase, isPlaying, &ProcessBase::isPlaying, "virtual bool isPlaying() const { return playing; }"),
    ROW(ProcessBase, setIsComplete, &ProcessBase::setIsComplete,
        "virtual void setIsComplete(bool complete) { completed = complete; }"),
    ROW(ProcessBase, setIsPause, &ProcessBase::setIsPause, "virtual void setIsPause(bool pause) { paused = pause; }"),
    ROW(ProcessBase, setIsPlaying, &ProcessBase::setIsPlaying,
        "virtual void setIsPlaying(bool playing) { this->playing = playing; }"),
};

// The values after the function in the template arguments are the defaults of the trailing
// parameters. They must be repeated because a function's type does not carry its default
// arguments. So play("run") becomes play("run", -1, -1), and play("run", 5) becomes play("run", 5,
// -1). The list forms end in a bool, so their defaults are -1 and true, where play and
// playWithIndex take an int loop with -1. A changed default must be updated in the declaration
// text too. The listener is set through SetMovementListener, and resetMovementEventCallFunc is the
// separate row for clearing it.
const Row kArmatureAnimationRows[] = {
    STATIC(ArmatureAnimation, create, &ArmatureAnimation::create,
           "static ArmatureAnimation* create(Armature* armature);"),
    ROW(ArmatureAnimation, init, &ArmatureAnimation::init, "virtual bool init(Armature* armature);"),
    Row{"play",
        &pymirel_method<
            "pymirel_mirel2d_studio_ArmatureAnimation_play",
            static_cast<void (ArmatureAnimation::*)(const std::string&, int, int)>(&ArmatureAnimation::play), -1, -1>,
        false, kDeclared<"virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);">},
    Row{"playWithIndex",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureAnimation_playWithIndex", &ArmatureAnimation::playWithIndex, -1,
                        -1>,
        false, kDeclared<"virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);">},
    Row{"playWithIndexes",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureAnimation_playWithIndexes", &ArmatureAnimation::playWithIndexes,
                        -1, true>,
        false,
        kDeclared<"virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool "
                  "loop = true);">},
    Row{"playWithNames",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureAnimation_playWithNames", &ArmatureAnimation::playWithNames, -1,
                        true>,
        false,
        kDeclared<"virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, "
                  "bool loop = true);">},
    ROW(ArmatureAnimation, gotoAndPlay, &ArmatureAnimation::gotoAndPlay, "virtual void gotoAndPlay(int frameIndex);"),
    ROW(ArmatureAnimation, gotoAndPause, &ArmatureAnimation::gotoAndPause,
        "virtual void gotoAndPause(int frameIndex);"),
    ROW(ArmatureAnimation, pause, &ArmatureAnimation::pause, "void pause() override;"),
    ROW(ArmatureAnimation, resume, &ArmatureAnimation::resume, "void resume() override;"),
    ROW(ArmatureAnimation, stop, &ArmatureAnimation::stop, "void stop() override;"),
    ROW(ArmatureAnimation, update, &ArmatureAnimation::update, "void update(float dt) override;"),
    ROW(ArmatureAnimation, getSpeedScale, &ArmatureAnimation::getSpeedScale,
        "virtual float getSpeedScale() const { return speedScale; }"),
    ROW(ArmatureAnimation, setSpeedScale, &ArmatureAnimation::setSpeedScale,
        "virtual void setSpeedScale(float speedScale);"),
    ROW(ArmatureAnimation, getMovementCount, &ArmatureAnimation::getMovementCount, "ssize_t getMovementCount() const;"),
    ROW(ArmatureAnimation, getCurrentMovementID, &ArmatureAnimation::getCurrentMovementID,
        "std::string getCurrentMovementID() const;"),
    ROW(ArmatureAnimation, getAnimationData, &ArmatureAnimation::getAnimationData,
        "virtual AnimationData* getAnimationData() const { return animationData; }"),
    ROW(ArmatureAnimation, setAnimationData, &ArmatureAnimation::setAnimationData,
        "virtual void setAnimationData(AnimationData* data);"),
    ROW(ArmatureAnimation, setMovementEventCallFunc, &SetMovementListener,
        "void setMovementEventCallFunc(std::function<void(Armature*, MovementEventType, const std::string&)> "
        "listener);"),
    ROW(ArmatureAnimation, resetMovementEventCallFunc, &ArmatureAnimation::resetMovementEventCallFunc,
        "void resetMovementEventCallFunc();"),
};

// play is cast because the name has more than one form and this row offers the one that begins
// with a MovementBoneData. The commas of the cast lie inside the parameter list, so ROW still sees
// a single argument. Unlike play on ArmatureAnimation, it has no defaults and all five arguments
// must be passed. By its declared body, setAnimation stores the pointer and does nothing else, so
// it does not start or stop the tween.
const Row kTweenRows[] = {
    STATIC(Tween, create, &Tween::create, "static Tween* create(Bone* bone);"),
    ROW(Tween, init, &Tween::init, "virtual bool init(Bone* bone);"),
    ROW(Tween, play, static_cast<void (Tween::*)(mirelstudio::MovementBoneData*, int, int, int, int)>(&Tween::play),
        "virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int "
        "tweenEasing);"),
    ROW(Tween, gotoAndPlay, &Tween::gotoAndPlay, "virtual void gotoAndPlay(int frameIndex);"),
    ROW(Tween, gotoAndPause, &Tween::gotoAndPause, "virtual void gotoAndPause(int frameIndex);"),
    ROW(Tween, getAnimation, &Tween::getAnimation, "ArmatureAnimation* getAnimation() const { return animation; }"),
    ROW(Tween, setAnimation, &Tween::setAnimation,
        "void setAnimation(ArmatureAnimation* animation) { this->animation = animation; }"),
    MEMORY(Tween),
};

// Scripts reach the manager through the static getInstance, as there is no create row. Mind the
// order of the paths: addArmatureFileInfo takes image, plist, config, while addSpriteFrameFromFile
// takes plist first and then image. All are strings, so a swap is not caught by type. The two
// forms of addArmatureFileInfo differ in number, three strings or one, and the config path is the
// last in both. Where kNoFile is given, the config path may be left out: addArmatureData("hero",
// data) passes the string kNoFile makes. Single entries are read by id through getArmatureData,
// getAnimationData and getTextureData.
const Row kArmatureDataManagerRows[] = {
    STATIC(ArmatureDataManager, getInstance, &ArmatureDataManager::getInstance,
           "static ArmatureDataManager* getInstance();"),
    STATIC(ArmatureDataManager, destroyInstance, &ArmatureDataManager::destroyInstance,
           "static void destroyInstance();"),
    ROW(ArmatureDataManager, init, &ArmatureDataManager::init, "virtual bool init();"),
    Row{"addArmatureFileInfo",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ArmatureDataManager_addArmatureFileInfo",
                            OVERLOAD(ArmatureDataManager, addArmatureFileInfo,
                                     static_cast<void (ArmatureDataManager::*)(const std::string&, const std::string&,
                                                                               const std::string&)>(
                                         &ArmatureDataManager::addArmatureFileInfo)),
                            OVERLOAD(ArmatureDataManager, addArmatureFileInfo,
                                     static_cast<void (ArmatureDataManager::*)(const std::string&)>(
                                         &ArmatureDataManager::addArmatureFileInfo))>,
        false,
        kDeclaredTwo<"void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath, const "
                     "std::string& configFilePath);",
                     "void addArmatureFileInfo(const std::string& configFilePath);">},
    ROW(ArmatureDataManager, removeArmatureFileInfo, &ArmatureDataManager::removeArmatureFileInfo,
        "virtual void removeArmatureFileInfo(const std::string& configFilePath);"),
    Row{"addArmatureData",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureDataManager_addArmatureData",
                        &ArmatureDataManager::addArmatureData, kNoFile>,
        false,
        kDeclared<"void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& "
                  "configFilePath = \"\");">},
    ROW(ArmatureDataManager, getArmatureData, &ArmatureDataManager::getArmatureData,
        "ArmatureData* getArmatureData(const std::string& id);"),
    ROW(ArmatureDataManager, removeArmatureData, &ArmatureDataManager::removeArmatureData,
        "void removeArmatureData(const std::string& id);"),
    Row{"addAnimationData",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureDataManager_addAnimationData",
                        &ArmatureDataManager::addAnimationData, kNoFile>,
        false,
        kDeclared<"void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& "
                  "configFilePath = \"\");">},
    ROW(ArmatureDataManager, getAnimationData, &ArmatureDataManager::getAnimationData,
        "AnimationData* getAnimationData(const std::string& id);"),
    ROW(ArmatureDataManager, removeAnimationData, &ArmatureDataManager::removeAnimationData,
        "void removeAnimationData(const std::string& id);"),
    Row{"addTextureData",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureDataManager_addTextureData",
                        &ArmatureDataManager::addTextureData, kNoFile>,
        false,
        kDeclared<"void addTextureData(const std::string& id, TextureData* textureData, const std::string& "
                  "configFilePath = \"\");">},
    ROW(ArmatureDataManager, getTextureData, &ArmatureDataManager::getTextureData,
        "TextureData* getTextureData(const std::string& id);"),
    ROW(ArmatureDataManager, removeTextureData, &ArmatureDataManager::removeTextureData,
        "void removeTextureData(const std::string& id);"),
    Row{"addSpriteFrameFromFile",
        &pymirel_method<"pymirel_mirel2d_studio_ArmatureDataManager_addSpriteFrameFromFile",
                        &ArmatureDataManager::addSpriteFrameFromFile, kNoFile>,
        false,
        kDeclared<"void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath, const "
                  "std::string& configFilePath = \"\");">},
    ROW(ArmatureDataManager, isAutoLoadSpriteFile, &ArmatureDataManager::isAutoLoadSpriteFile,
        "bool isAutoLoadSpriteFile() const { return autoLoadSpriteFile; }"),
    ROW(ArmatureDataManager, getArmatureDatas, &ArmatureDataManager::getArmatureDatas,
        "const mirel2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return armatureDatas; }"),
    ROW(ArmatureDataManager, getAnimationDatas, &ArmatureDataManager::getAnimationDatas,
        "const mirel2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return animationDatas; }"),
    ROW(ArmatureDataManager, getTextureDatas, &ArmatureDataManager::getTextureDatas,
        "const mirel2d::Map<std::string, TextureData*>& getTextureDatas() const { return textureDatas; }"),
};

#undef ROW
#undef STATIC
#undef OVERLOAD
#undef STATIC_OVERLOAD
#undef MEMORY

// Joins each type's name to its row array; a type whose entry is left out here is not handed on,
// even if its array exists. The names are plain strings with no check against the class the rows
// were written for, so a name and its array have to be kept in step by hand.
const CcTypeMethods kArmatureMethods[] = {
    {"Armature", kArmatureRows, nullptr},
    {"Bone", kBoneRows, nullptr},
    {"Skin", kSkinRows, nullptr},
    {"BatchNode", kBatchNodeRows, nullptr},
    {"DisplayManager", kDisplayManagerRows, nullptr},
    {"ProcessBase", kProcessBaseRows, nullptr},
    {"ArmatureAnimation", kArmatureAnimationRows, nullptr},
    {"Tween", kTweenRows, nullptr},
    {"ArmatureDataManager", kArmatureDataManagerRows, nullptr},
};

}  // namespace

// Returns a view and not a copy. The array behind it is constant and has static storage, so the
// span remains valid after the call and can be read again at any time. Its length comes from the
// array itself, so adding an entry above needs no change here.
std::span<const CcTypeMethods> ArmatureMethods() { return kArmatureMethods; }

}  // namespace zubo::pymirel
