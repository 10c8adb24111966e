// The scene graph's rows: references, nodes and the node kinds on them, and components.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/fonts/font_data_cache.h"
#include "engine/mirel2d/mirel/nodes/camera.h"
#include "engine/mirel2d/mirel/nodes/component.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/grid_base.h"
#include "engine/mirel2d/mirel/nodes/light.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"
#include "engine/mirel2d/mirel/nodes/parallax_node.h"
#include "engine/mirel2d/mirel/nodes/protected_node.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_callback.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using python::bind::DeclaredOverload;

// The traversal's steps, which the kinds keep to themselves: the rows call them as the visit list
// does.
struct NodeSteps : mirel2d::Node {
    using Node::visitHelper_draw;
    using Node::visitHelper_popMatrix;
    using Node::visitHelper_processParentFlags;
    using Node::visitHelper_pushMatrix;
};

// The using-declarations make protected steps of NodeGrid nameable from the row table. No
// GridSteps object is ever made: a member named through a using-declaration still belongs to the
// base, so &GridSteps::visitHelper_after_children is a pointer to a member of NodeGrid and can be
// called on any NodeGrid. NodeSteps works the same way for Node.
struct GridSteps : mirel2d::NodeGrid {
    using NodeGrid::visitHelper_after_children;
    using NodeGrid::visitHelper_before_children;
};

// A copy of the child vector: the list stays as it was when the tree changes later.
mirel2d::Vector<mirel2d::Node*> ChildrenSnapshot(mirel2d::Node& node) { return node.getChildren(); }

// Takes a ClearingCallback where the other three hooks bind the Node setter directly, so the exit
// hook goes through its own argument conversion. Only the inner std::function is handed to the
// node, by move; the shell around it ends with this call.
void SetExitHook(mirel2d::Node& node, ClearingCallback<void()> hook) {
    node.setOnExitCallback(std::move(hook.function));
}

// The toolkit's setter takes an ActionManagerProtocol pointer. Naming the concrete ActionManager
// here makes the argument conversion ask for that class, and the pointer then converts to its base
// without a cast.
void SetActionManager(mirel2d::Node& node, mirel2d::ActionManager* manager) { node.setActionManager(manager); }

// The toolkit counts in size_t and scripts get 32 bits. The cast keeps the low bits, so a size of
// 4294967300 would come out as 4.
uint32_t MemorySize(mirel2d::Ref& object) { return static_cast<uint32_t>(object.GetMemSize()); }
// Static in the toolkit, so the wrapper takes no object and its row carries the static flag. By
// its declaration the toolkit function returns a constant 0.
uint32_t AllMemorySize() { return static_cast<uint32_t>(mirel2d::Ref::GetAllMemSize()); }
// Narrowed like the sizes. The declared getRefNum returns a constant 0, so scripts cannot use this
// to look for leaked objects.
uint32_t ObjectCount() { return static_cast<uint32_t>(mirel2d::Ref::getRefNum()); }
// With the font files the font cache holds and the atlases of the atlas cache, 8 bytes an entry.
uint32_t AllMemorySizeWithFont() {
    // Summed in size_t, so that the narrowing to 32 bits happens once, on the final total.
    size_t atlases = 0;
    for (const auto& [name, atlas] : mirel2d::FontAtlasCache::getAtlasMap()) {
        // An entry counts its 8 bytes even when its atlas is null. Three entries, two of them with
        // atlases of 1000 bytes and one null, add 3 * 8 + 2000 = 2024.
        atlases += 8 + (atlas != nullptr ? atlas->GetMemSize() : 0);
    }
    // Since the declared Ref::GetAllMemSize gives 0, the total is in effect the font files plus
    // the atlases.
    return static_cast<uint32_t>(mirel2d::Ref::GetAllMemSize() + mirel2d::FontDataCache::memorySize() + atlases);
}

// 0 for a wrapper whose object is gone: how scripts ask whether it still lives.
PyObject* ReferenceCount(PyObject* self, PyObject* args) {
    // The empty format accepts no arguments at all; anything passed leaves a TypeError set, and
    // the null return lets it reach the script.
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    // A null here is an answer and not an error. GetScriptData below treats the same case the
    // other way and goes to pymirel_self_null, which is why this method is written by hand.
    mirel2d::Ref* object = NativeOf<mirel2d::Ref>(self);
    return PyInt_FromLong(object != nullptr ? static_cast<int32_t>(object->getReferenceCount()) : 0);
}

// Arrays of this kind hold text about a script method: the C++ declarations it stands for, each
// with a note that may be empty. What runs is the function named in the row, so a change of
// behaviour is made there, and the text here must then be brought in line by hand.
constexpr DeclaredOverload kRef_GetAllMemSizeWithFont[] = {{"static unsigned int GetAllMemSizeWithFont();", ""}};
// Virtual, so a call on a Ref wrapper reaches the override of the object's real class.
constexpr DeclaredOverload kRef_GetMemSize[] = {
    {"virtual size_t GetMemSize() const;", "The bytes of the object's own instance, plus buffers a class owns."}};
// The row calls AllMemorySize, which narrows this size_t to 32 bits before the script sees it.
constexpr DeclaredOverload kRef_getAllMemSize[] = {
    {"static size_t GetAllMemSize() { return 0; }", "No registry of live objects is kept: both answer 0."}};
// Shares its explanation with getAllMemSize above: the declared body is a constant, whatever the
// number of live objects.
constexpr DeclaredOverload kRef_getRefNum[] = {{"static size_t getRefNum() { return 0; }", ""}};
// The row does not bind this member directly but goes through ReferenceCount, which can also
// answer for a wrapper that has lost its object.
constexpr DeclaredOverload kRef_getReferenceCount[] = {
    {"uint32_t getReferenceCount() const { return referenceCount; }", ""}};
// Bound straight to the toolkit. A script that releases more often than it retains takes away a
// count that belongs to someone else, and the object can go while C++ still points at it.
constexpr DeclaredOverload kRef_release[] = {
    {"virtual void release();", "Destroys the object when the count reaches 0."}};
// Each retain from a script needs its own release. Python's reference counting does not undo it,
// so a forgotten one keeps the count above 0.
constexpr DeclaredOverload kRef_retain[] = {{"virtual void retain();", ""}};

// The rows at the root of the object types. The three questions about all objects are static and
// are asked of the type; the rest need a wrapped object. In this file the long name in each static
// row ends in "_static", which keeps it apart from an instance method's name. getReferenceCount is
// the one row that names a plain Python C function; the others go through the pymirel_method
// template, which is given the long name and the C++ function as template arguments.
const Row kRefRows[] = {
    Row{"GetAllMemSizeWithFont",
        &pymirel_method<"pymirel_mirel2d_Ref_GetAllMemSizeWithFont_static", &AllMemorySizeWithFont>, true,
        kRef_GetAllMemSizeWithFont},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Ref_GetMemSize", &MemorySize>, false, kRef_GetMemSize},
    Row{"getAllMemSize", &pymirel_method<"pymirel_mirel2d_Ref_getAllMemSize_static", &AllMemorySize>, true,
        kRef_getAllMemSize},
    Row{"getRefNum", &pymirel_method<"pymirel_mirel2d_Ref_getRefNum_static", &ObjectCount>, true, kRef_getRefNum},
    Row{"getReferenceCount", &ReferenceCount, false, kRef_getReferenceCount},
    Row{"release", &pymirel_method<"pymirel_mirel2d_Ref_release", &mirel2d::Ref::release>, false, kRef_release},
    Row{"retain", &pymirel_method<"pymirel_mirel2d_Ref_retain", &mirel2d::Ref::retain>, false, kRef_retain},
};

// mirel2d::Node
constexpr DeclaredOverload kNode_addChildToCenter[] = {{"virtual void addChildToCenter(Node* child);", ""}};
// The bool goes back to the script. addChild, by contrast, declares no result, so only components
// report how the call went.
constexpr DeclaredOverload kNode_addComponent[] = {{"virtual bool addComponent(Component* component);", ""}};
// Reads the cloneAllowed flag that setCanClone writes. The getter only reports it and checks
// nothing else about the node.
constexpr DeclaredOverload kNode_canClone[] = {{"virtual bool canClone() const { return cloneAllowed; }", ""}};
constexpr DeclaredOverload kNode_cleanup[] = {{"virtual void cleanup();", ""}};
// Virtual, so a call through a Node wrapper runs the clone of the object's real class. cloneNode
// below is not virtual: there is one version for all kinds, and what varies must come from the
// virtual methods it may call.
constexpr DeclaredOverload kNode_clone[] = {{"virtual Node* clone() const;", ""}};
constexpr DeclaredOverload kNode_cloneNode[] = {{"Node* cloneNode() const;", ""}};
// The point comes in as a const reference and the result is a new Vec2 by value, so the script's
// own point is left as it was.
constexpr DeclaredOverload kNode_convertToNodeSpace[] = {
    {"Vec2 convertToNodeSpace(const Vec2& worldPoint) const;", ""}};
constexpr DeclaredOverload kNode_convertToNodeSpaceAR[] = {
    {"Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;", ""}};
// The argument is a point in the node's space, the reverse of convertToNodeSpace. Both directions
// take and return Vec2, so the types cannot catch a point passed to the wrong one.
constexpr DeclaredOverload kNode_convertToWorldSpace[] = {
    {"Vec2 convertToWorldSpace(const Vec2& nodePoint) const;", ""}};
constexpr DeclaredOverload kNode_convertToWorldSpaceAR[] = {
    {"Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;", ""}};
constexpr DeclaredOverload kNode_convertTouchToNodeSpace[] = {
    {"Vec2 convertTouchToNodeSpace(const Touch* touch) const;", "Where the touch is now, in the node's space."}};
constexpr DeclaredOverload kNode_convertTouchToNodeSpaceAR[] = {
    {"Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;", ""}};
constexpr DeclaredOverload kNode_copyClonedChildren[] = {{"virtual void copyClonedChildren(const Node* model);", ""}};
// The source is const and the node called on is the one written: a.copyNodeProperties(b) reads b
// and changes a. The same holds for the other copy methods here that take a const Node.
constexpr DeclaredOverload kNode_copyNodeProperties[] = {{"virtual void copyNodeProperties(const Node* node);", ""}};
// Empty for a plain node, with an unnamed parameter. It has an effect only where a node kind
// overrides it.
constexpr DeclaredOverload kNode_copyNodeSpecialProperties[] = {
    {"virtual void copyNodeSpecialProperties(const Node*) {}", ""}};
constexpr DeclaredOverload kNode_copyProperties[] = {{"virtual void copyProperties(const Node* model);", ""}};
// The base makes a plain Node. A kind that does not override this therefore yields a Node here and
// not an object of its own class.
constexpr DeclaredOverload kNode_createCloneInstance[] = {
    {"virtual Node* createCloneInstance() const { return Node::create(); }", ""}};
// Has the same base body as createCloneInstance but is a virtual of its own, so overriding one of
// them leaves the other making a plain Node.
constexpr DeclaredOverload kNode_createCloneNodeInstance[] = {
    {"virtual Node* createCloneNodeInstance() const { return Node::create(); }", ""}};
// The tag is an int32_t like the one stopActionByTag takes, so a tag that finds an action here can
// be used to stop it.
constexpr DeclaredOverload kNode_getActionByTag[] = {{"Action* getActionByTag(int32_t tag) const;", ""}};
// Hands out the stored anchorPoint field. Changes go through setAnchorPoint and not through the
// value read here.
constexpr DeclaredOverload kNode_getAnchorPoint[] = {
    {"virtual const Vec2& getAnchorPoint() const { return anchorPoint; }", ""}};
// A second stored field, not worked out from anchorPoint on reading. Code that changes the anchor
// or the size has to refresh it, or this answers with the old value.
constexpr DeclaredOverload kNode_getAnchorPointInPoints[] = {
    {"virtual const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints; }", ""}};
// Returned by value, so the script holds the rectangle of that moment; moving the node later does
// not change it.
constexpr DeclaredOverload kNode_getBoundingBox[] = {{"virtual Rect getBoundingBox() const;", ""}};
// The mask has 16 bits, so it ranges from 0 to 65535. setCameraMask takes the same width.
constexpr DeclaredOverload kNode_getCameraMask[] = {{"uint16_t getCameraMask() const { return cameraMask; }", ""}};
constexpr DeclaredOverload kNode_getChildByName[] = {
    {"virtual Node* getChildByName(const std::string& name) const;", ""}};
constexpr DeclaredOverload kNode_getChildByTag[] = {{"virtual Node* getChildByTag(int32_t tag) const;", ""}};
// Counts the node's own child vector only. A node with 2 children that have 3 children each
// answers 2, not 8. The cast to a signed type only changes the type of the count.
constexpr DeclaredOverload kNode_getChildrenCount[] = {
    {"virtual ptrdiff_t getChildrenCount() const { return static_cast<ptrdiff_t>(children.size()); }", ""}};
// Gives realColor, the node's own colour. What getDisplayedColor gives is another field, so the
// two can differ.
constexpr DeclaredOverload kNode_getColor[] = {{"virtual const Color3B& getColor() const { return realColor; }", ""}};
constexpr DeclaredOverload kNode_getComponent[] = {{"Component* getComponent(const std::string& name) const;", ""}};
// The stored size, with no scale worked in: the declared body returns the field as it is.
constexpr DeclaredOverload kNode_getContentSize[] = {
    {"virtual const Size& getContentSize() const { return contentSize; }", ""}};
// Goes through the virtual getContentSize, so a kind that overrides only that one is followed here
// as well. The result is by value because an override may have to compute it.
constexpr DeclaredOverload kNode_getContentSizeVisual[] = {
    {"virtual Size getContentSizeVisual() const { return getContentSize(); }", ""}};
constexpr DeclaredOverload kNode_getDescription[] = {{"virtual std::string getDescription() const;", ""}};
// Reads displayedColor, while setColor's counterpart for reading is getColor. Comparing this with
// a colour just set can fail although nothing went wrong.
constexpr DeclaredOverload kNode_getDisplayedColor[] = {
    {"virtual const Color3B& getDisplayedColor() const { return displayedColor; }", ""}};
// A byte from 0 to 255, kept apart from the realOpacity that getOpacity reads.
constexpr DeclaredOverload kNode_getDisplayedOpacity[] = {
    {"virtual uint8_t getDisplayedOpacity() const { return displayedOpacity; }", ""}};
// Gives the pointer the node holds at present; setEventDispatcher is the row that replaces it.
constexpr DeclaredOverload kNode_getEventDispatcher[] = {
    {"virtual EventDispatcher* getEventDispatcher() const { return eventDispatcher; }", ""}};
// The text last stored with setFileName. Nothing ties it to a file that exists or was loaded.
constexpr DeclaredOverload kNode_getFileName[] = {{"const std::string& getFileName() const { return fileName; }", ""}};
// The factor as stored. resetFontScale is the row that takes a new one; there is no setter by the
// matching name in this table.
constexpr DeclaredOverload kNode_getFontScale[] = {{"virtual float getFontScale() const { return fontScale; }", ""}};
constexpr DeclaredOverload kNode_getGLProgram[] = {{"GLProgram* getGLProgram() const;", ""}};
// The state as the node holds it. The program above it has a getter of its own, and the two rows
// wrap different classes: GLProgram and GLProgramState.
constexpr DeclaredOverload kNode_getGLProgramState[] = {
    {"virtual GLProgramState* getGLProgramState() const { return glProgramState; }", ""}};
// A float, where the local order is an integer. A global order of 0.5 between 0 and 1 is possible;
// between local orders 0 and 1 there is no room.
constexpr DeclaredOverload kNode_getGlobalZOrder[] = {
    {"virtual float getGlobalZOrder() const { return globalZOrder; }", ""}};
// A signed integer, so negative orders are valid values.
constexpr DeclaredOverload kNode_getLocalZOrder[] = {
    {"virtual int32_t getLocalZOrder() const { return localZOrder; }", ""}};
constexpr DeclaredOverload kNode_getName[] = {{"virtual const std::string& getName() const { return name; }", ""}};
// Reports the stored flag alone; it does not say whether the node's opacity is 0 right now.
constexpr DeclaredOverload kNode_getNeedRenderWhenNoOpacity[] = {
    {"virtual bool getNeedRenderWhenNoOpacity() const { return needRenderWhenNoOpacity; }", ""}};
// Returns its AffineTransform by value, while the Mat4 form below hands out a const reference. The
// two results are different types to scripts, so one cannot be put in place of the other without
// changing the callers.
constexpr DeclaredOverload kNode_getNodeToParentAffineTransform[] = {
    {"virtual AffineTransform getNodeToParentAffineTransform() const;", ""}};
// A const reference to a matrix kept on the C++ side, which setNodeToParentTransform can replace.
constexpr DeclaredOverload kNode_getNodeToParentTransform[] = {
    {"virtual const Mat4& getNodeToParentTransform() const;", ""}};
constexpr DeclaredOverload kNode_getNodeToWorldAffineTransform[] = {
    {"virtual AffineTransform getNodeToWorldAffineTransform() const;", ""}};
// By value, unlike getNodeToParentTransform: the declaration promises no matrix kept for it in the
// node, so repeated calls in a loop are better held in a variable.
constexpr DeclaredOverload kNode_getNodeToWorldTransform[] = {{"virtual Mat4 getNodeToWorldTransform() const;", ""}};
// normalizedPosition is a field beside position. Reading it does not convert the present position.
constexpr DeclaredOverload kNode_getNormalizedPosition[] = {
    {"virtual const Vec2& getNormalizedPosition() const { return normalizedPosition; }", ""}};
// Signed like getChildrenCount, so a script can subtract from either count without a change of
// type.
constexpr DeclaredOverload kNode_getNumberOfRunningActions[] = {{"ptrdiff_t getNumberOfRunningActions() const;", ""}};
constexpr DeclaredOverload kNode_getOpacity[] = {{"virtual uint8_t getOpacity() const { return realOpacity; }", ""}};
// Gives the stored number, which setOrderOfArrival can overwrite at will. It is therefore not
// proof of the order in which nodes were added.
constexpr DeclaredOverload kNode_getOrderOfArrival[] = {
    {"int32_t getOrderOfArrival() const { return orderOfArrival; }", ""}};
constexpr DeclaredOverload kNode_getParentToNodeAffineTransform[] = {
    {"virtual AffineTransform getParentToNodeAffineTransform() const;", ""}};
constexpr DeclaredOverload kNode_getParentToNodeTransform[] = {
    {"virtual const Mat4& getParentToNodeTransform() const;", ""}};
// Put together on each call from two fields, since x and y live in position and z in positionZ.
// With position (1, 2) and positionZ 5 the answer is (1, 2, 5).
constexpr DeclaredOverload kNode_getPosition3D[] = {
    {"virtual Vec3 getPosition3D() const { return Vec3(position.x, position.y, positionZ); }", ""}};
// Reads half of the same field that getPosition returns whole, so the two cannot disagree on a
// node that overrides neither.
constexpr DeclaredOverload kNode_getPositionX[] = {{"virtual float getPositionX() const { return position.x; }", ""}};
constexpr DeclaredOverload kNode_getPositionY[] = {{"virtual float getPositionY() const { return position.y; }", ""}};
// The z part is missing from getPosition, whose Vec2 has no place for it; this or getPosition3D is
// the way to read it.
constexpr DeclaredOverload kNode_getPositionZ[] = {{"virtual float getPositionZ() const { return positionZ; }", ""}};
constexpr DeclaredOverload kNode_getProcessTransitionEventFlag[] = {
    {"bool getProcessTransitionEventFlag() const { return processTransitionEvent; }", ""}};
// Reads rotationZX only. If rotationZX is 30 and rotationZY is 45, this answers 30, and the 45
// shows up in getRotationSkewY alone.
constexpr DeclaredOverload kNode_getRotation[] = {{"virtual float getRotation() const { return rotationZX; }", ""}};
// The third part is rotationZX, the value getRotation gives. rotationZY is not part of the result.
constexpr DeclaredOverload kNode_getRotation3D[] = {
    {"virtual Vec3 getRotation3D() const { return Vec3(rotationX, rotationY, rotationZX); }", ""}};
// Returns the same field as getRotation, so the two always agree on a node that overrides neither.
constexpr DeclaredOverload kNode_getRotationSkewX[] = {
    {"virtual float getRotationSkewX() const { return rotationZX; }", ""}};
// The one getter here that reads rotationZY. A script that wants to know whether the node is
// turned evenly compares this with getRotationSkewX.
constexpr DeclaredOverload kNode_getRotationSkewY[] = {
    {"virtual float getRotationSkewY() const { return rotationZY; }", ""}};
// Answers with scaleX alone. For a node with scaleX 2 and scaleY 3 it gives 2, so code that must
// handle uneven scales has to ask for the axes one by one.
constexpr DeclaredOverload kNode_getScale[] = {{"virtual float getScale() const { return scaleX; }", ""}};
constexpr DeclaredOverload kNode_getScaleX[] = {{"virtual float getScaleX() const { return scaleX; }", ""}};
constexpr DeclaredOverload kNode_getScaleY[] = {{"virtual float getScaleY() const { return scaleY; }", ""}};
// The z scale has no part in getScale and no overload of setScale takes it; it is read and written
// by its own pair of rows.
constexpr DeclaredOverload kNode_getScaleZ[] = {{"virtual float getScaleZ() const { return scaleZ; }", ""}};
constexpr DeclaredOverload kNode_getScene[] = {
    {"Scene* getScene() const;", "The scene at the root of the node's tree, or null."}};
// skewX is a field of its own, not the rotationZX that getRotationSkewX reads. The two names are
// close, but the values are independent.
constexpr DeclaredOverload kNode_getSkewX[] = {{"virtual float getSkewX() const { return skewX; }", ""}};
constexpr DeclaredOverload kNode_getSkewY[] = {{"virtual float getSkewY() const { return skewY; }", ""}};
// The number stored by setTag. Several nodes can carry the same one, so it does not identify a
// node by itself.
constexpr DeclaredOverload kNode_getTag[] = {{"virtual int32_t getTag() const { return tag; }", ""}};
constexpr DeclaredOverload kNode_getWorldToNodeAffineTransform[] = {
    {"virtual AffineTransform getWorldToNodeAffineTransform() const;", ""}};
constexpr DeclaredOverload kNode_getWorldToNodeTransform[] = {{"virtual Mat4 getWorldToNodeTransform() const;", ""}};
// A setter in spite of its name: it takes the new flag and returns nothing. The question is asked
// with isIgnoreAnchorPointForPosition.
constexpr DeclaredOverload kNode_ignoreAnchorPointForPosition[] = {
    {"virtual void ignoreAnchorPointForPosition(bool ignore);", ""}};
constexpr DeclaredOverload kNode_inheritUserObject[] = {{"virtual void inheritUserObject(Node* node);", ""}};
// The event is a plain int32_t and not an enum, so the binding accepts any number and leaves it to
// the toolkit to sort them out.
constexpr DeclaredOverload kNode_interceptTouchEventByNode[] = {
    {"virtual void interceptTouchEventByNode(int32_t event, Node* sender, Touch* touch);",
     "Passed up while the parent takes its children's touches."}};
// Has its own flag, apart from the one for opacity below; switching one on does not switch on the
// other.
constexpr DeclaredOverload kNode_isCascadeColorEnabled[] = {
    {"virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled; }", ""}};
constexpr DeclaredOverload kNode_isCascadeOpacityEnabled[] = {
    {"virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled; }", ""}};
// Reads the ignoreAnchorPoint field. The getter has the "is" name and the setter has none, so
// searching for a "set" form in the table finds nothing.
constexpr DeclaredOverload kNode_isIgnoreAnchorPointForPosition[] = {
    {"virtual bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPoint; }", ""}};
// The base always answers false. Together with the empty setOpacityModifyRGB this means that a
// plain node still says false after it was set to true; only kinds that override the pair take
// part.
constexpr DeclaredOverload kNode_isOpacityModifyRGB[] = {
    {"virtual bool isOpacityModifyRGB() const { return false; }", ""}};
// Both halves must hold. isVisible looks at the node's own flag and says nothing of the nodes
// above it, so a node can be visible by its own flag and still answer false here.
constexpr DeclaredOverload kNode_isReallyVisible[] = {
    {"virtual bool isReallyVisible() const { return isVisible() && isAncestorsVisible(this); }", ""}};
// The stored running flag; the rows pause and resume are separate calls and the declaration does
// not tie them to it.
constexpr DeclaredOverload kNode_isRunning[] = {{"virtual bool isRunning() const { return running; }", ""}};
// Asks by string key. This table has no row that schedules by key, so the keys a script can ask
// about are those set from elsewhere.
constexpr DeclaredOverload kNode_isScheduled[] = {{"bool isScheduled(const std::string& key) const;", ""}};
// The node's own flag. For the state on screen, which also depends on the ancestors,
// isReallyVisible is the closer question.
constexpr DeclaredOverload kNode_isVisible[] = {{"virtual bool isVisible() const { return visible; }", ""}};
constexpr DeclaredOverload kNode_pause[] = {{"virtual void pause();", ""}};
constexpr DeclaredOverload kNode_refreshLayout[] = {{"virtual void refreshLayout();", ""}};
// Does nothing on a plain node. Kinds that own a texture have to override it, and unloadTexture is
// its empty counterpart.
constexpr DeclaredOverload kNode_reloadTexture[] = {{"virtual void reloadTexture() {}", ""}};
// Unlike reloadTexture this one is not an empty body in the declaration, so calling it on a plain
// node is not the same as calling nothing.
constexpr DeclaredOverload kNode_reloadTextureChildren[] = {{"virtual void reloadTextureChildren();", ""}};
constexpr DeclaredOverload kNode_removeAllComponents[] = {{"virtual void removeAllComponents();", ""}};
// Changes the order of a child by pointer. The order is an int32_t, as in addChild and
// setLocalZOrder, so values can be passed between the three.
constexpr DeclaredOverload kNode_reorderChild[] = {
    {"virtual void reorderChild(Node* child, int32_t localZOrder);", ""}};
// Returns a bool although it sets a value. The script gets it and can act on it.
constexpr DeclaredOverload kNode_resetFontScale[] = {{"virtual bool resetFontScale(float scale);", ""}};
constexpr DeclaredOverload kNode_resume[] = {{"virtual void resume();", ""}};
// Gives back an action, so a script can write the creation and the start in one expression and
// keep the result for a later stopAction.
constexpr DeclaredOverload kNode_runAction[] = {{"virtual Action* runAction(Action* action);", ""}};
constexpr DeclaredOverload kNode_setAnchorPoint[] = {{"virtual void setAnchorPoint(const Vec2& point);", ""}};
// Only stores the flag that canClone reads.
constexpr DeclaredOverload kNode_setCanClone[] = {
    {"virtual void setCanClone(bool value) { cloneAllowed = value; }", ""}};
// Virtual and with a body elsewhere, so switching the flag may do more than store it. The getter
// reads cascadeColorEnabled.
constexpr DeclaredOverload kNode_setCascadeColorEnabled[] = {
    {"virtual void setCascadeColorEnabled(bool enabled);", ""}};
// The opacity twin of setCascadeColorEnabled. A script that wants both effects makes both calls.
constexpr DeclaredOverload kNode_setCascadeOpacityEnabled[] = {
    {"virtual void setCascadeOpacityEnabled(bool enabled);", ""}};
constexpr DeclaredOverload kNode_setChildTop[] = {{"virtual void setChildTop(Node* child);", ""}};
constexpr DeclaredOverload kNode_setColor[] = {{"virtual void setColor(const Color3B& color);", ""}};
// Takes a Size by const reference. A kind that computes its size can override it, and the call
// from a script reaches that override.
constexpr DeclaredOverload kNode_setContentSize[] = {{"virtual void setContentSize(const Size& size);", ""}};
// An empty body with an unnamed parameter: on a plain node the value is dropped, and there is
// nothing to read back.
constexpr DeclaredOverload kNode_setDisableFontAntialias[] = {{"virtual void setDisableFontAntialias(bool) {}", ""}};
// Passes a pointer, not a copy: nodes given the same dispatcher share it.
constexpr DeclaredOverload kNode_setEventDispatcher[] = {
    {"virtual void setEventDispatcher(EventDispatcher* dispatcher);", ""}};
// Stores the text and does nothing more. No file is opened and the node's content stays the same.
constexpr DeclaredOverload kNode_setFileName[] = {
    {"void setFileName(const std::string& value) { fileName = value; }", ""}};
// Sets the program. setGLProgramState takes a state instead; the two arguments are different
// wrapped classes, so a mix-up fails at the conversion rather than at drawing.
constexpr DeclaredOverload kNode_setGLProgram[] = {{"virtual void setGLProgram(GLProgram* program);", ""}};
constexpr DeclaredOverload kNode_setGLProgramState[] = {{"virtual void setGLProgramState(GLProgramState* state);", ""}};
// The value stays a float all the way, so fractions given by a script are kept.
constexpr DeclaredOverload kNode_setGlobalZOrder[] = {{"virtual void setGlobalZOrder(float z);", ""}};
// An int32_t parameter. This changes the order on the node itself, while reorderChild is called on
// the parent and names the child.
constexpr DeclaredOverload kNode_setLocalZOrder[] = {{"virtual void setLocalZOrder(int32_t z);", ""}};
constexpr DeclaredOverload kNode_setName[] = {{"virtual void setName(const std::string& value);", ""}};
// Virtual with its body elsewhere; the matching getter reads the flag back.
constexpr DeclaredOverload kNode_setNeedRenderWhenNoOpacity[] = {
    {"virtual void setNeedRenderWhenNoOpacity(bool value);", ""}};
// Gives the node a whole matrix, where the other transform setters give one part each.
constexpr DeclaredOverload kNode_setNodeToParentTransform[] = {
    {"virtual void setNodeToParentTransform(const Mat4& matrix);", ""}};
constexpr DeclaredOverload kNode_setNormalizedPosition[] = {{"virtual void setNormalizedPosition(const Vec2& p);", ""}};
// The parameter is a byte, so the range is 0 to 255 and a fraction such as 0.5 is not half opacity
// but a value between 0 and 1 of 255.
constexpr DeclaredOverload kNode_setOpacity[] = {{"virtual void setOpacity(uint8_t opacity);", ""}};
// Drops its argument on a plain node, which is why isOpacityModifyRGB there keeps answering false.
constexpr DeclaredOverload kNode_setOpacityModifyRGB[] = {{"virtual void setOpacityModifyRGB(bool) {}", ""}};
// Writes the number only. No list is sorted by this call, so the change shows in an order only
// after something sorts, for instance sortAllChildren on the parent.
constexpr DeclaredOverload kNode_setOrderOfArrival[] = {
    {"void setOrderOfArrival(int32_t value) { orderOfArrival = value; }", ""}};
// Stores originalScaleX and leaves scaleX alone, so getScaleX answers the same before and after.
// The table has no row to read this field back.
constexpr DeclaredOverload kNode_setOriginalScaleX[] = {
    {"virtual void setOriginalScaleX(float s) { originalScaleX = s; }", ""}};
// Takes the parent alone, with no order, tag or name. Putting a node into a parent's child list is
// what the addChild forms are for.
constexpr DeclaredOverload kNode_setParent[] = {{"virtual void setParent(Node* parent);", ""}};
// Takes all three parts at once, so a script need not pair setPosition with setPositionZ.
constexpr DeclaredOverload kNode_setPosition3D[] = {{"virtual void setPosition3D(const Vec3& v);", ""}};
// Goes through the two-number setPosition with the present y. From (3, 4), setPositionX(10) calls
// setPosition(10, 4), so a kind that overrides setPosition sees this change too.
constexpr DeclaredOverload kNode_setPositionX[] = {
    {"virtual void setPositionX(float x) { setPosition(x, position.y); }", ""}};
// The mirror of setPositionX: from (3, 4), setPositionY(9) calls setPosition(3, 9). Calling both
// setters one after the other runs setPosition twice.
constexpr DeclaredOverload kNode_setPositionY[] = {
    {"virtual void setPositionY(float y) { setPosition(position.x, y); }", ""}};
// Has a body of its own and does not pass through setPosition, which knows only x and y.
constexpr DeclaredOverload kNode_setPositionZ[] = {{"virtual void setPositionZ(float z);", ""}};
// Writes processTransitionEvent directly; the getter with the matching name reads it back
// unchanged.
constexpr DeclaredOverload kNode_setProcessTransitionEventFlag[] = {
    {"void setProcessTransitionEventFlag(bool value) { processTransitionEvent = value; }", ""}};
// Degrees, as the parameter name says. A value from Python's math functions is in radians and must
// be converted first: pi / 2 is 90.
constexpr DeclaredOverload kNode_setRotation[] = {{"virtual void setRotation(float degrees);", ""}};
// Three angles in one Vec3, again in degrees. The getter puts rotationZX last, so that is the
// place of the flat rotation.
constexpr DeclaredOverload kNode_setRotation3D[] = {{"virtual void setRotation3D(const Vec3& degrees);", ""}};
// Also reads its angle in degrees. The getter for it shares its field with getRotation, so a later
// setRotation can overwrite what is set here.
constexpr DeclaredOverload kNode_setRotationSkewX[] = {{"virtual void setRotationSkewX(float degrees);", ""}};
constexpr DeclaredOverload kNode_setRotationSkewY[] = {{"virtual void setRotationSkewY(float degrees);", ""}};
// One axis per call. After a change of x alone getScale follows it, since that getter reads
// scaleX.
constexpr DeclaredOverload kNode_setScaleX[] = {{"virtual void setScaleX(float s);", ""}};
// A change of y alone is not seen in getScale, which looks at x.
constexpr DeclaredOverload kNode_setScaleY[] = {{"virtual void setScaleY(float s);", ""}};
constexpr DeclaredOverload kNode_setScaleZ[] = {{"virtual void setScaleZ(float s);", ""}};
// Replaces the scheduler pointer that getScheduler returns; the node does not get a scheduler of
// its own.
constexpr DeclaredOverload kNode_setScheduler[] = {{"virtual void setScheduler(Scheduler* value);", ""}};
// In degrees. It does not go through the rotation setters, whose fields are others.
constexpr DeclaredOverload kNode_setSkewX[] = {{"virtual void setSkewX(float degrees);", ""}};
constexpr DeclaredOverload kNode_setSkewY[] = {{"virtual void setSkewY(float degrees);", ""}};
// Empty on a plain node, so calling it there is allowed and changes nothing.
constexpr DeclaredOverload kNode_setSkipInvisible[] = {{"virtual void setSkipInvisible(bool) {}", ""}};
// Just stores the number: no check for another child with the same tag is made. Lookups such as
// getChildByTag return one node, so scripts that use them should keep tags distinct among
// siblings.
constexpr DeclaredOverload kNode_setTag[] = {{"virtual void setTag(int32_t value) { tag = value; }", ""}};
// Kept in timeLineOffsetPosition, apart from position. getPosition therefore does not change with
// this call.
constexpr DeclaredOverload kNode_setTimeLineOffsetPosition[] = {
    {"virtual void setTimeLineOffsetPosition(const Vec2& offset) { timeLineOffsetPosition = offset; }", ""}};
// Sets a flag for later. Nothing is rescaled by the call itself, so children already in the node
// stay as they are.
constexpr DeclaredOverload kNode_setUseDefaultScaleWhenAddChild[] = {
    {"virtual void setUseDefaultScaleWhenAddChild(bool value) { useDefaultScaleWhenAddChild = value; }", ""}};
// Takes any Ref and not only nodes. There is no row in this table to read the object back, so a
// script that needs it again must keep its own reference or use the data property.
constexpr DeclaredOverload kNode_setUserObject[] = {{"virtual void setUserObject(Ref* object);", ""}};
// Changes this node's flag; the nodes below keep theirs, and isReallyVisible is what brings the
// levels together.
constexpr DeclaredOverload kNode_setVisible[] = {{"virtual void setVisible(bool visible);", ""}};
constexpr DeclaredOverload kNode_setVisibleOutside[] = {{"virtual void setVisibleOutside(bool value);", ""}};
// Takes no arguments, so the order comes from what the children hold, and calling it is how a
// changed field such as orderOfArrival can take effect.
constexpr DeclaredOverload kNode_sortAllChildren[] = {{"virtual void sortAllChildren();", ""}};
// Identifies the action by pointer, so only the object passed is meant. The forms with a tag go by
// number instead.
constexpr DeclaredOverload kNode_stopAction[] = {{"void stopAction(Action* action);", ""}};
// The singular form. stopAllActionsByTag exists beside it for the case that several actions share
// a tag.
constexpr DeclaredOverload kNode_stopActionByTag[] = {{"void stopActionByTag(int32_t tag);", ""}};
// The only one of the stop methods without an argument; it makes no distinction by object or tag.
constexpr DeclaredOverload kNode_stopAllActions[] = {{"void stopAllActions();", ""}};
constexpr DeclaredOverload kNode_stopAllActionsByTag[] = {{"void stopAllActionsByTag(int32_t tag);", ""}};
// Does nothing on a plain node. unloadTextureChildren below is a separate method with a body of
// its own.
constexpr DeclaredOverload kNode_unloadTexture[] = {{"virtual void unloadTexture() {}", ""}};
constexpr DeclaredOverload kNode_unloadTextureChildren[] = {{"virtual void unloadTextureChildren();", ""}};
// Virtual, so a script's call runs the real class's step. Calling it by hand adds a step of dt to
// those the engine makes itself.
constexpr DeclaredOverload kNode_update[] = {{"virtual void update(float dt);", ""}};
// The argument is the parent's colour, not a new colour for this node; that is set with setColor.
// Passing the node's own colour here would count it as the parent's.
constexpr DeclaredOverload kNode_updateDisplayedColor[] = {
    {"virtual void updateDisplayedColor(const Color3B& parentColor);", ""}};
// The argument is the parent's opacity as a byte. A parent that should have no effect passes 255,
// the top of the range.
constexpr DeclaredOverload kNode_updateDisplayedOpacity[] = {
    {"virtual void updateDisplayedOpacity(uint8_t parentOpacity);", ""}};
constexpr DeclaredOverload kNode_updateTransform[] = {{"virtual void updateTransform();", ""}};
// Not virtual and spelled with underscores in both C++ and Python; the script name is the C++ one,
// so it must not be brought in line with the others.
constexpr DeclaredOverload kNode_update_visit_order[] = {{"void update_visit_order(Node* parentNode);", ""}};
// Default arguments are not part of a function pointer, so the row repeats the default as its last
// template argument. removeChild(child) from a script thus means removeChild(child, True). If the
// default in the header changes, the row has to change with it.
constexpr DeclaredOverload kNode_removeChild[] = {{"virtual void removeChild(Node* child, bool cleanup = true);", ""}};
// The same arrangement as removeChild: the row gives true for the missing cleanup. Since tags need
// not be unique, it matters which child the toolkit finds first.
constexpr DeclaredOverload kNode_removeChildByTag[] = {
    {"virtual void removeChildByTag(int32_t tag, bool cleanup = true);", ""}};
// Default true again, given in the row. The name arrives as a std::string, so the lookup compares
// text and not objects.
constexpr DeclaredOverload kNode_removeChildByName[] = {
    {"virtual void removeChildByName(const std::string& name, bool cleanup = true);", ""}};
// applyChildren is true unless the script says otherwise, so a call with the mask alone is meant
// for the whole subtree. To set one node, pass False as the second argument.
constexpr DeclaredOverload kNode_setCameraMask[] = {
    {"void setCameraMask(uint16_t mask, bool applyChildren = true);", ""}};
// Static: it is called on the type and takes no object. The toolkit's factory makes the node, so
// scripts use this and not the type's constructor.
constexpr DeclaredOverload kNode_create[] = {{"static Node* create();", ""}};
// With three arguments the count does not settle the form: the type of the last does. addChild(n,
// 1, 7) gives a tag and addChild(n, 1, "hud") gives a name. There is no form that takes both, so a
// child that needs a tag and a name gets one of them by setTag or setName.
constexpr DeclaredOverload kNode_addChild[] = {
    {"virtual void addChild(Node* child);", ""},
    {"virtual void addChild(Node* child, int32_t localZOrder);", ""},
    {"virtual void addChild(Node* child, int32_t localZOrder, int32_t tag);", ""},
    {"virtual void addChild(Node* child, int32_t localZOrder, const std::string& name);", ""}};
// The Vec2 form calls the form with two numbers, so a kind needs to override only that one to see
// every flat change of position.
constexpr DeclaredOverload kNode_setPosition[] = {
    {"virtual void setPosition(float x, float y);", ""},
    {"virtual void setPosition(const Vec2& point) { setPosition(point.x, point.y); }", ""}};
// One number scales both axes alike, two set them apart. The number of arguments alone tells the
// forms apart.
constexpr DeclaredOverload kNode_setScale[] = {{"virtual void setScale(float s);", ""},
                                               {"virtual void setScale(float x, float y);", ""}};
// The second declaration writes through float pointers, which have no counterpart in Python. The
// row therefore binds only the first, picked by a cast on its const signature, and scripts read x
// and y from the Vec2.
constexpr DeclaredOverload kNode_getPosition[] = {{"virtual const Vec2& getPosition() const { return position; }", ""},
                                                  {"virtual void getPosition(float* x, float* y) const;", ""}};
// One form goes by object and one by name. Both take a single argument, so its type decides; both
// answer with a bool.
constexpr DeclaredOverload kNode_removeComponent[] = {{"virtual bool removeComponent(Component* component);", ""},
                                                      {"virtual bool removeComponent(const std::string& name);", ""}};
// The row lists two functions, the plain one and removeAllChildrenWithCleanup. A script can write
// removeAllChildren() or removeAllChildren(False), although the text here shows the plain form
// only. With no argument the cleanup is done, as the declared body passes true.
constexpr DeclaredOverload kNode_removeAllChildren[] = {
    {"virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }", ""}};
// Works like removeAllChildren: the row also takes the form with the flag, so
// removeFromParent(False) takes the node out without cleanup.
constexpr DeclaredOverload kNode_removeFromParent[] = {
    {"virtual void removeFromParent() { removeFromParentAndCleanup(true); }", ""}};
// The pointer as stored, which is null for a node that has no parent.
constexpr DeclaredOverload kNode_getParent[] = {{"virtual Node* getParent() const { return parent; }", ""}};
// The node's own pointer, so it follows setScheduler.
constexpr DeclaredOverload kNode_getScheduler[] = {
    {"virtual Scheduler* getScheduler() const { return scheduler; }", ""}};
// Declared as the protocol class, while the setter's wrapper asks for a concrete ActionManager.
// What can be read here is thus a wider type than what can be set.
constexpr DeclaredOverload kNode_getActionManager[] = {
    {"virtual ActionManagerProtocol* getActionManager() const { return actionManager; }", ""}};
// C++ offers a const and a changeable vector. The row uses ChildrenSnapshot for both, so changing
// the list in Python does not change the tree. Children are added and removed with the methods for
// it.
constexpr DeclaredOverload kNode_getChildren[] = {
    {"virtual const Vector<Node*>& getChildren() const { return children; }", ""},
    {"virtual Vector<Node*>& getChildren() { return children; }", ""}};
// Without arguments the node is visited with what the toolkit chooses for itself; the long form
// needs the renderer, the parent's matrix and the flags from the caller.
constexpr DeclaredOverload kNode_visit[] = {
    {"void visit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);", ""}, {"void visit();", ""}};
// Bound through NodeSteps, since the step is not public in Node. The step methods share one
// parameter list, which lets a visit list call them in turn.
constexpr DeclaredOverload kNode_visitHelper_draw[] = {
    {"void visitHelper_draw(IRenderer* renderer, const Mat4&, uint32_t);", ""}};
// Undoes visitHelper_pushMatrix. A script that calls the steps itself has to call the two in
// pairs, or the matrix stack is left with one entry too many or too few.
constexpr DeclaredOverload kNode_visitHelper_popMatrix[] = {
    {"void visitHelper_popMatrix(IRenderer*, const Mat4&, uint32_t);", ""}};
// Uses the parent's matrix and flags by name, where the push and pop steps leave theirs unnamed;
// this is the step that needs the values to be right.
constexpr DeclaredOverload kNode_visitHelper_processParentFlags[] = {
    {"void visitHelper_processParentFlags(IRenderer*, const Mat4& parentTransform, uint32_t parentFlags);", ""}};
// The first half of the pair with visitHelper_popMatrix. Its matrix and flag parameters are
// unnamed, so it takes its matrix from elsewhere.
constexpr DeclaredOverload kNode_visitHelper_pushMatrix[] = {
    {"void visitHelper_pushMatrix(IRenderer*, const Mat4&, uint32_t);", ""}};
// Static, with the root values given by the caller. Its parameters are those of the long visit,
// but it belongs to no node, so scripts call it on the type.
constexpr DeclaredOverload kNode_fast_visit_running_scene[] = {
    {"static void fast_visit_running_scene(IRenderer* renderer, const Mat4& rootTransform, uint32_t rootFlags);", ""}};
// Each hook is one std::function field, so a second call replaces the first callable and does not
// add to it. The callable takes no arguments and its result is not used.
constexpr DeclaredOverload kNode_setOnEnterCallback[] = {
    {"void setOnEnterCallback(std::function<void()> callback) { onEnterCallback = std::move(callback); }", ""}};
// The lower-case "on" in the name is the toolkit's spelling and scripts depend on it. It has its
// own field, so it does not displace the hook from setOnEnterCallback.
constexpr DeclaredOverload kNode_setonEnterTransitionDidFinishCallback[] = {
    {"void setonEnterTransitionDidFinishCallback(std::function<void()> callback) { onEnterTransitionDidFinishCallback "
     "= std::move(callback); }",
     ""}};
// Spelled like the method above, with a lower-case "on". The hook for the end of the exit is the
// next one, and it is bound in another way.
constexpr DeclaredOverload kNode_setonExitTransitionDidStartCallback[] = {
    {"void setonExitTransitionDidStartCallback(std::function<void()> callback) { onExitTransitionDidStartCallback = "
     "std::move(callback); }",
     ""}};
// The row calls SetExitHook, whose parameter is a ClearingCallback, and not this setter directly.
// Binding it like the other hooks would lose that separate handling.
constexpr DeclaredOverload kNode_setOnExitCallback[] = {
    {"void setOnExitCallback(std::function<void()> callback) { onExitCallback = std::move(callback); }", ""}};
// The row goes through SetActionManager, which narrows the protocol class to ActionManager for the
// conversion of the argument.
constexpr DeclaredOverload kNode_setActionManager[] = {
    {"virtual void setActionManager(ActionManagerProtocol* manager);", ""}};
// Bound under its own name and also behind removeAllChildren. Here the flag has no default, so the
// script has to give it.
constexpr DeclaredOverload kNode_removeAllChildrenWithCleanup[] = {
    {"virtual void removeAllChildrenWithCleanup(bool cleanup);", ""}};
// Like removeAllChildrenWithCleanup, reachable by two script names; under this one the flag must
// be passed.
constexpr DeclaredOverload kNode_removeFromParentAndCleanup[] = {
    {"virtual void removeFromParentAndCleanup(bool cleanup);", ""}};

// Most rows bind the Node member itself, and since most of those are virtual, a call on a Node
// wrapper runs the override of the real class. pymirel_dispatcher is used where a script name has
// several C++ forms; each form is picked by a static_cast, because the address of an overloaded
// member is ambiguous without one. A trailing template argument, as in removeChild, stands for a
// C++ default that a function pointer cannot carry. The long name has to match the class and
// method, as nothing in the compiler checks it. Add a new method together with its kNode_ text
// above.
const Row kNodeRows[] = {
    Row{"addChildToCenter", &pymirel_method<"pymirel_mirel2d_Node_addChildToCenter", &mirel2d::Node::addChildToCenter>,
        false, kNode_addChildToCenter},
    Row{"addComponent", &pymirel_method<"pymirel_mirel2d_Node_addComponent", &mirel2d::Node::addComponent>, false,
        kNode_addComponent},
    Row{"canClone", &pymirel_method<"pymirel_mirel2d_Node_canClone", &mirel2d::Node::canClone>, false, kNode_canClone},
    Row{"cleanup", &pymirel_method<"pymirel_mirel2d_Node_cleanup", &mirel2d::Node::cleanup>, false, kNode_cleanup},
    Row{"clone", &pymirel_method<"pymirel_mirel2d_Node_clone", &mirel2d::Node::clone>, false, kNode_clone},
    Row{"cloneNode", &pymirel_method<"pymirel_mirel2d_Node_cloneNode", &mirel2d::Node::cloneNode>, false,
        kNode_cloneNode},
    Row{"convertToNodeSpace",
        &pymirel_method<"pymirel_mirel2d_Node_convertToNodeSpace", &mirel2d::Node::convertToNodeSpace>, false,
        kNode_convertToNodeSpace},
    Row{"convertToNodeSpaceAR",
        &pymirel_method<"pymirel_mirel2d_Node_convertToNodeSpaceAR", &mirel2d::Node::convertToNodeSpaceAR>, false,
        kNode_convertToNodeSpaceAR},
    Row{"convertToWorldSpace",
        &pymirel_method<"pymirel_mirel2d_Node_convertToWorldSpace", &mirel2d::Node::convertToWorldSpace>, false,
        kNode_convertToWorldSpace},
    Row{"convertToWorldSpaceAR",
        &pymirel_method<"pymirel_mirel2d_Node_convertToWorldSpaceAR", &mirel2d::Node::convertToWorldSpaceAR>, false,
        kNode_convertToWorldSpaceAR},
    Row{"convertTouchToNodeSpace",
        &pymirel_method<"pymirel_mirel2d_Node_convertTouchToNodeSpace", &mirel2d::Node::convertTouchToNodeSpace>, false,
        kNode_convertTouchToNodeSpace},
    Row{"convertTouchToNodeSpaceAR",
        &pymirel_method<"pymirel_mirel2d_Node_convertTouchToNodeSpaceAR", &mirel2d::Node::convertTouchToNodeSpaceAR>,
        false, kNode_convertTouchToNodeSpaceAR},
    Row{"copyClonedChildren",
        &pymirel_method<"pymirel_mirel2d_Node_copyClonedChildren", &mirel2d::Node::copyClonedChildren>, false,
        kNode_copyClonedChildren},
    Row{"copyNodeProperties",
        &pymirel_method<"pymirel_mirel2d_Node_copyNodeProperties", &mirel2d::Node::copyNodeProperties>, false,
        kNode_copyNodeProperties},
    Row{"copyNodeSpecialProperties",
        &pymirel_method<"pymirel_mirel2d_Node_copyNodeSpecialProperties", &mirel2d::Node::copyNodeSpecialProperties>,
        false, kNode_copyNodeSpecialProperties},
    Row{"copyProperties", &pymirel_method<"pymirel_mirel2d_Node_copyProperties", &mirel2d::Node::copyProperties>, false,
        kNode_copyProperties},
    Row{"createCloneInstance",
        &pymirel_method<"pymirel_mirel2d_Node_createCloneInstance", &mirel2d::Node::createCloneInstance>, false,
        kNode_createCloneInstance},
    Row{"createCloneNodeInstance",
        &pymirel_method<"pymirel_mirel2d_Node_createCloneNodeInstance", &mirel2d::Node::createCloneNodeInstance>, false,
        kNode_createCloneNodeInstance},
    Row{"getActionByTag", &pymirel_method<"pymirel_mirel2d_Node_getActionByTag", &mirel2d::Node::getActionByTag>, false,
        kNode_getActionByTag},
    Row{"getAnchorPoint", &pymirel_method<"pymirel_mirel2d_Node_getAnchorPoint", &mirel2d::Node::getAnchorPoint>, false,
        kNode_getAnchorPoint},
    Row{"getAnchorPointInPoints",
        &pymirel_method<"pymirel_mirel2d_Node_getAnchorPointInPoints", &mirel2d::Node::getAnchorPointInPoints>, false,
        kNode_getAnchorPointInPoints},
    Row{"getBoundingBox", &pymirel_method<"pymirel_mirel2d_Node_getBoundingBox", &mirel2d::Node::getBoundingBox>, false,
        kNode_getBoundingBox},
    Row{"getCameraMask", &pymirel_method<"pymirel_mirel2d_Node_getCameraMask", &mirel2d::Node::getCameraMask>, false,
        kNode_getCameraMask},
    Row{"getChildByName", &pymirel_method<"pymirel_mirel2d_Node_getChildByName", &mirel2d::Node::getChildByName>, false,
        kNode_getChildByName},
    Row{"getChildByTag", &pymirel_method<"pymirel_mirel2d_Node_getChildByTag", &mirel2d::Node::getChildByTag>, false,
        kNode_getChildByTag},
    Row{"getChildrenCount", &pymirel_method<"pymirel_mirel2d_Node_getChildrenCount", &mirel2d::Node::getChildrenCount>,
        false, kNode_getChildrenCount},
    Row{"getColor", &pymirel_method<"pymirel_mirel2d_Node_getColor", &mirel2d::Node::getColor>, false, kNode_getColor},
    Row{"getComponent", &pymirel_method<"pymirel_mirel2d_Node_getComponent", &mirel2d::Node::getComponent>, false,
        kNode_getComponent},
    Row{"getContentSize", &pymirel_method<"pymirel_mirel2d_Node_getContentSize", &mirel2d::Node::getContentSize>, false,
        kNode_getContentSize},
    Row{"getContentSizeVisual",
        &pymirel_method<"pymirel_mirel2d_Node_getContentSizeVisual", &mirel2d::Node::getContentSizeVisual>, false,
        kNode_getContentSizeVisual},
    Row{"getDescription", &pymirel_method<"pymirel_mirel2d_Node_getDescription", &mirel2d::Node::getDescription>, false,
        kNode_getDescription},
    Row{"getDisplayedColor",
        &pymirel_method<"pymirel_mirel2d_Node_getDisplayedColor", &mirel2d::Node::getDisplayedColor>, false,
        kNode_getDisplayedColor},
    Row{"getDisplayedOpacity",
        &pymirel_method<"pymirel_mirel2d_Node_getDisplayedOpacity", &mirel2d::Node::getDisplayedOpacity>, false,
        kNode_getDisplayedOpacity},
    Row{"getEventDispatcher",
        &pymirel_method<"pymirel_mirel2d_Node_getEventDispatcher", &mirel2d::Node::getEventDispatcher>, false,
        kNode_getEventDispatcher},
    Row{"getFileName", &pymirel_method<"pymirel_mirel2d_Node_getFileName", &mirel2d::Node::getFileName>, false,
        kNode_getFileName},
    Row{"getFontScale", &pymirel_method<"pymirel_mirel2d_Node_getFontScale", &mirel2d::Node::getFontScale>, false,
        kNode_getFontScale},
    Row{"getGLProgram", &pymirel_method<"pymirel_mirel2d_Node_getGLProgram", &mirel2d::Node::getGLProgram>, false,
        kNode_getGLProgram},
    Row{"getGLProgramState",
        &pymirel_method<"pymirel_mirel2d_Node_getGLProgramState", &mirel2d::Node::getGLProgramState>, false,
        kNode_getGLProgramState},
    Row{"getGlobalZOrder", &pymirel_method<"pymirel_mirel2d_Node_getGlobalZOrder", &mirel2d::Node::getGlobalZOrder>,
        false, kNode_getGlobalZOrder},
    Row{"getLocalZOrder", &pymirel_method<"pymirel_mirel2d_Node_getLocalZOrder", &mirel2d::Node::getLocalZOrder>, false,
        kNode_getLocalZOrder},
    Row{"getName", &pymirel_method<"pymirel_mirel2d_Node_getName", &mirel2d::Node::getName>, false, kNode_getName},
    Row{"getNeedRenderWhenNoOpacity",
        &pymirel_method<"pymirel_mirel2d_Node_getNeedRenderWhenNoOpacity", &mirel2d::Node::getNeedRenderWhenNoOpacity>,
        false, kNode_getNeedRenderWhenNoOpacity},
    Row{"getNodeToParentAffineTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getNodeToParentAffineTransform",
                        &mirel2d::Node::getNodeToParentAffineTransform>,
        false, kNode_getNodeToParentAffineTransform},
    Row{"getNodeToParentTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getNodeToParentTransform", &mirel2d::Node::getNodeToParentTransform>,
        false, kNode_getNodeToParentTransform},
    Row{"getNodeToWorldAffineTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getNodeToWorldAffineTransform",
                        &mirel2d::Node::getNodeToWorldAffineTransform>,
        false, kNode_getNodeToWorldAffineTransform},
    Row{"getNodeToWorldTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getNodeToWorldTransform", &mirel2d::Node::getNodeToWorldTransform>, false,
        kNode_getNodeToWorldTransform},
    Row{"getNormalizedPosition",
        &pymirel_method<"pymirel_mirel2d_Node_getNormalizedPosition", &mirel2d::Node::getNormalizedPosition>, false,
        kNode_getNormalizedPosition},
    Row{"getNumberOfRunningActions",
        &pymirel_method<"pymirel_mirel2d_Node_getNumberOfRunningActions", &mirel2d::Node::getNumberOfRunningActions>,
        false, kNode_getNumberOfRunningActions},
    Row{"getOpacity", &pymirel_method<"pymirel_mirel2d_Node_getOpacity", &mirel2d::Node::getOpacity>, false,
        kNode_getOpacity},
    Row{"getOrderOfArrival",
        &pymirel_method<"pymirel_mirel2d_Node_getOrderOfArrival", &mirel2d::Node::getOrderOfArrival>, false,
        kNode_getOrderOfArrival},
    Row{"getParentToNodeAffineTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getParentToNodeAffineTransform",
                        &mirel2d::Node::getParentToNodeAffineTransform>,
        false, kNode_getParentToNodeAffineTransform},
    Row{"getParentToNodeTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getParentToNodeTransform", &mirel2d::Node::getParentToNodeTransform>,
        false, kNode_getParentToNodeTransform},
    Row{"getPosition3D", &pymirel_method<"pymirel_mirel2d_Node_getPosition3D", &mirel2d::Node::getPosition3D>, false,
        kNode_getPosition3D},
    Row{"getPositionX", &pymirel_method<"pymirel_mirel2d_Node_getPositionX", &mirel2d::Node::getPositionX>, false,
        kNode_getPositionX},
    Row{"getPositionY", &pymirel_method<"pymirel_mirel2d_Node_getPositionY", &mirel2d::Node::getPositionY>, false,
        kNode_getPositionY},
    Row{"getPositionZ", &pymirel_method<"pymirel_mirel2d_Node_getPositionZ", &mirel2d::Node::getPositionZ>, false,
        kNode_getPositionZ},
    Row{"getProcessTransitionEventFlag",
        &pymirel_method<"pymirel_mirel2d_Node_getProcessTransitionEventFlag",
                        &mirel2d::Node::getProcessTransitionEventFlag>,
        false, kNode_getProcessTransitionEventFlag},
    Row{"getRotation", &pymirel_method<"pymirel_mirel2d_Node_getRotation", &mirel2d::Node::getRotation>, false,
        kNode_getRotation},
    Row{"getRotation3D", &pymirel_method<"pymirel_mirel2d_Node_getRotation3D", &mirel2d::Node::getRotation3D>, false,
        kNode_getRotation3D},
    Row{"getRotationSkewX", &pymirel_method<"pymirel_mirel2d_Node_getRotationSkewX", &mirel2d::Node::getRotationSkewX>,
        false, kNode_getRotationSkewX},
    Row{"getRotationSkewY", &pymirel_method<"pymirel_mirel2d_Node_getRotationSkewY", &mirel2d::Node::getRotationSkewY>,
        false, kNode_getRotationSkewY},
    Row{"getScale", &pymirel_method<"pymirel_mirel2d_Node_getScale", &mirel2d::Node::getScale>, false, kNode_getScale},
    Row{"getScaleX", &pymirel_method<"pymirel_mirel2d_Node_getScaleX", &mirel2d::Node::getScaleX>, false,
        kNode_getScaleX},
    Row{"getScaleY", &pymirel_method<"pymirel_mirel2d_Node_getScaleY", &mirel2d::Node::getScaleY>, false,
        kNode_getScaleY},
    Row{"getScaleZ", &pymirel_method<"pymirel_mirel2d_Node_getScaleZ", &mirel2d::Node::getScaleZ>, false,
        kNode_getScaleZ},
    Row{"getScene", &pymirel_method<"pymirel_mirel2d_Node_getScene", &mirel2d::Node::getScene>, false, kNode_getScene},
    Row{"getSkewX", &pymirel_method<"pymirel_mirel2d_Node_getSkewX", &mirel2d::Node::getSkewX>, false, kNode_getSkewX},
    Row{"getSkewY", &pymirel_method<"pymirel_mirel2d_Node_getSkewY", &mirel2d::Node::getSkewY>, false, kNode_getSkewY},
    Row{"getTag", &pymirel_method<"pymirel_mirel2d_Node_getTag", &mirel2d::Node::getTag>, false, kNode_getTag},
    Row{"getWorldToNodeAffineTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getWorldToNodeAffineTransform",
                        &mirel2d::Node::getWorldToNodeAffineTransform>,
        false, kNode_getWorldToNodeAffineTransform},
    Row{"getWorldToNodeTransform",
        &pymirel_method<"pymirel_mirel2d_Node_getWorldToNodeTransform", &mirel2d::Node::getWorldToNodeTransform>, false,
        kNode_getWorldToNodeTransform},
    Row{"ignoreAnchorPointForPosition",
        &pymirel_method<"pymirel_mirel2d_Node_ignoreAnchorPointForPosition",
                        &mirel2d::Node::ignoreAnchorPointForPosition>,
        false, kNode_ignoreAnchorPointForPosition},
    Row{"inheritUserObject",
        &pymirel_method<"pymirel_mirel2d_Node_inheritUserObject", &mirel2d::Node::inheritUserObject>, false,
        kNode_inheritUserObject},
    Row{"interceptTouchEventByNode",
        &pymirel_method<"pymirel_mirel2d_Node_interceptTouchEventByNode", &mirel2d::Node::interceptTouchEventByNode>,
        false, kNode_interceptTouchEventByNode},
    Row{"isCascadeColorEnabled",
        &pymirel_method<"pymirel_mirel2d_Node_isCascadeColorEnabled", &mirel2d::Node::isCascadeColorEnabled>, false,
        kNode_isCascadeColorEnabled},
    Row{"isCascadeOpacityEnabled",
        &pymirel_method<"pymirel_mirel2d_Node_isCascadeOpacityEnabled", &mirel2d::Node::isCascadeOpacityEnabled>, false,
        kNode_isCascadeOpacityEnabled},
    Row{"isIgnoreAnchorPointForPosition",
        &pymirel_method<"pymirel_mirel2d_Node_isIgnoreAnchorPointForPosition",
                        &mirel2d::Node::isIgnoreAnchorPointForPosition>,
        false, kNode_isIgnoreAnchorPointForPosition},
    Row{"isOpacityModifyRGB",
        &pymirel_method<"pymirel_mirel2d_Node_isOpacityModifyRGB", &mirel2d::Node::isOpacityModifyRGB>, false,
        kNode_isOpacityModifyRGB},
    Row{"isReallyVisible", &pymirel_method<"pymirel_mirel2d_Node_isReallyVisible", &mirel2d::Node::isReallyVisible>,
        false, kNode_isReallyVisible},
    Row{"isRunning", &pymirel_method<"pymirel_mirel2d_Node_isRunning", &mirel2d::Node::isRunning>, false,
        kNode_isRunning},
    Row{"isScheduled", &pymirel_method<"pymirel_mirel2d_Node_isScheduled", &mirel2d::Node::isScheduled>, false,
        kNode_isScheduled},
    Row{"isVisible", &pymirel_method<"pymirel_mirel2d_Node_isVisible", &mirel2d::Node::isVisible>, false,
        kNode_isVisible},
    Row{"pause", &pymirel_method<"pymirel_mirel2d_Node_pause", &mirel2d::Node::pause>, false, kNode_pause},
    Row{"refreshLayout", &pymirel_method<"pymirel_mirel2d_Node_refreshLayout", &mirel2d::Node::refreshLayout>, false,
        kNode_refreshLayout},
    Row{"reloadTexture", &pymirel_method<"pymirel_mirel2d_Node_reloadTexture", &mirel2d::Node::reloadTexture>, false,
        kNode_reloadTexture},
    Row{"reloadTextureChildren",
        &pymirel_method<"pymirel_mirel2d_Node_reloadTextureChildren", &mirel2d::Node::reloadTextureChildren>, false,
        kNode_reloadTextureChildren},
    Row{"removeAllComponents",
        &pymirel_method<"pymirel_mirel2d_Node_removeAllComponents", &mirel2d::Node::removeAllComponents>, false,
        kNode_removeAllComponents},
    Row{"reorderChild", &pymirel_method<"pymirel_mirel2d_Node_reorderChild", &mirel2d::Node::reorderChild>, false,
        kNode_reorderChild},
    Row{"resetFontScale", &pymirel_method<"pymirel_mirel2d_Node_resetFontScale", &mirel2d::Node::resetFontScale>, false,
        kNode_resetFontScale},
    Row{"resume", &pymirel_method<"pymirel_mirel2d_Node_resume", &mirel2d::Node::resume>, false, kNode_resume},
    Row{"runAction", &pymirel_method<"pymirel_mirel2d_Node_runAction", &mirel2d::Node::runAction>, false,
        kNode_runAction},
    Row{"setAnchorPoint", &pymirel_method<"pymirel_mirel2d_Node_setAnchorPoint", &mirel2d::Node::setAnchorPoint>, false,
        kNode_setAnchorPoint},
    Row{"setCanClone", &pymirel_method<"pymirel_mirel2d_Node_setCanClone", &mirel2d::Node::setCanClone>, false,
        kNode_setCanClone},
    Row{"setCascadeColorEnabled",
        &pymirel_method<"pymirel_mirel2d_Node_setCascadeColorEnabled", &mirel2d::Node::setCascadeColorEnabled>, false,
        kNode_setCascadeColorEnabled},
    Row{"setCascadeOpacityEnabled",
        &pymirel_method<"pymirel_mirel2d_Node_setCascadeOpacityEnabled", &mirel2d::Node::setCascadeOpacityEnabled>,
        false, kNode_setCascadeOpacityEnabled},
    Row{"setChildTop", &pymirel_method<"pymirel_mirel2d_Node_setChildTop", &mirel2d::Node::setChildTop>, false,
        kNode_setChildTop},
    Row{"setColor", &pymirel_method<"pymirel_mirel2d_Node_setColor", &mirel2d::Node::setColor>, false, kNode_setColor},
    Row{"setContentSize", &pymirel_method<"pymirel_mirel2d_Node_setContentSize", &mirel2d::Node::setContentSize>, false,
        kNode_setContentSize},
    Row{"setDisableFontAntialias",
        &pymirel_method<"pymirel_mirel2d_Node_setDisableFontAntialias", &mirel2d::Node::setDisableFontAntialias>, false,
        kNode_setDisableFontAntialias},
    Row{"setEventDispatcher",
        &pymirel_method<"pymirel_mirel2d_Node_setEventDispatcher", &mirel2d::Node::setEventDispatcher>, false,
        kNode_setEventDispatcher},
    Row{"setFileName", &pymirel_method<"pymirel_mirel2d_Node_setFileName", &mirel2d::Node::setFileName>, false,
        kNode_setFileName},
    Row{"setGLProgram", &pymirel_method<"pymirel_mirel2d_Node_setGLProgram", &mirel2d::Node::setGLProgram>, false,
        kNode_setGLProgram},
    Row{"setGLProgramState",
        &pymirel_method<"pymirel_mirel2d_Node_setGLProgramState", &mirel2d::Node::setGLProgramState>, false,
        kNode_setGLProgramState},
    Row{"setGlobalZOrder", &pymirel_method<"pymirel_mirel2d_Node_setGlobalZOrder", &mirel2d::Node::setGlobalZOrder>,
        false, kNode_setGlobalZOrder},
    Row{"setLocalZOrder", &pymirel_method<"pymirel_mirel2d_Node_setLocalZOrder", &mirel2d::Node::setLocalZOrder>, false,
        kNode_setLocalZOrder},
    Row{"setName", &pymirel_method<"pymirel_mirel2d_Node_setName", &mirel2d::Node::setName>, false, kNode_setName},
    Row{"setNeedRenderWhenNoOpacity",
        &pymirel_method<"pymirel_mirel2d_Node_setNeedRenderWhenNoOpacity", &mirel2d::Node::setNeedRenderWhenNoOpacity>,
        false, kNode_setNeedRenderWhenNoOpacity},
    Row{"setNodeToParentTransform",
        &pymirel_method<"pymirel_mirel2d_Node_setNodeToParentTransform", &mirel2d::Node::setNodeToParentTransform>,
        false, kNode_setNodeToParentTransform},
    Row{"setNormalizedPosition",
        &pymirel_method<"pymirel_mirel2d_Node_setNormalizedPosition", &mirel2d::Node::setNormalizedPosition>, false,
        kNode_setNormalizedPosition},
    Row{"setOpacity", &pymirel_method<"pymirel_mirel2d_Node_setOpacity", &mirel2d::Node::setOpacity>, false,
        kNode_setOpacity},
    Row{"setOpacityModifyRGB",
        &pymirel_method<"pymirel_mirel2d_Node_setOpacityModifyRGB", &mirel2d::Node::setOpacityModifyRGB>, false,
        kNode_setOpacityModifyRGB},
    Row{"setOrderOfArrival",
        &pymirel_method<"pymirel_mirel2d_Node_setOrderOfArrival", &mirel2d::Node::setOrderOfArrival>, false,
        kNode_setOrderOfArrival},
    Row{"setOriginalScaleX",
        &pymirel_method<"pymirel_mirel2d_Node_setOriginalScaleX", &mirel2d::Node::setOriginalScaleX>, false,
        kNode_setOriginalScaleX},
    Row{"setParent", &pymirel_method<"pymirel_mirel2d_Node_setParent", &mirel2d::Node::setParent>, false,
        kNode_setParent},
    Row{"setPosition3D", &pymirel_method<"pymirel_mirel2d_Node_setPosition3D", &mirel2d::Node::setPosition3D>, false,
        kNode_setPosition3D},
    Row{"setPositionX", &pymirel_method<"pymirel_mirel2d_Node_setPositionX", &mirel2d::Node::setPositionX>, false,
        kNode_setPositionX},
    Row{"setPositionY", &pymirel_method<"pymirel_mirel2d_Node_setPositionY", &mirel2d::Node::setPositionY>, false,
        kNode_setPositionY},
    Row{"setPositionZ", &pymirel_method<"pymirel_mirel2d_Node_setPositionZ", &mirel2d::Node::setPositionZ>, false,
        kNode_setPositionZ},
    Row{"setProcessTransitionEventFlag",
        &pymirel_method<"pymirel_mirel2d_Node_setProcessTransitionEventFlag",
                        &mirel2d::Node::setProcessTransitionEventFlag>,
        false, kNode_setProcessTransitionEventFlag},
    Row{"setRotation", &pymirel_method<"pymirel_mirel2d_Node_setRotation", &mirel2d::Node::setRotation>, false,
        kNode_setRotation},
    Row{"setRotation3D", &pymirel_method<"pymirel_mirel2d_Node_setRotation3D", &mirel2d::Node::setRotation3D>, false,
        kNode_setRotation3D},
    Row{"setRotationSkewX", &pymirel_method<"pymirel_mirel2d_Node_setRotationSkewX", &mirel2d::Node::setRotationSkewX>,
        false, kNode_setRotationSkewX},
    Row{"setRotationSkewY", &pymirel_method<"pymirel_mirel2d_Node_setRotationSkewY", &mirel2d::Node::setRotationSkewY>,
        false, kNode_setRotationSkewY},
    Row{"setScaleX", &pymirel_method<"pymirel_mirel2d_Node_setScaleX", &mirel2d::Node::setScaleX>, false,
        kNode_setScaleX},
    Row{"setScaleY", &pymirel_method<"pymirel_mirel2d_Node_setScaleY", &mirel2d::Node::setScaleY>, false,
        kNode_setScaleY},
    Row{"setScaleZ", &pymirel_method<"pymirel_mirel2d_Node_setScaleZ", &mirel2d::Node::setScaleZ>, false,
        kNode_setScaleZ},
    Row{"setScheduler", &pymirel_method<"pymirel_mirel2d_Node_setScheduler", &mirel2d::Node::setScheduler>, false,
        kNode_setScheduler},
    Row{"setSkewX", &pymirel_method<"pymirel_mirel2d_Node_setSkewX", &mirel2d::Node::setSkewX>, false, kNode_setSkewX},
    Row{"setSkewY", &pymirel_method<"pymirel_mirel2d_Node_setSkewY", &mirel2d::Node::setSkewY>, false, kNode_setSkewY},
    Row{"setSkipInvisible", &pymirel_method<"pymirel_mirel2d_Node_setSkipInvisible", &mirel2d::Node::setSkipInvisible>,
        false, kNode_setSkipInvisible},
    Row{"setTag", &pymirel_method<"pymirel_mirel2d_Node_setTag", &mirel2d::Node::setTag>, false, kNode_setTag},
    Row{"setTimeLineOffsetPosition",
        &pymirel_method<"pymirel_mirel2d_Node_setTimeLineOffsetPosition", &mirel2d::Node::setTimeLineOffsetPosition>,
        false, kNode_setTimeLineOffsetPosition},
    Row{"setUseDefaultScaleWhenAddChild",
        &pymirel_method<"pymirel_mirel2d_Node_setUseDefaultScaleWhenAddChild",
                        &mirel2d::Node::setUseDefaultScaleWhenAddChild>,
        false, kNode_setUseDefaultScaleWhenAddChild},
    Row{"setUserObject", &pymirel_method<"pymirel_mirel2d_Node_setUserObject", &mirel2d::Node::setUserObject>, false,
        kNode_setUserObject},
    Row{"setVisible", &pymirel_method<"pymirel_mirel2d_Node_setVisible", &mirel2d::Node::setVisible>, false,
        kNode_setVisible},
    Row{"setVisibleOutside",
        &pymirel_method<"pymirel_mirel2d_Node_setVisibleOutside", &mirel2d::Node::setVisibleOutside>, false,
        kNode_setVisibleOutside},
    Row{"sortAllChildren", &pymirel_method<"pymirel_mirel2d_Node_sortAllChildren", &mirel2d::Node::sortAllChildren>,
        false, kNode_sortAllChildren},
    Row{"stopAction", &pymirel_method<"pymirel_mirel2d_Node_stopAction", &mirel2d::Node::stopAction>, false,
        kNode_stopAction},
    Row{"stopActionByTag", &pymirel_method<"pymirel_mirel2d_Node_stopActionByTag", &mirel2d::Node::stopActionByTag>,
        false, kNode_stopActionByTag},
    Row{"stopAllActions", &pymirel_method<"pymirel_mirel2d_Node_stopAllActions", &mirel2d::Node::stopAllActions>, false,
        kNode_stopAllActions},
    Row{"stopAllActionsByTag",
        &pymirel_method<"pymirel_mirel2d_Node_stopAllActionsByTag", &mirel2d::Node::stopAllActionsByTag>, false,
        kNode_stopAllActionsByTag},
    Row{"unloadTexture", &pymirel_method<"pymirel_mirel2d_Node_unloadTexture", &mirel2d::Node::unloadTexture>, false,
        kNode_unloadTexture},
    Row{"unloadTextureChildren",
        &pymirel_method<"pymirel_mirel2d_Node_unloadTextureChildren", &mirel2d::Node::unloadTextureChildren>, false,
        kNode_unloadTextureChildren},
    Row{"update", &pymirel_method<"pymirel_mirel2d_Node_update", &mirel2d::Node::update>, false, kNode_update},
    Row{"updateDisplayedColor",
        &pymirel_method<"pymirel_mirel2d_Node_updateDisplayedColor", &mirel2d::Node::updateDisplayedColor>, false,
        kNode_updateDisplayedColor},
    Row{"updateDisplayedOpacity",
        &pymirel_method<"pymirel_mirel2d_Node_updateDisplayedOpacity", &mirel2d::Node::updateDisplayedOpacity>, false,
        kNode_updateDisplayedOpacity},
    Row{"updateTransform", &pymirel_method<"pymirel_mirel2d_Node_updateTransform", &mirel2d::Node::updateTransform>,
        false, kNode_updateTransform},
    Row{"update_visit_order",
        &pymirel_method<"pymirel_mirel2d_Node_update_visit_order", &mirel2d::Node::update_visit_order>, false,
        kNode_update_visit_order},
    Row{"removeChild", &pymirel_method<"pymirel_mirel2d_Node_removeChild", &mirel2d::Node::removeChild, true>, false,
        kNode_removeChild},
    Row{"removeChildByTag",
        &pymirel_method<"pymirel_mirel2d_Node_removeChildByTag", &mirel2d::Node::removeChildByTag, true>, false,
        kNode_removeChildByTag},
    Row{"removeChildByName",
        &pymirel_method<"pymirel_mirel2d_Node_removeChildByName", &mirel2d::Node::removeChildByName, true>, false,
        kNode_removeChildByName},
    Row{"setCameraMask", &pymirel_method<"pymirel_mirel2d_Node_setCameraMask", &mirel2d::Node::setCameraMask, true>,
        false, kNode_setCameraMask},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Node_create_static", &mirel2d::Node::create>, true, kNode_create},
    Row{"addChild",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_addChild",
            &pymirel_overload<"pymirel_mirel2d_Node_addChild",
                              static_cast<void (mirel2d::Node::*)(mirel2d::Node*, int32_t)>(&mirel2d::Node::addChild)>,
            &pymirel_overload<"pymirel_mirel2d_Node_addChild",
                              static_cast<void (mirel2d::Node::*)(mirel2d::Node*)>(&mirel2d::Node::addChild)>,
            &pymirel_overload<"pymirel_mirel2d_Node_addChild",
                              static_cast<void (mirel2d::Node::*)(mirel2d::Node*, int32_t, int32_t)>(
                                  &mirel2d::Node::addChild)>,
            &pymirel_overload<"pymirel_mirel2d_Node_addChild",
                              static_cast<void (mirel2d::Node::*)(mirel2d::Node*, int32_t, const std::string&)>(
                                  &mirel2d::Node::addChild)>>,
        false, kNode_addChild},
    Row{"setPosition",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_setPosition",
            &pymirel_overload<"pymirel_mirel2d_Node_setPosition",
                              static_cast<void (mirel2d::Node::*)(float, float)>(&mirel2d::Node::setPosition)>,
            &pymirel_overload<"pymirel_mirel2d_Node_setPosition",
                              static_cast<void (mirel2d::Node::*)(const mirel2d::Vec2&)>(&mirel2d::Node::setPosition)>>,
        false, kNode_setPosition},
    Row{"setScale",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_setScale",
            &pymirel_overload<"pymirel_mirel2d_Node_setScale",
                              static_cast<void (mirel2d::Node::*)(float, float)>(&mirel2d::Node::setScale)>,
            &pymirel_overload<"pymirel_mirel2d_Node_setScale",
                              static_cast<void (mirel2d::Node::*)(float)>(&mirel2d::Node::setScale)>>,
        false, kNode_setScale},
    Row{"getPosition",
        &pymirel_dispatcher<"pymirel_mirel2d_Node_getPosition",
                            &pymirel_overload<"pymirel_mirel2d_Node_getPosition",
                                              static_cast<const mirel2d::Vec2& (mirel2d::Node::*)() const>(
                                                  &mirel2d::Node::getPosition)>>,
        false, kNode_getPosition},
    Row{"removeComponent",
        &pymirel_dispatcher<"pymirel_mirel2d_Node_removeComponent",
                            &pymirel_overload<"pymirel_mirel2d_Node_removeComponent",
                                              static_cast<bool (mirel2d::Node::*)(mirel2d::Component*)>(
                                                  &mirel2d::Node::removeComponent)>,
                            &pymirel_overload<"pymirel_mirel2d_Node_removeComponent",
                                              static_cast<bool (mirel2d::Node::*)(const std::string&)>(
                                                  &mirel2d::Node::removeComponent)>>,
        false, kNode_removeComponent},
    Row{"removeAllChildren",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_removeAllChildrenWithCleanup",
            &pymirel_overload<"pymirel_mirel2d_Node_removeAllChildrenWithCleanup",
                              &mirel2d::Node::removeAllChildrenWithCleanup>,
            &pymirel_overload<"pymirel_mirel2d_Node_removeAllChildrenWithCleanup", &mirel2d::Node::removeAllChildren>>,
        false, kNode_removeAllChildren},
    Row{"removeFromParent",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_removeFromParentAndCleanup",
            &pymirel_overload<"pymirel_mirel2d_Node_removeFromParentAndCleanup",
                              &mirel2d::Node::removeFromParentAndCleanup>,
            &pymirel_overload<"pymirel_mirel2d_Node_removeFromParentAndCleanup", &mirel2d::Node::removeFromParent>>,
        false, kNode_removeFromParent},
    Row{"getParent",
        &pymirel_dispatcher<"pymirel_mirel2d_Node_getParent",
                            &pymirel_overload<"pymirel_mirel2d_Node_getParent", &mirel2d::Node::getParent>,
                            &pymirel_overload<"pymirel_mirel2d_Node_getParent", &mirel2d::Node::getParent>>,
        false, kNode_getParent},
    Row{"getScheduler",
        &pymirel_dispatcher<"pymirel_mirel2d_Node_getScheduler",
                            &pymirel_overload<"pymirel_mirel2d_Node_getScheduler", &mirel2d::Node::getScheduler>,
                            &pymirel_overload<"pymirel_mirel2d_Node_getScheduler", &mirel2d::Node::getScheduler>>,
        false, kNode_getScheduler},
    Row{"getActionManager",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_getActionManager",
            &pymirel_overload<"pymirel_mirel2d_Node_getActionManager", &mirel2d::Node::getActionManager>,
            &pymirel_overload<"pymirel_mirel2d_Node_getActionManager", &mirel2d::Node::getActionManager>>,
        false, kNode_getActionManager},
    Row{"getChildren",
        &pymirel_dispatcher<"pymirel_mirel2d_Node_getChildren",
                            &pymirel_overload<"pymirel_mirel2d_Node_getChildren", &ChildrenSnapshot>>,
        false, kNode_getChildren},
    Row{"visit",
        &pymirel_dispatcher<
            "pymirel_mirel2d_Node_visit",
            &pymirel_overload<"pymirel_mirel2d_Node_visit",
                              static_cast<void (mirel2d::Node::*)()>(&mirel2d::Node::visit)>,
            &pymirel_overload<"pymirel_mirel2d_Node_visit",
                              static_cast<void (mirel2d::Node::*)(mirel2d::IRenderer*, const mirel2d::Mat4&, uint32_t)>(
                                  &mirel2d::Node::visit)>>,
        false, kNode_visit},
    Row{"visitHelper_draw", &pymirel_method<"pymirel_mirel2d_Node_visitHelper_draw", &NodeSteps::visitHelper_draw>,
        false, kNode_visitHelper_draw},
    Row{"visitHelper_popMatrix",
        &pymirel_method<"pymirel_mirel2d_Node_visitHelper_popMatrix", &NodeSteps::visitHelper_popMatrix>, false,
        kNode_visitHelper_popMatrix},
    Row{"visitHelper_processParentFlags",
        &pymirel_method<"pymirel_mirel2d_Node_visitHelper_processParentFlags",
                        &NodeSteps::visitHelper_processParentFlags>,
        false, kNode_visitHelper_processParentFlags},
    Row{"visitHelper_pushMatrix",
        &pymirel_method<"pymirel_mirel2d_Node_visitHelper_pushMatrix", &NodeSteps::visitHelper_pushMatrix>, false,
        kNode_visitHelper_pushMatrix},
    Row{"fast_visit_running_scene",
        &pymirel_method<"pymirel_mirel2d_Node_fast_visit_running_scene_static",
                        &mirel2d::Node::fast_visit_running_scene>,
        true, kNode_fast_visit_running_scene},
    Row{"setOnEnterCallback",
        &pymirel_method<"pymirel_mirel2d_Node_setOnEnterCallback", &mirel2d::Node::setOnEnterCallback>, false,
        kNode_setOnEnterCallback},
    Row{"setonEnterTransitionDidFinishCallback",
        &pymirel_method<"pymirel_mirel2d_Node_setonEnterTransitionDidFinishCallback",
                        &mirel2d::Node::setonEnterTransitionDidFinishCallback>,
        false, kNode_setonEnterTransitionDidFinishCallback},
    Row{"setonExitTransitionDidStartCallback",
        &pymirel_method<"pymirel_mirel2d_Node_setonExitTransitionDidStartCallback",
                        &mirel2d::Node::setonExitTransitionDidStartCallback>,
        false, kNode_setonExitTransitionDidStartCallback},
    Row{"setOnExitCallback", &pymirel_method<"pymirel_mirel2d_Node_setOnExitCallback", &SetExitHook>, false,
        kNode_setOnExitCallback},
    Row{"setActionManager", &pymirel_method<"pymirel_mirel2d_Node_setActionManager", &SetActionManager>, false,
        kNode_setActionManager},
};

// mirel2d::ProtectedNode
constexpr DeclaredOverload kProtectedNode_create[] = {{"static ProtectedNode* create();", ""}};
// The override shows that a base declares it too, but kNodeRows has no row for it. In these tables
// it first becomes available to scripts on this type.
constexpr DeclaredOverload kProtectedNode_disableCascadeColor[] = {{"void disableCascadeColor() override;", ""}};
// A call of its own, beside the one for colour, so stopping both cascades takes two calls.
constexpr DeclaredOverload kProtectedNode_disableCascadeOpacity[] = {{"void disableCascadeOpacity() override;", ""}};
// Looks for a protected child. These have methods separate from those for ordinary children, so a
// child added with addProtectedChild is to be looked up here and not with getChildByTag.
constexpr DeclaredOverload kProtectedNode_getProtectedChildByTag[] = {
    {"virtual Node* getProtectedChildByTag(int32_t tag) const;", ""}};
// Forwards with true, so the cleanup is done. Unlike removeAllChildren on Node, the row binds this
// form only, and the flag can be given only through the longer name.
constexpr DeclaredOverload kProtectedNode_removeAllProtectedChildren[] = {
    {"virtual void removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }", ""}};
// The form that lets the caller decide on cleanup; it has no default.
constexpr DeclaredOverload kProtectedNode_removeAllProtectedChildrenWithCleanup[] = {
    {"virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);", ""}};
// The protected counterpart of reorderChild, with the same int32_t order.
constexpr DeclaredOverload kProtectedNode_reorderProtectedChild[] = {
    {"virtual void reorderProtectedChild(Node* child, int32_t localZOrder);", ""}};
constexpr DeclaredOverload kProtectedNode_sortAllProtectedChildren[] = {
    {"virtual void sortAllProtectedChildren();", ""}, {"sortAllProtectedChildren();", ""}};
// The default true is repeated in the row as a template argument, as for removeChild on Node.
constexpr DeclaredOverload kProtectedNode_removeProtectedChild[] = {
    {"virtual void removeProtectedChild(Node* child, bool cleanup = true);", ""}};
// Also defaults to cleanup through the row. It goes by the tag given to addProtectedChild or set
// later.
constexpr DeclaredOverload kProtectedNode_removeProtectedChildByTag[] = {
    {"virtual void removeProtectedChildByTag(int32_t tag, bool cleanup = true);", ""}};
// Three forms told apart by the number of arguments. There is no form with a name, unlike
// addChild, so a protected child is named with setName.
constexpr DeclaredOverload kProtectedNode_addProtectedChild[] = {
    {"virtual void addProtectedChild(Node* child, int32_t localZOrder, int32_t tag);", ""},
    {"virtual void addProtectedChild(Node* child, int32_t localZOrder);", ""},
    {"virtual void addProtectedChild(Node* child);", ""}};

// Holds only what a protected node adds. The ordinary child methods are not repeated here; they
// come from the Node type through Python inheritance. create does have its own row, because the
// one on Node makes a plain Node.
const Row kProtectedNodeRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ProtectedNode_create_static", &mirel2d::ProtectedNode::create>, true,
        kProtectedNode_create},
    Row{"disableCascadeColor",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_disableCascadeColor",
                        &mirel2d::ProtectedNode::disableCascadeColor>,
        false, kProtectedNode_disableCascadeColor},
    Row{"disableCascadeOpacity",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_disableCascadeOpacity",
                        &mirel2d::ProtectedNode::disableCascadeOpacity>,
        false, kProtectedNode_disableCascadeOpacity},
    Row{"getProtectedChildByTag",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_getProtectedChildByTag",
                        &mirel2d::ProtectedNode::getProtectedChildByTag>,
        false, kProtectedNode_getProtectedChildByTag},
    Row{"removeAllProtectedChildren",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_removeAllProtectedChildren",
                        &mirel2d::ProtectedNode::removeAllProtectedChildren>,
        false, kProtectedNode_removeAllProtectedChildren},
    Row{"removeAllProtectedChildrenWithCleanup",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_removeAllProtectedChildrenWithCleanup",
                        &mirel2d::ProtectedNode::removeAllProtectedChildrenWithCleanup>,
        false, kProtectedNode_removeAllProtectedChildrenWithCleanup},
    Row{"reorderProtectedChild",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_reorderProtectedChild",
                        &mirel2d::ProtectedNode::reorderProtectedChild>,
        false, kProtectedNode_reorderProtectedChild},
    Row{"sortAllProtectedChildren",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_sortAllProtectedChildren",
                        &mirel2d::ProtectedNode::sortAllProtectedChildren>,
        false, kProtectedNode_sortAllProtectedChildren},
    Row{"removeProtectedChild",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_removeProtectedChild",
                        &mirel2d::ProtectedNode::removeProtectedChild, true>,
        false, kProtectedNode_removeProtectedChild},
    Row{"removeProtectedChildByTag",
        &pymirel_method<"pymirel_mirel2d_ProtectedNode_removeProtectedChildByTag",
                        &mirel2d::ProtectedNode::removeProtectedChildByTag, true>,
        false, kProtectedNode_removeProtectedChildByTag},
    Row{"addProtectedChild",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ProtectedNode_addProtectedChild",
            &pymirel_overload<"pymirel_mirel2d_ProtectedNode_addProtectedChild",
                              static_cast<void (mirel2d::ProtectedNode::*)(mirel2d::Node*, int32_t)>(
                                  &mirel2d::ProtectedNode::addProtectedChild)>,
            &pymirel_overload<"pymirel_mirel2d_ProtectedNode_addProtectedChild",
                              static_cast<void (mirel2d::ProtectedNode::*)(mirel2d::Node*)>(
                                  &mirel2d::ProtectedNode::addProtectedChild)>,
            &pymirel_overload<"pymirel_mirel2d_ProtectedNode_addProtectedChild",
                              static_cast<void (mirel2d::ProtectedNode::*)(mirel2d::Node*, int32_t, int32_t)>(
                                  &mirel2d::ProtectedNode::addProtectedChild)>>,
        false, kProtectedNode_addProtectedChild},
};

// mirel2d::Scene
constexpr DeclaredOverload kScene_create[] = {{"static Scene* create();", ""}};
// Has its own script name, so it needs no dispatcher beside create.
constexpr DeclaredOverload kScene_createWithSize[] = {{"static Scene* createWithSize(const Size& size);", ""}};
// Reads the scene's own field and so needs a scene. Camera has a static method of the same name
// that starts from the running scene; for a scene that is not running the two can give different
// cameras.
constexpr DeclaredOverload kScene_getDefaultCamera[] = {
    {"Camera* getDefaultCamera() const { return defaultCamera; }", ""}};

// Both factories carry the static flag, and their C++ functions return a Scene pointer, which is
// what the script gets wrapped. Everything else a script does with a scene it does through the
// Node rows.
const Row kSceneRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Scene_create_static", &mirel2d::Scene::create>, true, kScene_create},
    Row{"createWithSize",
        &pymirel_method<"pymirel_mirel2d_Scene_createWithSize_static", &mirel2d::Scene::createWithSize>, true,
        kScene_createWithSize},
    Row{"getDefaultCamera",
        &pymirel_method<"pymirel_mirel2d_Scene_getDefaultCamera", &mirel2d::Scene::getDefaultCamera>, false,
        kScene_getDefaultCamera},
};

// mirel2d::Camera
constexpr DeclaredOverload kCamera_create[] = {{"static Camera* create();", ""}};
// The near and far planes are the last two arguments, as in createPerspective. The first two are
// zooms here and an angle and a ratio there, all floats, so a mix-up of the factories is not
// caught by the types.
constexpr DeclaredOverload kCamera_createOrthographic[] = {
    {"static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);", ""}};
// aspectRatio is width over height by the usual convention, so a view of 1920 by 1080 gives about
// 1.78.
constexpr DeclaredOverload kCamera_createPerspective[] = {
    {"static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);", ""}};
// Answers with a number of 16 bits and not with the CameraFlag enum that the setter takes.
constexpr DeclaredOverload kCamera_getCameraFlag[] = {{"uint16_t getCameraFlag() const { return cameraFlag; }", ""}};
// Static, unlike the method of this name on Scene. The null case is normal during start-up, so
// scripts have to check for None.
constexpr DeclaredOverload kCamera_getDefaultCamera[] = {
    {"static Camera* getDefaultCamera();", "The running scene's default camera; null while no scene runs."}};
// The argument is a transform and not a node; a script gets one from a node with
// getNodeToWorldTransform.
constexpr DeclaredOverload kCamera_getDepthInView[] = {{"float getDepthInView(const Mat4& transform) const;", ""}};
// Returns the stored matrix with no work done.
constexpr DeclaredOverload kCamera_getProjectionMatrix[] = {
    {"const Mat4& getProjectionMatrix() const { return projection; }", ""}};
constexpr DeclaredOverload kCamera_getType[] = {{"Type getType() const { return type; }", ""}};
// Has its body elsewhere, unlike the projection getter, so it may bring the matrix up to date
// before handing out the reference.
constexpr DeclaredOverload kCamera_getViewMatrix[] = {{"const Mat4& getViewMatrix() const;", ""}};
// The product of the other two matrices by its name; asking for it saves a script from multiplying
// in the wrong order.
constexpr DeclaredOverload kCamera_getViewProjectionMatrix[] = {{"const Mat4& getViewProjectionMatrix() const;", ""}};
// The pointer is const in C++, since the camera is in use for drawing at that time.
constexpr DeclaredOverload kCamera_getVisitingCamera[] = {
    {"static const Camera* getVisitingCamera();",
     "The camera whose pass is being drawn; null outside a scene's render."}};
// The enum is cut to 16 bits on storing, the width of the node's camera mask. Flags must therefore
// fit into those bits.
constexpr DeclaredOverload kCamera_setCameraFlag[] = {
    {"void setCameraFlag(CameraFlag flag) { cameraFlag = static_cast<uint16_t>(flag); }", ""}};
// The declaration has no default for up, but the row supplies one, so a script can call
// lookAt(target) alone.
constexpr DeclaredOverload kCamera_lookAt[] = {{"virtual void lookAt(const Vec3& target, const Vec3& up);", ""}};

// The factories and the two questions about the current camera are static; the rest need a camera.
// lookAt ends with a lambda that makes Vec3(0, 1, 0), used when the script leaves out the up
// vector. A lambda stands there because the value is made by a constructor call, while the simple
// true in removeChild can be written directly as a template argument. A camera looking straight up
// or down needs another up vector than this default, since the two would be parallel.
const Row kCameraRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Camera_create_static", &mirel2d::Camera::create>, true,
        kCamera_create},
    Row{"createOrthographic",
        &pymirel_method<"pymirel_mirel2d_Camera_createOrthographic_static", &mirel2d::Camera::createOrthographic>, true,
        kCamera_createOrthographic},
    Row{"createPerspective",
        &pymirel_method<"pymirel_mirel2d_Camera_createPerspective_static", &mirel2d::Camera::createPerspective>, true,
        kCamera_createPerspective},
    Row{"getCameraFlag", &pymirel_method<"pymirel_mirel2d_Camera_getCameraFlag", &mirel2d::Camera::getCameraFlag>,
        false, kCamera_getCameraFlag},
    Row{"getDefaultCamera",
        &pymirel_method<"pymirel_mirel2d_Camera_getDefaultCamera_static", &mirel2d::Camera::getDefaultCamera>, true,
        kCamera_getDefaultCamera},
    Row{"getDepthInView", &pymirel_method<"pymirel_mirel2d_Camera_getDepthInView", &mirel2d::Camera::getDepthInView>,
        false, kCamera_getDepthInView},
    Row{"getProjectionMatrix",
        &pymirel_method<"pymirel_mirel2d_Camera_getProjectionMatrix", &mirel2d::Camera::getProjectionMatrix>, false,
        kCamera_getProjectionMatrix},
    Row{"getType", &pymirel_method<"pymirel_mirel2d_Camera_getType", &mirel2d::Camera::getType>, false,
        kCamera_getType},
    Row{"getViewMatrix", &pymirel_method<"pymirel_mirel2d_Camera_getViewMatrix", &mirel2d::Camera::getViewMatrix>,
        false, kCamera_getViewMatrix},
    Row{"getViewProjectionMatrix",
        &pymirel_method<"pymirel_mirel2d_Camera_getViewProjectionMatrix", &mirel2d::Camera::getViewProjectionMatrix>,
        false, kCamera_getViewProjectionMatrix},
    Row{"getVisitingCamera",
        &pymirel_method<"pymirel_mirel2d_Camera_getVisitingCamera_static", &mirel2d::Camera::getVisitingCamera>, true,
        kCamera_getVisitingCamera},
    Row{"setCameraFlag", &pymirel_method<"pymirel_mirel2d_Camera_setCameraFlag", &mirel2d::Camera::setCameraFlag>,
        false, kCamera_setCameraFlag},
    Row{"lookAt",
        &pymirel_method<"pymirel_mirel2d_Camera_lookAt", &mirel2d::Camera::lookAt,
                        [] { return mirel2d::Vec3(0, 1, 0); }>,
        false, kCamera_lookAt},
};

// mirel2d::BaseLight
constexpr DeclaredOverload kBaseLight_getIntensity[] = {{"float getIntensity() const { return intensity; }", ""}};
// 32 bits wide, while a camera's flag has 16; the two are not interchangeable.
constexpr DeclaredOverload kBaseLight_getLightFlag[] = {{"uint32_t getLightFlag() const { return lightFlag; }", ""}};
// Pure virtual, so each concrete light has to answer for itself and BaseLight cannot be made on
// its own.
constexpr DeclaredOverload kBaseLight_getLightType[] = {{"virtual LightType getLightType() const = 0;", ""}};
constexpr DeclaredOverload kBaseLight_isEnabled[] = {{"bool isEnabled() const { return enabled; }", ""}};
// Stores the flag and leaves the node's visibility alone; the two are separate switches.
constexpr DeclaredOverload kBaseLight_setEnabled[] = {{"void setEnabled(bool value) { enabled = value; }", ""}};
// The value is stored as given, with no clamp, so negative numbers or numbers above 1 come back
// from getIntensity unchanged.
constexpr DeclaredOverload kBaseLight_setIntensity[] = {{"void setIntensity(float value) { intensity = value; }", ""}};
// Stores the whole value. To add one flag a script has to read the old value, combine the two and
// set the result.
constexpr DeclaredOverload kBaseLight_setLightFlag[] = {
    {"void setLightFlag(uint32_t value) { lightFlag = value; }", ""}};

// There is no create row, because the class is abstract through getLightType. The concrete lights
// below each bring their own factory and leave these shared methods out of their tables. A light's
// colour and position are not here either: they are set with the Node methods.
const Row kBaseLightRows[] = {
    Row{"getIntensity", &pymirel_method<"pymirel_mirel2d_BaseLight_getIntensity", &mirel2d::BaseLight::getIntensity>,
        false, kBaseLight_getIntensity},
    Row{"getLightFlag", &pymirel_method<"pymirel_mirel2d_BaseLight_getLightFlag", &mirel2d::BaseLight::getLightFlag>,
        false, kBaseLight_getLightFlag},
    Row{"getLightType", &pymirel_method<"pymirel_mirel2d_BaseLight_getLightType", &mirel2d::BaseLight::getLightType>,
        false, kBaseLight_getLightType},
    Row{"isEnabled", &pymirel_method<"pymirel_mirel2d_BaseLight_isEnabled", &mirel2d::BaseLight::isEnabled>, false,
        kBaseLight_isEnabled},
    Row{"setEnabled", &pymirel_method<"pymirel_mirel2d_BaseLight_setEnabled", &mirel2d::BaseLight::setEnabled>, false,
        kBaseLight_setEnabled},
    Row{"setIntensity", &pymirel_method<"pymirel_mirel2d_BaseLight_setIntensity", &mirel2d::BaseLight::setIntensity>,
        false, kBaseLight_setIntensity},
    Row{"setLightFlag", &pymirel_method<"pymirel_mirel2d_BaseLight_setLightFlag", &mirel2d::BaseLight::setLightFlag>,
        false, kBaseLight_setLightFlag},
};

// mirel2d::PointLight
constexpr DeclaredOverload kPointLight_create[] = {
    {"static PointLight* create(const Vec3& position, const Color3B& color, float range);", ""}};
// The distance as stored; SpotLight has a field and methods of the same names, but they are not
// shared through BaseLight.
constexpr DeclaredOverload kPointLight_getRange[] = {{"float getRange() const { return range; }", ""}};
// No check on the value, so a range of 0 or less is stored and given back as it is.
constexpr DeclaredOverload kPointLight_setRange[] = {{"void setRange(float value) { range = value; }", ""}};

// Adds the range to what BaseLight offers. create takes position, colour and range in that order,
// and all three can be changed later: the first two through the Node rows, the range here.
const Row kPointLightRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_PointLight_create_static", &mirel2d::PointLight::create>, true,
        kPointLight_create},
    Row{"getRange", &pymirel_method<"pymirel_mirel2d_PointLight_getRange", &mirel2d::PointLight::getRange>, false,
        kPointLight_getRange},
    Row{"setRange", &pymirel_method<"pymirel_mirel2d_PointLight_setRange", &mirel2d::PointLight::setRange>, false,
        kPointLight_setRange},
};

// mirel2d::SpotLight
constexpr DeclaredOverload kSpotLight_create[] = {
    {"static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle, "
     "float outerAngle, float range);",
     ""}};
// The cosine is a field beside innerAngle and is not worked out on reading. The setter for the
// angle therefore has to keep both in step.
constexpr DeclaredOverload kSpotLight_getCosInnerAngle[] = {
    {"float getCosInnerAngle() const { return cosInnerAngle; }", ""}};
// Smaller than the inner cosine when the outer angle is the wider one, since the cosine falls as
// an angle grows from 0 to half a turn.
constexpr DeclaredOverload kSpotLight_getCosOuterAngle[] = {
    {"float getCosOuterAngle() const { return cosOuterAngle; }", ""}};
// No direction is stored as such: it is read from the node's transform. Rotating the light with
// setRotation3D therefore changes the answer as well.
constexpr DeclaredOverload kSpotLight_getDirection[] = {
    {"Vec3 getDirection() const { return facing(getNodeToParentTransform()); }", ""}};
// Uses the transform to the world, so the rotations of all parents count. Under a turned parent it
// differs from getDirection, and without any parent transform the two agree.
constexpr DeclaredOverload kSpotLight_getDirectionInWorld[] = {
    {"Vec3 getDirectionInWorld() const { return facing(getNodeToWorldTransform()); }", ""}};
// Gives the angle as it was set, so no accuracy is lost by going back from the cosine.
constexpr DeclaredOverload kSpotLight_getInnerAngle[] = {{"float getInnerAngle() const { return innerAngle; }", ""}};
constexpr DeclaredOverload kSpotLight_getOuterAngle[] = {{"float getOuterAngle() const { return outerAngle; }", ""}};
constexpr DeclaredOverload kSpotLight_getRange[] = {{"float getRange() const { return range; }", ""}};
// Hands the vector to pointAlong, the counterpart of facing in the getters. As the direction lives
// in the transform, this can replace a rotation set before.
constexpr DeclaredOverload kSpotLight_setDirection[] = {
    {"void setDirection(const Vec3& direction) { pointAlong(direction); }", ""}};
// Has a body elsewhere, unlike setRange, because the cosine field goes with the angle.
constexpr DeclaredOverload kSpotLight_setInnerAngle[] = {{"void setInnerAngle(float angle);", ""}};
// The counterpart for the outer cone. Neither setter takes the other angle, so a script that
// changes both makes two calls.
constexpr DeclaredOverload kSpotLight_setOuterAngle[] = {{"void setOuterAngle(float angle);", ""}};
// A plain store with no second field to keep in step.
constexpr DeclaredOverload kSpotLight_setRange[] = {{"void setRange(float value) { range = value; }", ""}};

// create takes six values, with the direction before the position, while PointLight starts with
// the position. Both are Vec3, so swapping them raises no error and only shows in the lighting.
// There are setters for the angles but none for the cosines, which keeps a script from setting one
// without the other.
const Row kSpotLightRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_SpotLight_create_static", &mirel2d::SpotLight::create>, true,
        kSpotLight_create},
    Row{"getCosInnerAngle",
        &pymirel_method<"pymirel_mirel2d_SpotLight_getCosInnerAngle", &mirel2d::SpotLight::getCosInnerAngle>, false,
        kSpotLight_getCosInnerAngle},
    Row{"getCosOuterAngle",
        &pymirel_method<"pymirel_mirel2d_SpotLight_getCosOuterAngle", &mirel2d::SpotLight::getCosOuterAngle>, false,
        kSpotLight_getCosOuterAngle},
    Row{"getDirection", &pymirel_method<"pymirel_mirel2d_SpotLight_getDirection", &mirel2d::SpotLight::getDirection>,
        false, kSpotLight_getDirection},
    Row{"getDirectionInWorld",
        &pymirel_method<"pymirel_mirel2d_SpotLight_getDirectionInWorld", &mirel2d::SpotLight::getDirectionInWorld>,
        false, kSpotLight_getDirectionInWorld},
    Row{"getInnerAngle", &pymirel_method<"pymirel_mirel2d_SpotLight_getInnerAngle", &mirel2d::SpotLight::getInnerAngle>,
        false, kSpotLight_getInnerAngle},
    Row{"getOuterAngle", &pymirel_method<"pymirel_mirel2d_SpotLight_getOuterAngle", &mirel2d::SpotLight::getOuterAngle>,
        false, kSpotLight_getOuterAngle},
    Row{"getRange", &pymirel_method<"pymirel_mirel2d_SpotLight_getRange", &mirel2d::SpotLight::getRange>, false,
        kSpotLight_getRange},
    Row{"setDirection", &pymirel_method<"pymirel_mirel2d_SpotLight_setDirection", &mirel2d::SpotLight::setDirection>,
        false, kSpotLight_setDirection},
    Row{"setInnerAngle", &pymirel_method<"pymirel_mirel2d_SpotLight_setInnerAngle", &mirel2d::SpotLight::setInnerAngle>,
        false, kSpotLight_setInnerAngle},
    Row{"setOuterAngle", &pymirel_method<"pymirel_mirel2d_SpotLight_setOuterAngle", &mirel2d::SpotLight::setOuterAngle>,
        false, kSpotLight_setOuterAngle},
    Row{"setRange", &pymirel_method<"pymirel_mirel2d_SpotLight_setRange", &mirel2d::SpotLight::setRange>, false,
        kSpotLight_setRange},
};

// mirel2d::DirectionLight
constexpr DeclaredOverload kDirectionLight_create[] = {
    {"static DirectionLight* create(const Vec3& direction, const Color3B& color);", ""}};
// Works as for SpotLight: read from the transform to the parent on each call, so it follows the
// node's rotation.
constexpr DeclaredOverload kDirectionLight_getDirection[] = {
    {"Vec3 getDirection() const { return facing(getNodeToParentTransform()); }", ""}};
// Includes the parents' rotations. This is the one to compare between lights in different parts of
// the tree.
constexpr DeclaredOverload kDirectionLight_getDirectionInWorld[] = {
    {"Vec3 getDirectionInWorld() const { return facing(getNodeToWorldTransform()); }", ""}};
// Turns the node by way of pointAlong instead of storing a vector, so a child of the light would
// turn with it.
constexpr DeclaredOverload kDirectionLight_setDirection[] = {
    {"void setDirection(const Vec3& direction) { pointAlong(direction); }", ""}};

// Has neither range nor angles, so only the direction is added to the shared light methods. The
// position inherited from Node has no part in the direction: the getters read it through facing
// from a transform.
const Row kDirectionLightRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_DirectionLight_create_static", &mirel2d::DirectionLight::create>,
        true, kDirectionLight_create},
    Row{"getDirection",
        &pymirel_method<"pymirel_mirel2d_DirectionLight_getDirection", &mirel2d::DirectionLight::getDirection>, false,
        kDirectionLight_getDirection},
    Row{"getDirectionInWorld",
        &pymirel_method<"pymirel_mirel2d_DirectionLight_getDirectionInWorld",
                        &mirel2d::DirectionLight::getDirectionInWorld>,
        false, kDirectionLight_getDirectionInWorld},
    Row{"setDirection",
        &pymirel_method<"pymirel_mirel2d_DirectionLight_setDirection", &mirel2d::DirectionLight::setDirection>, false,
        kDirectionLight_setDirection},
};

// mirel2d::AmbientLight
constexpr DeclaredOverload kAmbientLight_create[] = {{"static AmbientLight* create(const Color3B& color);", ""}};

// Nothing but the factory. Colour and intensity are all that such a light has, and both are
// reached through inherited rows.
const Row kAmbientLightRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_AmbientLight_create_static", &mirel2d::AmbientLight::create>, true,
        kAmbientLight_create},
};

// mirel2d::NodeGrid
constexpr DeclaredOverload kNodeGrid_setGrid[] = {{"void setGrid(GridBase* value);", ""}};
// Takes a node and returns nothing, and there is no getter in the table, so a script that needs
// the target later keeps it itself.
constexpr DeclaredOverload kNodeGrid_setTarget[] = {{"void setTarget(Node* value);", ""}};
// Without a rectangle, or with one. The forms differ in the number of arguments, so the choice is
// never open.
constexpr DeclaredOverload kNodeGrid_create[] = {{"static NodeGrid* create();", ""},
                                                 {"static NodeGrid* create(const Rect& rect);", ""}};
// Returns the grid field. It can be null when no grid was set, so scripts check for None before
// using it.
constexpr DeclaredOverload kNodeGrid_getGrid[] = {{"GridBase* getGrid() const { return grid; }", ""}};
// Not public in NodeGrid, so the row names it through GridSteps. It belongs after the children are
// drawn and is the partner of the step below.
constexpr DeclaredOverload kNodeGrid_visitHelper_after_children[] = {
    {"void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     ""}};
// Comes first in a visit although it is listed second. A script that runs the steps by hand calls
// this one, then the children, then visitHelper_after_children.
constexpr DeclaredOverload kNodeGrid_visitHelper_before_children[] = {
    {"void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) "
     "override;",
     ""}};

// The casts for create name plain function types and not member types, since a static member
// function has an ordinary function pointer. The whole dispatcher carries the static flag once,
// for both forms. The two steps come from GridSteps; the other rows name NodeGrid itself.
const Row kNodeGridRows[] = {
    Row{"setGrid", &pymirel_method<"pymirel_mirel2d_NodeGrid_setGrid", &mirel2d::NodeGrid::setGrid>, false,
        kNodeGrid_setGrid},
    Row{"setTarget", &pymirel_method<"pymirel_mirel2d_NodeGrid_setTarget", &mirel2d::NodeGrid::setTarget>, false,
        kNodeGrid_setTarget},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_NodeGrid_create_static",
            &pymirel_overload<"pymirel_mirel2d_NodeGrid_create_static",
                              static_cast<mirel2d::NodeGrid* (*)()>(&mirel2d::NodeGrid::create)>,
            &pymirel_overload<"pymirel_mirel2d_NodeGrid_create_static",
                              static_cast<mirel2d::NodeGrid* (*)(const mirel2d::Rect&)>(&mirel2d::NodeGrid::create)>>,
        true, kNodeGrid_create},
    Row{"getGrid",
        &pymirel_dispatcher<"pymirel_mirel2d_NodeGrid_getGrid",
                            &pymirel_overload<"pymirel_mirel2d_NodeGrid_getGrid", &mirel2d::NodeGrid::getGrid>,
                            &pymirel_overload<"pymirel_mirel2d_NodeGrid_getGrid", &mirel2d::NodeGrid::getGrid>>,
        false, kNodeGrid_getGrid},
    Row{"visitHelper_after_children",
        &pymirel_method<"pymirel_mirel2d_NodeGrid_visitHelper_after_children", &GridSteps::visitHelper_after_children>,
        false, kNodeGrid_visitHelper_after_children},
    Row{"visitHelper_before_children",
        &pymirel_method<"pymirel_mirel2d_NodeGrid_visitHelper_before_children",
                        &GridSteps::visitHelper_before_children>,
        false, kNodeGrid_visitHelper_before_children},
};

// mirel2d::ParallaxNode
constexpr DeclaredOverload kParallaxNode_create[] = {{"static ParallaxNode* create();", ""}};
// An override of the Node method. The Node row would reach it as well, being a virtual call; the
// row here puts the method on this type under its own long name.
constexpr DeclaredOverload kParallaxNode_removeAllChildrenWithCleanup[] = {
    {"void removeAllChildrenWithCleanup(bool cleanup) override;", ""}};
// The script name differs from the C++ one: the row is called visitHelper_beforeCheckVisible and
// calls visitHelper_preVisit. Renaming either side alone would break scripts or the build.
constexpr DeclaredOverload kParallaxNode_visitHelper_preVisit[] = {
    {"void visitHelper_preVisit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;",
     ""}};
// The last two are inherited forms with empty bodies: a child passed to them is not added. Only
// the form with ratio and offset does any work, so it is the only one in the row.
constexpr DeclaredOverload kParallaxNode_addChild[] = {
    {"void addChild(Node* child, int32_t z, const Vec2& parallaxRatio, const Vec2& positionOffset);", ""},
    {"void addChild(Node*, int32_t, const std::string&) override {}", ""},
    {"void addChild(Node*, int32_t, int32_t) override {}", ""}};

// addChild is bound to the one form with four arguments, picked by a cast. Python finds this row
// before the one on Node, so on a ParallaxNode the shorter calls of Node.addChild are not
// available and a script has to give order, ratio and offset. create must also be its own row
// here, as Node.create makes a plain node.
const Row kParallaxNodeRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParallaxNode_create_static", &mirel2d::ParallaxNode::create>, true,
        kParallaxNode_create},
    Row{"removeAllChildrenWithCleanup",
        &pymirel_method<"pymirel_mirel2d_ParallaxNode_removeAllChildrenWithCleanup",
                        &mirel2d::ParallaxNode::removeAllChildrenWithCleanup>,
        false, kParallaxNode_removeAllChildrenWithCleanup},
    Row{"addChild",
        &pymirel_method<"pymirel_mirel2d_ParallaxNode_addChild",
                        static_cast<void (mirel2d::ParallaxNode::*)(mirel2d::Node*, int32_t, const mirel2d::Vec2&,
                                                                    const mirel2d::Vec2&)>(
                            &mirel2d::ParallaxNode::addChild)>,
        false, kParallaxNode_addChild},
    Row{"visitHelper_beforeCheckVisible",
        &pymirel_method<"pymirel_mirel2d_ParallaxNode_visitHelper_beforeCheckVisible",
                        &mirel2d::ParallaxNode::visitHelper_preVisit>,
        false, kParallaxNode_visitHelper_preVisit},
};

// mirel2d::Component
constexpr DeclaredOverload kComponent_create[] = {{"static Component* create();", ""}};
// The name that Node.getComponent and Node.removeComponent look for.
constexpr DeclaredOverload kComponent_getName[] = {{"const std::string& getName() const { return name; }", ""}};
constexpr DeclaredOverload kComponent_getOwner[] = {
    {"Node* getOwner() const { return owner; }", "Not retained: the owner holds the component."}};
// The base has nothing to set up and always reports success; overriding kinds can answer false.
constexpr DeclaredOverload kComponent_init[] = {{"virtual bool init() { return true; }", ""}};
// Virtual, as is the setter, so a kind can tie the state to something else than the field.
constexpr DeclaredOverload kComponent_isEnabled[] = {{"virtual bool isEnabled() const { return enabled; }", ""}};
// Only stores the flag; the component stays with its owner.
constexpr DeclaredOverload kComponent_setEnabled[] = {{"virtual void setEnabled(bool value) { enabled = value; }", ""}};
// The comparison of addresses skips a copy onto itself, for instance when C++ passes the result of
// getName back in.
constexpr DeclaredOverload kComponent_setName[] = {
    {"void setName(const std::string& value) { if (&value != &name) { name = value; } }", ""}};
// Stores the pointer and nothing else. It does not put the component into the node's list, which
// is the task of Node.addComponent; and as the pointer is not retained, it must not outlive the
// node.
constexpr DeclaredOverload kComponent_setOwner[] = {{"void setOwner(Node* node) { owner = node; }", ""}};
// Takes the time step like Node.update, and is virtual, so the real component's version runs.
constexpr DeclaredOverload kComponent_update[] = {{"virtual void update(float delta);", ""}};

// Component is no node: its rows repeat names such as getName, setName and update because it does
// not inherit them from Node. setOwner is open to scripts, but the normal way is to add the
// component to a node, so that list and owner agree.
const Row kComponentRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Component_create_static", &mirel2d::Component::create>, true,
        kComponent_create},
    Row{"getName", &pymirel_method<"pymirel_mirel2d_Component_getName", &mirel2d::Component::getName>, false,
        kComponent_getName},
    Row{"getOwner", &pymirel_method<"pymirel_mirel2d_Component_getOwner", &mirel2d::Component::getOwner>, false,
        kComponent_getOwner},
    Row{"init", &pymirel_method<"pymirel_mirel2d_Component_init", &mirel2d::Component::init>, false, kComponent_init},
    Row{"isEnabled", &pymirel_method<"pymirel_mirel2d_Component_isEnabled", &mirel2d::Component::isEnabled>, false,
        kComponent_isEnabled},
    Row{"setEnabled", &pymirel_method<"pymirel_mirel2d_Component_setEnabled", &mirel2d::Component::setEnabled>, false,
        kComponent_setEnabled},
    Row{"setName", &pymirel_method<"pymirel_mirel2d_Component_setName", &mirel2d::Component::setName>, false,
        kComponent_setName},
    Row{"setOwner", &pymirel_method<"pymirel_mirel2d_Component_setOwner", &mirel2d::Component::setOwner>, false,
        kComponent_setOwner},
    Row{"update", &pymirel_method<"pymirel_mirel2d_Component_update", &mirel2d::Component::update>, false,
        kComponent_update},
};

// One name for both accessors below, so the message for a lost object is the same on reading and
// on writing.
constexpr const char* kScriptDataSelf = "pymirel_mirel2d_Node_getScriptData";

// The getter of the data property. It reads the value straight from the node and does not ask for
// the script engine, which only the setter needs. The unused second parameter is the closure that
// Python passes to property functions.
PyObject* GetScriptData(PyObject* self, void*) {
    mirel2d::Node* node = NativeOf<mirel2d::Node>(self);
    if (node == nullptr) {
        // The wrapper is still there but its object is gone. The result of pymirel_self_null is
        // returned as it is, so it has to be null with an error set.
        return python::bind::pymirel_self_null(kScriptDataSelf);
    }
    // The toolkit stores a void pointer. The cast holds because SetScriptData stores Python
    // objects only and refuses any other kind of engine.
    auto* data = static_cast<PyObject*>(node->getScriptData());
    if (data == nullptr) {
        // A node that never had data reads as None. Data that was set to None reads the same, so a
        // script cannot tell the two apart.
        Py_RETURN_NONE;
    }
    // A property getter hands its caller a reference to own, while the pointer from the node is
    // the node's own. Without this the caller's release would use up the node's reference and free
    // the value too early.
    Py_INCREF(data);
    return data;
}

// The node keeps the value through the toolkit's script engine: without the Python one it could
// keep nothing, so the set fails rather than pretend.
int SetScriptData(PyObject* self, PyObject* value, void*) {
    // Checked before the engine, so that a lost object is reported as such whatever the state of
    // the engine.
    mirel2d::Node* node = NativeOf<mirel2d::Node>(self);
    if (node == nullptr) {
        python::bind::pymirel_self_null(kScriptDataSelf);
        // Python's protocol for setters: -1 with an error set is a failure, 0 is success. The
        // result of the call above is not needed, only the error it leaves.
        return -1;
    }
    // Looked up on each set, so an engine installed or removed at run time is noticed.
    mirel2d::ScriptEngineProtocol* engine = mirel2d::ScriptEngineManager::getInstance()->getScriptEngine();
    // The null test comes first, as the second half calls through the pointer. Another kind of
    // engine is refused too, since it would treat the stored pointer as something other than a
    // Python object.
    if (engine == nullptr || engine->getScriptType() != mirel2d::kScriptTypePython) {
        PyErr_SetString(PyExc_RuntimeError, "data needs the Python script engine of the UI");
        return -1;
    }
    // The value is borrowed from the caller, so keeping it alive is up to setScriptData and the
    // engine. For `del node.data` Python calls the setter with a null value, and that null is
    // passed on here too.
    node->setScriptData(value);
    return 0;
}

// The table that Python reads for properties. Python 2 declares the name as a plain char pointer,
// hence the const_cast; the text is not written to. The two null pointers after the functions are
// the doc text and the closure. The last entry, all null, ends the table: without it Python would
// read past the array. The array is not const because the type slot it goes to takes a changeable
// pointer.
PyGetSetDef kNodeProperties[] = {
    {const_cast<char*>("data"), &GetScriptData, &SetScriptData, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Joins each type name to its rows and, for Node alone, to a property table. MethodsOf compares
// these names with those in kCcTypes, so a misspelt one raises no error: the type is simply made
// without methods. A type derived from Node gets the data property by inheritance and lists null
// here. The order of the entries does not matter for bases and derived types, because
// pymirel_init_cc sorts that out by itself.
const CcTypeMethods kSceneGraph[] = {
    {"Ref", kRefRows, nullptr},
    {"Node", kNodeRows, kNodeProperties},
    {"ProtectedNode", kProtectedNodeRows, nullptr},
    {"Scene", kSceneRows, nullptr},
    {"Camera", kCameraRows, nullptr},
    {"BaseLight", kBaseLightRows, nullptr},
    {"PointLight", kPointLightRows, nullptr},
    {"SpotLight", kSpotLightRows, nullptr},
    {"DirectionLight", kDirectionLightRows, nullptr},
    {"AmbientLight", kAmbientLightRows, nullptr},
    {"NodeGrid", kNodeGridRows, nullptr},
    {"ParallaxNode", kParallaxNodeRows, nullptr},
    {"Component", kComponentRows, nullptr},
};

}  // namespace

// MethodsOf asks this family first. The span refers to the static array, and the pointer that
// MethodsOf returns points into it, so the array must keep its static lifetime.
std::span<const CcTypeMethods> SceneGraphMethods() { return kSceneGraph; }

}  // namespace zubo::pymirel
