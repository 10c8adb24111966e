#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/mirel2d/mirel/base/timer.h"
#include "engine/mirel2d/mirel/math/affine_transform.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/quaternion.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

class Action;
class ActionManagerProtocol;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class IRenderer;
class Scene;
class Scheduler;
class Touch;

// Visit-flag bits: which steps the traversal takes for a node. The top byte is the node kind.
enum NodeVisitBits : uint32_t {
    kVisitSkipInvisible = 0x01,
    kVisitWidgetPreVisit = 0x02,
    kVisitProcessParentFlags = 0x04,
    kVisitPushMatrix = 0x08,
    kVisitChildren = 0x10,
    kVisitProtectedChildren = 0x20,
    kVisitDraw = 0x40,
};

// Transform flags a node hands its children.
enum NodeTransformFlags : uint32_t { kFlagsTransformDirty = 1, kFlagsContentSizeDirty = 2 };

// An element of the UI scene graph: ordered children, a transform, colour and opacity, and the
// target of actions, scheduled callbacks and event listeners. The parent pointer is not retained.
class Node : public Ref {
public:
    static constexpr int32_t INVALID_TAG = -1;
    static constexpr uint32_t kDefaultVisitFlags = 0x5D;
    static constexpr const char* kLayoutComponentName = "__ui_layout";

    static Node* create();
    static int32_t nextOrderOfArrival();
    // Set by any change of what the traversal walks; the visit list clears it when rebuilt.
    static bool isSceneGraphChanged();
    static void setSceneGraphChanged(bool changed);
    // The font-scale propagation is off unless switched on.
    static void setFontScaleEnabled(bool enabled);
    static bool isFontScaleEnabled();

    ~Node() override;
    virtual bool init() { return true; }
    virtual std::string getDescription() const;

    // Identity.
    virtual void setName(const std::string& value);
    virtual const std::string& getName() const { return name; }
    uint32_t getNameHash() const { return nameHash; }
    virtual void setTag(int32_t value) { tag = value; }
    virtual int32_t getTag() const { return tag; }
    void setFileName(const std::string& value) { fileName = value; }
    const std::string& getFileName() const { return fileName; }
    virtual void setUserData(void* data) { userData = data; }
    virtual void* getUserData() const { return userData; }
    virtual void setUserObject(Ref* object);
    virtual Ref* getUserObject() const { return userObject; }
    virtual void inheritUserObject(Node* node);
    // Kept for the script side while the installed engine is the embedded one.
    virtual void setScriptData(void* object);
    virtual void* getScriptData() const { return scriptData; }
    virtual void setGLProgramState(GLProgramState* state);
    virtual GLProgramState* getGLProgramState() const { return glProgramState; }
    virtual void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setProcessTransitionEventFlag(bool value) { processTransitionEvent = value; }
    bool getProcessTransitionEventFlag() const { return processTransitionEvent; }
    // Passed up while the parent takes its children's touches.
    virtual void interceptTouchEventByNode(int32_t event, Node* sender, Touch* touch);
    virtual void setTimeLineOffsetPosition(const Vec2& offset) { timeLineOffsetPosition = offset; }
    virtual const Vec2& getTimeLineOffsetPosition() const { return timeLineOffsetPosition; }
    virtual void setSkipInvisible(bool) {}
    virtual void refreshLayout();
    virtual void reloadTexture() {}
    virtual void unloadTexture() {}
    virtual void reloadTextureChildren();
    virtual void unloadTextureChildren();
    virtual void updateTransform();
    // Queues the node's own render commands; the node itself draws nothing.
    virtual void draw(IRenderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}
    // Where the fields that draw reads each frame begin (some 128 bytes), for the replay to fetch
    // ahead of the node's turn; null when draw reads nothing of its own.
    virtual const void* drawData() const { return nullptr; }
    uint32_t getVisitFlags() const { return visitFlags; }
    uint8_t getNodeKind() const { return static_cast<uint8_t>(visitFlags >> 24); }

    // Traversal: the recursive walk, and the flat list the running scene is replayed from.
    using VisitOperation = void (Node::*)(IRenderer*, const Mat4&, uint32_t);
    void visit(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void visit();
    void draw();
    void update_visit_order(Node* parentNode);
    static void fast_visit_running_scene(IRenderer* renderer, const Mat4& rootTransform, uint32_t rootFlags);
    // Entries of the flat list, for the running scene's last rebuild.
    static size_t getVisitListSize();
    // A node going away while the list is replayed: its later entries are passed over.
    static void leaveVisitReplay(const Node* node);
    bool isVisitableByVisitingCamera() const;
    // The scene at the root of the node's tree, or null.
    Scene* getScene() const;

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int32_t localZOrder);
    virtual void addChild(Node* child, int32_t localZOrder, int32_t tag);
    virtual void addChild(Node* child, int32_t localZOrder, const std::string& name);
    virtual void addChildToCenter(Node* child);
    virtual Node* getChildByTag(int32_t tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Names are patterns: "//" searches every depth, "a/b" walks a path, a trailing "/.." names
    // the parent of what matched. The callback answers true to stop.
    virtual void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;
    virtual const Vector<Node*>& getChildren() const { return children; }
    virtual Vector<Node*>& getChildren() { return children; }
    virtual ptrdiff_t getChildrenCount() const { return static_cast<ptrdiff_t>(children.size()); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() const { return parent; }
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int32_t tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int32_t localZOrder);
    virtual void sortAllChildren();
    virtual void setChildTop(Node* child);
    int32_t getOrderOfArrival() const { return orderOfArrival; }
    void setOrderOfArrival(int32_t value) { orderOfArrival = value; }
    virtual void setLocalZOrder(int32_t z);
    // Stores without telling the parent.
    virtual void _setLocalZOrder(int32_t z) { localZOrder = z; }
    virtual int32_t getLocalZOrder() const { return localZOrder; }
    // The older names of the operations they stand beside.
    virtual void setZOrder(int32_t z) { setLocalZOrder(z); }
    virtual int32_t getZOrder() const { return getLocalZOrder(); }
    virtual void setGlobalZOrder(float z);
    virtual float getGlobalZOrder() const { return globalZOrder; }
    // True when a is drawn before b among siblings.
    static bool comesBefore(const Node* a, const Node* b);

    // Life cycle.
    virtual bool isRunning() const { return running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    void setOnEnterCallback(std::function<void()> callback) { onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { onExitCallback = std::move(callback); }
    void setonEnterTransitionDidFinishCallback(std::function<void()> callback) {
        onEnterTransitionDidFinishCallback = std::move(callback);
    }
    void setonExitTransitionDidStartCallback(std::function<void()> callback) {
        onExitTransitionDidStartCallback = std::move(callback);
    }
    virtual void update(float dt);

    // Scheduler.
    virtual void setScheduler(Scheduler* value);
    virtual Scheduler* getScheduler() const { return scheduler; }
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int32_t priority);
    void unscheduleUpdate();
    // Every frame, forever, without delay, unless said otherwise.
    void schedule(SEL_SCHEDULE selector, float interval = 0.0f);
    void schedule(SEL_SCHEDULE selector, float interval, uint32_t repeat, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    virtual void pause();
    virtual void resume();

    // Actions.
    virtual void setActionManager(ActionManagerProtocol* manager);
    virtual ActionManagerProtocol* getActionManager() const { return actionManager; }
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int32_t tag);
    void stopAllActionsByTag(int32_t tag);
    Action* getActionByTag(int32_t tag) const;
    ptrdiff_t getNumberOfRunningActions() const;

    // Events.
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return eventDispatcher; }

    // Components.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual void removeAllComponents();
    Component* getComponent(const std::string& name) const;

    // Cloning: clone copies the children, cloneNode does not and switches cascading on.
    virtual Node* clone() const;
    Node* cloneNode() const;
    virtual bool canClone() const { return cloneAllowed; }
    virtual void setCanClone(bool value) { cloneAllowed = value; }
    virtual Node* createCloneInstance() const { return Node::create(); }
    virtual Node* createCloneNodeInstance() const { return Node::create(); }
    virtual void copyProperties(const Node* model);
    virtual void copyClonedChildren(const Node* model);
    virtual void copyNodeProperties(const Node* node);
    virtual void copyNodeSpecialProperties(const Node*) {}

    // Visibility.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible; }
    virtual bool isAncestorsVisible(const Node* node) const;
    virtual bool isReallyVisible() const { return isVisible() && isAncestorsVisible(this); }
    virtual void setVisibleOutside(bool value);
    bool isVisibleOutside() const { return visibleOutside; }
    void setCameraMask(uint16_t mask, bool applyChildren = true);
    uint16_t getCameraMask() const { return cameraMask; }

    // Position, scale, rotation, skew, anchor and size.
    virtual void setPosition(float x, float y);
    virtual void setPosition(const Vec2& point) { setPosition(point.x, point.y); }
    virtual const Vec2& getPosition() const { return position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x) { setPosition(x, position.y); }
    virtual float getPositionX() const { return position.x; }
    virtual void setPositionY(float y) { setPosition(position.x, y); }
    virtual float getPositionY() const { return position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return positionZ; }
    virtual void setVertexZ(float z) { setPositionZ(z); }
    virtual float getVertexZ() const { return getPositionZ(); }
    virtual void setPosition3D(const Vec3& v);
    virtual Vec3 getPosition3D() const { return Vec3(position.x, position.y, positionZ); }
    virtual void setNormalizedPosition(const Vec2& p);
    virtual const Vec2& getNormalizedPosition() const { return normalizedPosition; }
    virtual void setScaleX(float s);
    virtual float getScaleX() const { return scaleX; }
    virtual void setScaleY(float s);
    virtual float getScaleY() const { return scaleY; }
    virtual void setScaleZ(float s);
    virtual float getScaleZ() const { return scaleZ; }
    virtual void setScale(float s);
    virtual void setScale(float x, float y);
    virtual float getScale() const { return scaleX; }
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return skewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return skewY; }
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return rotationZX; }
    virtual void setRotationSkewX(float degrees);
    virtual float getRotationSkewX() const { return rotationZX; }
    virtual void setRotationSkewY(float degrees);
    virtual float getRotationSkewY() const { return rotationZY; }
    virtual void setRotationX(float degrees) { setRotationSkewX(degrees); }
    virtual float getRotationX() const { return getRotationSkewX(); }
    virtual void setRotationY(float degrees) { setRotationSkewY(degrees); }
    virtual float getRotationY() const { return getRotationSkewY(); }
    virtual void setRotation3D(const Vec3& degrees);
    virtual Vec3 getRotation3D() const { return Vec3(rotationX, rotationY, rotationZX); }
    virtual void setRotationQuat(const Quaternion& q);
    virtual Quaternion getRotationQuat() const { return rotationQuat; }
    virtual void setAnchorPoint(const Vec2& point);
    virtual const Vec2& getAnchorPoint() const { return anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize; }
    virtual Size getContentSizeVisual() const { return getContentSize(); }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPoint; }
    // Null stops using the additional matrix.
    void setAdditionalTransform(const Mat4* matrix);

    // Matrices and spaces.
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual void setNodeToParentTransform(const Mat4& matrix);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    Mat4 transform(const Mat4& parentTransform) const { return parentTransform * getNodeToParentTransform(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Where the touch is now, in the node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    virtual Rect getBoundingBox() const;
    virtual Rect boundingBox() const { return getBoundingBox(); }
    virtual AffineTransform nodeToParentTransform() const { return getNodeToParentAffineTransform(); }
    virtual AffineTransform parentToNodeTransform() const { return getParentToNodeAffineTransform(); }
    virtual AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }
    virtual AffineTransform worldToNodeTransform() const { return getWorldToNodeAffineTransform(); }
    // The traversal's model-view step: answers the flags handed to the children.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    const Mat4& getModelViewTransform() const { return modelViewTransform; }
    bool isTransformUpdated() const { return transformUpdated; }

    // Colour, opacity and font scale.
    virtual uint8_t getOpacity() const { return realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return realColor; }
    virtual const Color3B& getDisplayedColor() const { return displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setNeedRenderWhenNoOpacity(bool value);
    virtual bool getNeedRenderWhenNoOpacity() const { return needRenderWhenNoOpacity; }
    virtual void setOriginalScaleX(float s) { originalScaleX = s; }
    virtual bool resetFontScale(float scale);
    virtual float getFontScale() const { return fontScale; }
    float getEffectiveFontScale() const { return effectiveFontScale; }
    virtual void setUseDefaultScaleWhenAddChild(bool value) { useDefaultScaleWhenAddChild = value; }
    virtual void setDisableFontAntialias(bool) {}
    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Subclasses that draw read the displayed values here.
    virtual void updateColor() {}

protected:
    Node();

    // Every transform setter's flags. A node whose update keeps a copy of its transform's values
    // sets keepsTransformCopy and hears of the change first; the others pay one untaken branch.
    void markTransformDirty() {
        if (keepsTransformCopy) [[unlikely]] {
            dropTransformCopy();
        }
        inverseDirty = true;
        transformDirty = true;
        transformUpdated = true;
    }
    virtual void dropTransformCopy() {}
    // The displayed colour with the displayed opacity; premultiplied, each channel becomes the
    // integer part of channel x opacity / 255.
    Color4B displayedColor4B(bool premultiplied) const;
    void setVisitFlags(uint32_t flags) { visitFlags = flags; }
    // The steps of the node kinds, which the kinds' classes supply.
    virtual void visitHelper_preVisit(IRenderer*, const Mat4&, uint32_t) {}
    virtual void visitHelper_before_children(IRenderer*, const Mat4&, uint32_t) {}
    // Kind 1: the phase right after its stencil was traversed.
    virtual void visitHelper_after_stencil(IRenderer*, const Mat4&, uint32_t) {}
    virtual void visitHelper_after_children(IRenderer*, const Mat4&, uint32_t) {}
    // The node a kind traverses as a child right after its before-children phase (a clipping
    // node's stencil, a render texture's sprite, a grid's target), so the flat list holds it in
    // place; null for none.
    virtual Node* getKindChild() const { return nullptr; }
    virtual void visitHelper_visitImpl(IRenderer*, const Mat4&, uint32_t) {}
    virtual void visitHelper_adaptRenderers(IRenderer*, const Mat4&, uint32_t) {}
    // Kind 10: the step before its renderer nodes (it refreshes and sorts them), run by the visit
    // and once per rebuild of the visit list; the refresh the replay runs in its place; and the
    // renderer nodes, drawn around the node in a negative and a non-negative group.
    virtual void visitHelper_nineSliceBefore(IRenderer*, const Mat4&, uint32_t) {}
    virtual void visitHelper_nineSliceRefresh(IRenderer*, const Mat4&, uint32_t) {}
    virtual Vector<Node*> getNineSliceRenderers() const { return {}; }
    // Kind 7 skips a visit while its byte is set (the replay clears it); kind 12 draws only while
    // allowed.
    virtual bool isVisitSkipped() const { return false; }
    virtual void clearVisitSkipped() {}
    virtual bool isDrawAllowed() const { return true; }
    // The protected children, sorted, for the nodes that have them.
    virtual const Vector<Node*>* sortedProtectedChildren() { return nullptr; }
    void visitHelper_processParentFlags(IRenderer*, const Mat4& parentTransform, uint32_t parentFlags);
    void visitHelper_pushMatrix(IRenderer*, const Mat4&, uint32_t);
    void visitHelper_popMatrix(IRenderer*, const Mat4&, uint32_t);
    void visitHelper_draw(IRenderer* renderer, const Mat4&, uint32_t);
    // A node without children or steps of its kind: the four steps above in one replayed entry.
    void visitHelper_leaf(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Joins this node's last four visit-list entries into the one above when they are its four.
    void joinLeafSteps();
    // Asks the memory for the fields the replay and the visit steps read (addresses only).
    void fetchVisitFields() const;
    // Refuses null, the node itself, an ancestor and a node that has a parent already.
    bool canAdopt(const Node* child) const;
    // Appends the child with its Z order; false, with a log line, when the child is refused.
    bool insertChild(Node* child, int32_t localZOrder);
    // The steps after the child's tag or name is stored: parent, arrival, entry and cascades.
    void finishAdoption(Node* child);
    // Exits (when running), cleans up (when asked) and orphans a child being removed.
    void releaseChild(Node* child, bool cleanup);
    void releaseAll(Vector<Node*>& list, bool cleanup);
    void propagateFontScaleTo(Node* child);
    static bool layoutComponentOf(const Node* node, Component** component);
    void updateRotationQuat();
    void updateRotation3D();

    // What the replay of the visit list and the draw steps read each frame, side by side, first.
    bool usingNormalizedPosition = false;
    bool contentSizeDirty = true;
    bool transformUpdated = true;
    bool visible = true;
    uint16_t cameraMask = 1;
    uint32_t visitFlags = kDefaultVisitFlags;
    uint32_t childrenFlags = 0;
    float globalZOrder = 0.0f;
    Node* parent = nullptr;
    Director* director;
    GLProgramState* glProgramState = nullptr;
    Mat4 modelViewTransform;
    std::string fileName;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZX = 0.0f;
    float rotationZY = 0.0f;
    Quaternion rotationQuat;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleZ = 1.0f;
    Vec2 position;
    float positionZ = 0.0f;
    Vec2 normalizedPosition;
    bool normalizedPositionDirty = false;
    float skewX = 0.0f;
    float skewY = 0.0f;
    Vec2 anchorPointInPoints;
    Vec2 anchorPoint;
    bool needRenderWhenNoOpacity = false;
    Size contentSize;
    mutable Mat4 transformMatrix;
    mutable bool transformDirty = true;
    mutable Mat4 inverse;
    mutable bool inverseDirty = true;
    Mat4 additionalTransform;
    bool useAdditionalTransform = false;
    bool keepsTransformCopy = false;
    int32_t localZOrder = 0;
    Vector<Node*> children;
    int32_t tag = INVALID_TAG;
    std::string name;
    uint32_t nameHash = 0;
    float fontScale = 1.0f;
    float effectiveFontScale = 1.0f;
    void* userData = nullptr;
    Ref* userObject = nullptr;
    int32_t orderOfArrival = 0;
    Scheduler* scheduler;
    ActionManagerProtocol* actionManager;
    EventDispatcher* eventDispatcher;
    float originalScaleX = -1.0f;
    bool useDefaultScaleWhenAddChild = false;
    bool running = false;
    bool ignoreAnchorPoint = false;
    bool reorderChildDirty = false;
    bool transitionFinished = false;
    int32_t updateScriptHandler = 0;
    int32_t scriptType = 0;
    void* scriptData = nullptr;
    bool processTransitionEvent = false;
    Vec2 timeLineOffsetPosition;
    std::unique_ptr<ComponentContainer> componentContainer;
    uint8_t displayedOpacity = 255;
    uint8_t realOpacity = 255;
    Color3B displayedColor = Color3B::WHITE;
    Color3B realColor = Color3B::WHITE;
    bool cascadeColorEnabled = false;
    bool cascadeOpacityEnabled = false;
    bool cloneAllowed = false;
    bool visibleOutside = true;
    std::function<void()> onEnterCallback;
    std::function<void()> onExitCallback;
    std::function<void()> onEnterTransitionDidFinishCallback;
    std::function<void()> onExitTransitionDidStartCallback;
};

}  // namespace mirel2d
