/*
 * Builds a skeleton of bones from registered data, moves it every frame and draws what its bones
 * show. init looks up the data by name, makes each bone after its parent, poses the bones by the
 * first movement's first frame and measures the result for the content size and anchor. From then
 * on update advances the animation before the bones, and draw walks the children in order. Every
 * bone hangs in two structures at once, the bone tree used for updating and the armature's flat
 * child list used for drawing and hit tests, so changes to the skeleton have to keep both in step.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/batch_node.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirelstudio {
namespace {

constexpr const char* kNewArmature = "new_armature";

// The names of the armatures being built, outermost first: a nested display armature is made
// while its outer armature is.
std::vector<std::string>& buildingNames() {
    static std::vector<std::string> names;
    return names;
}

// The armatures made since the outermost build began.
int& madeInThisBuild() {
    static int count = 0;
    return count;
}

// Ties the name to the scope of init, so that it is taken off on every way out. A name left behind
// by a failed build would make later builds of that armature look like cycles.
struct Building {
    explicit Building(const std::string& name) { buildingNames().push_back(name); }
    ~Building() { buildingNames().pop_back(); }
};

bool isPremultiplied(const mirel2d::BlendFunc& blend) { return blend == mirel2d::BlendFunc::ALPHA_PREMULTIPLIED; }

}  // namespace

Armature* Armature::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Armature(),
                                              [](Armature* armature) { return armature->init(); });
}

Armature* Armature::create(const std::string& name) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Armature(),
                                              [&name](Armature* armature) { return armature->init(name); });
}

Armature* Armature::create(const std::string& name, Bone* parent) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Armature(),
                                              [&](Armature* armature) { return armature->init(name, parent); });
}

// The bones are held by the child list, boneDic and topBones together; all three let go of them
// before the animation and the data are released.
Armature::~Armature() {
    pose.release();
    removeAllChildren();
    boneDic.clear();
    topBones.clear();
    if (animation != nullptr) {
        animation->release();
    }
    if (armatureData != nullptr) {
        armatureData->release();
    }
}

void Armature::setAnimation(ArmatureAnimation* value) {
    // The pose is told before the animation is swapped, as it is before each change to the bone
    // tree in this code; update asks the same object first, so a new method that alters either
    // should do likewise.
    pose.restructure();
    mirel2d::replaceRetained(&animation, value);
}

void Armature::setArmatureData(ArmatureData* data) { mirel2d::replaceRetained(&armatureData, data); }

void Armature::setBatchNode(BatchNode* node) { batchNode = node; }

size_t Armature::GetMemSize() const { return 4 * (topBones.capacity() + 7 * (boneDic.size() + 30)); }

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name, Bone* parent) {
    // Set before the bones are made, because addBone hands each of them this armature.
    parentBone = parent;
    return init(name);
}

bool Armature::init(const std::string& armatureName) {
    std::vector<std::string>& building = buildingNames();
    // If "hero" shows "sword" and a bone of "sword" shows "hero", the list is hero, sword when the
    // inner "hero" arrives, and the build stops here instead of recursing forever. The empty name
    // is exempt, as it builds no bones.
    if (!armatureName.empty() && std::find(building.begin(), building.end(), armatureName) != building.end()) {
        mirel2d::logWithLevel(0, "Armature %s shows itself as a bone's display: it is not made", armatureName.c_str());
        return false;
    }
    if (building.size() >= kMaxNesting) {
        mirel2d::logWithLevel(0, "Armature %s nests more than %d armatures deep: it is not made", armatureName.c_str(),
                              kMaxNesting);
        return false;
    }
    // The outermost armature resets the count and is not counted itself. Depth alone would not
    // bound the work: with two nested armatures in each, ten levels below the outermost already
    // make 2046.
    if (building.empty()) {
        madeInThisBuild() = 0;
    } else if (++madeInThisBuild() > kMaxNestedArmatures) {
        mirel2d::logWithLevel(0, "Armature %s would make more than %d nested armatures: it is not made",
                              armatureName.c_str(), kMaxNestedArmatures);
        return false;
    }
    const Building guard(armatureName);

    // init may run on an armature already in use. The old bones have to go first, since createBone
    // returns a bone that boneDic still holds instead of making one from the new data.
    pose.restructure();
    removeAllChildren();
    if (animation != nullptr) {
        animation->release();
    }
    // The member owns the reference that new gives; a later init or the destructor releases it.
    animation = new ArmatureAnimation();
    animation->init(this);
    boneDic.clear();
    topBones.clear();
    blendFunc = mirel2d::BlendFunc::ALPHA_PREMULTIPLIED;
    setName(armatureName);

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // An unnamed armature gets fresh, empty data under one common name. It holds that data itself
    // through setArmatureData and starts without bones, so there is nothing to pose or measure.
    if (armatureName.empty()) {
        setName(kNewArmature);
        ArmatureData* data = ArmatureData::create();
        data->name = kNewArmature;
        AnimationData* animationData = AnimationData::create();
        animationData->name = kNewArmature;
        manager->addArmatureData(kNewArmature, data);
        manager->addAnimationData(kNewArmature, animationData);
        setArmatureData(data);
        animation->setAnimationData(animationData);
    } else {
        setArmatureData(manager->getArmatureData(armatureName));
        if (armatureData == nullptr) {
            mirel2d::logWithLevel(0, "Armature %s is not registered: add its file first", armatureName.c_str());
            return false;
        }
        AnimationData* animationData = manager->getAnimationData(armatureName);
        animation->setAnimationData(animationData);
        // The movement listed first supplies the starting pose. Without movements, or without a
        // track for a bone, the bone keeps the state it was made with.
        MovementData* first = animationData != nullptr && !animationData->movementNames.empty()
                                  ? animationData->getMovement(animationData->movementNames.front())
                                  : nullptr;
        for (const auto& entry : armatureData->bones) {
            // Each bone starts a new chain. Many calls find the bone already made, as the parent
            // of an earlier one.
            std::vector<std::string> inProgress;
            Bone* bone = createBone(entry.first, inProgress);
            if (bone == nullptr) {
                return false;
            }
            MovementBoneData* track = first != nullptr ? first->getMovementBoneData(entry.first) : nullptr;
            if (track != nullptr && !track->frames.empty()) {
                FrameData* frame = track->getFrameData(0);
                bone->tweenData->copy(frame);
                bone->changeDisplayWithIndex(frame->displayIndex, false);
            }
        }
        // Moves the bones to the pose just copied, so that the offset point is measured on it and
        // not on the unposed skeleton.
        update(0);
        updateOffsetPoint();
    }
    setGLProgramState(mirel2d::GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Makes a bone after its parents: for a hand on an arm on a body, the calls go hand, arm, body and
// the bones are added in the order body, arm, hand. addBone needs this, as it looks the parent up
// in boneDic. inProgress lists the chain from the first bone asked for. A null result makes the
// whole init fail.
Bone* Armature::createBone(const std::string& boneName, std::vector<std::string>& inProgress) {
    if (Bone* existing = getBone(boneName)) {
        return existing;
    }
    // Bounds the recursion for data with very long parent chains.
    if (inProgress.size() >= static_cast<size_t>(Bone::kMaxDepth)) {
        mirel2d::logWithLevel(0, "Armature %s: bone %s lies more than %d bones deep", getName().c_str(),
                              boneName.c_str(), Bone::kMaxDepth);
        return nullptr;
    }
    BoneData* data = armatureData->getBoneData(boneName);
    if (data == nullptr) {
        return nullptr;
    }
    inProgress.push_back(boneName);
    // With a naming b as parent and b naming a, making a first pushes a and goes on to b; b finds
    // a in the chain and becomes a top bone, and a is then placed under it.
    std::string parentName = data->parentName;
    // A parent without data, or one already being made (a cycle), leaves the bone at the top.
    if (!parentName.empty() && (armatureData->getBoneData(parentName) == nullptr ||
                                std::find(inProgress.begin(), inProgress.end(), parentName) != inProgress.end())) {
        mirel2d::logWithLevel(0, "Armature %s: bone %s has no usable parent %s and becomes a top bone",
                              getName().c_str(), boneName.c_str(), parentName.c_str());
        parentName.clear();
    }
    if (!parentName.empty() && createBone(parentName, inProgress) == nullptr) {
        return nullptr;
    }
    // The parent's own making may have reached this bone through a cycle.
    if (Bone* made = getBone(boneName)) {
        return made;
    }
    Bone* bone = Bone::create(boneName);
    addBone(bone, parentName);
    bone->setBoneData(data);
    bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    return bone;
}

// A parent name that boneDic does not know puts the bone at the top, without a message. The bone
// needs its name before this call, and names must be unique within the armature, because boneDic
// keeps one bone per name.
void Armature::addBone(Bone* bone, const std::string& parentName) {
    pose.restructure();
    Bone* parent = parentName.empty() ? nullptr : boneDic.at(parentName);
    if (parent != nullptr) {
        parent->addChildBone(bone);
    } else {
        topBones.pushBack(bone);
    }
    bone->setArmature(this);
    boneDic.insert(bone->getName(), bone);
    // Bones with a parent bone become direct children of the armature as well, so drawing order
    // follows the child list and not the bone tree.
    addChild(bone);
}

Bone* Armature::getBone(const std::string& boneName) const { return boneDic.at(boneName); }

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    pose.restructure();
    if (Bone* parent = bone->getParentBone()) {
        parent->removeChildBone(bone, false);
        bone->setParentBone(nullptr);
    }
    if (parentName.empty()) {
        return;
    }
    if (Bone* parent = boneDic.at(parentName)) {
        parent->addChildBone(bone);
        topBones.eraseObject(bone);
    } else {
        topBones.pushBack(bone);
    }
}

void Armature::removeBone(Bone* bone, bool recursion) {
    pose.restructure();
    // Keeps the bone alive through the removals below, since its name is still read after several
    // holders have let go of it.
    bone->retain();
    // The animation holds the tweens, which name their bones: the bone and the bones below it go from
    // it before they may be freed.
    if (animation != nullptr) {
        // The list grows while it is walked, which gathers the bone and its descendants level by
        // level. The loop goes by index because push_back may move the elements and would
        // invalidate iterators.
        std::vector<Bone*> leaving{bone};
        for (size_t i = 0; i < leaving.size(); ++i) {
            animation->forgetBone(leaving[i]);
            for (mirel2d::Node* child : leaving[i]->getChildBones()) {
                leaving.push_back(static_cast<Bone*>(child));
            }
        }
    }
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    topBones.eraseObject(bone);
    boneDic.erase(bone->getName());
    removeChild(bone, true);
    bone->release();
}

// Places the anchor so that the armature still turns about its own origin. For a box starting at
// (-20, -10) and sized 80 by 50, the offset is (20, 10) and the anchor (0.25, 0.2), which
// setAnchorPoint turns into 80 * 0.25 - 20 = 0 and 50 * 0.2 - 10 = 0. Size and offset are set
// first because setAnchorPoint reads both.
void Armature::updateOffsetPoint() {
    const mirel2d::Rect rect = getBoundingBox();
    setContentSize(rect.size);
    offsetPoint = mirel2d::Vec2(-rect.origin.x, -rect.origin.y);
    // A box without width or height would mean dividing by zero, so the anchor is left as it was.
    if (rect.size.width != 0 && rect.size.height != 0) {
        setAnchorPoint(mirel2d::Vec2(offsetPoint.x / rect.size.width, offsetPoint.y / rect.size.height));
    }
}

void Armature::setAnchorPoint(const mirel2d::Vec2& point) {
    if (point == anchorPoint) {
        return;
    }
    anchorPoint = point;
    anchorPointInPoints =
        mirel2d::Vec2(contentSize.width * point.x - offsetPoint.x, contentSize.height * point.y - offsetPoint.y);
    // The raw point leaves the offset out: in the example of updateOffsetPoint it is (20, 10)
    // where the other is (0, 0).
    rawAnchorPointInPoints = mirel2d::Vec2(contentSize.width * point.x, contentSize.height * point.y);
    transformDirty = true;
    inverseDirty = true;
}

void Armature::setParentBone(Bone* parent) {
    pose.restructure();
    parentBone = parent;
    // Hands the bones the same armature again, now that its parent bone has changed.
    for (const auto& entry : boneDic) {
        entry.second->setArmature(this);
    }
}

void Armature::update(float dt) {
    // A true result means the pose has done this step itself. Otherwise the animation runs first,
    // so that the bones move by this frame's tween values; only top bones are called, and the
    // bones below are left to them.
    if (!pose.update(*this, dt)) {
        animation->update(dt);
        for (Bone* bone : topBones) {
            bone->update(dt);
        }
    }
    // Cleared last, so the flag still stands while the bones are updated.
    armatureTransformDirty = false;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    Node::onExit();
    unscheduleUpdate();
}

const mirel2d::Mat4& Armature::getNodeToParentTransform() const {
    // Must be read before the base call, which rebuilds the matrix and clears the node's flag.
    // armatureTransformDirty keeps the news until the next update.
    if (transformDirty) {
        armatureTransformDirty = true;
    }
    return Node::getNodeToParentTransform();
}

// Joins the boxes of the bones' displays and maps the result into the parent's space. Boxes (0, 0,
// 10, 10) and (5, -5, 20, 10) join to the corners (0, -5) and (25, 10), so to (0, -5, 25, 15).
// With no usable box the empty one is transformed.
mirel2d::Rect Armature::getBoundingBox() const {
    bool first = true;
    mirel2d::Rect box(0, 0, 0, 0);
    for (Node* child : children) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone == nullptr) {
            continue;
        }
        const mirel2d::Rect r = bone->getDisplayManager()->getBoundingBox();
        // An all-zero box counts as no display; joining it would stretch the result to the origin.
        if (r.size.width == 0 && r.size.height == 0 && r.origin.x == 0 && r.origin.y == 0) {
            continue;
        }
        // The first box is taken whole, because joining it with the initial zero box would pull in
        // the origin as well.
        if (first) {
            box = r;
            first = false;
            continue;
        }
        const float minX = std::min(box.getMinX(), r.getMinX());
        const float minY = std::min(box.getMinY(), r.getMinY());
        const float maxX = std::max(box.getMaxX(), r.getMaxX());
        const float maxY = std::max(box.getMaxY(), r.getMaxY());
        box.setRect(minX, minY, maxX - minX, maxY - minY);
    }
    return mirel2d::RectApplyTransform(box, getNodeToParentTransform());
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    // Goes from the last child to the first, the reverse of draw, so that where displays overlap
    // the one painted on top is found.
    for (auto it = children.end(); it != children.begin();) {
        --it;
        auto* bone = dynamic_cast<Bone*>(*it);
        if (bone != nullptr && bone->getDisplayManager()->containPoint(x, y)) {
            return bone;
        }
    }
    return nullptr;
}

void Armature::draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4& transform, uint32_t flags) {
    for (Node* child : children) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone == nullptr) {
            child->visit(renderer, transform, flags);
            continue;
        }
        // A bone is not visited itself; its current display is drawn in its place, and a bone
        // without one is skipped. The display type decides the cast below, so it has to match the
        // node.
        Node* node = bone->getDisplayRenderNode();
        if (node == nullptr) {
            continue;
        }
        switch (bone->getDisplayRenderNodeType()) {
            case CS_DISPLAY_SPRITE: {
                auto* skin = static_cast<Skin*>(node);
                skin->updateTransform();
                const mirel2d::BlendFunc& boneBlend = bone->getBlendFunc();
                const bool premultipliedTexture =
                    skin->getTexture() != nullptr && skin->getTexture()->hasPremultipliedAlpha();
                // The premultiplied blend is the default and means "nothing chosen". A bone's own
                // choice wins, then the armature's; if neither chose, the texture decides between
                // the premultiplied and the plain alpha blend.
                if (isPremultiplied(boneBlend)) {
                    if (!isPremultiplied(blendFunc)) {
                        skin->setBlendFunc(blendFunc);
                    } else {
                        skin->setBlendFunc(premultipliedTexture ? mirel2d::BlendFunc::ALPHA_PREMULTIPLIED
                                                                : mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
                    }
                } else {
                    mirel2d::BlendFunc blend = boneBlend;
                    // A chosen blend that expects premultiplied colours gets the plain source
                    // factor when the texture has none; its destination factor is kept.
                    if (blend.src == mirel2d::BlendFunc::ALPHA_PREMULTIPLIED.src && !premultipliedTexture) {
                        blend.src = mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED.src;
                    }
                    skin->setBlendFunc(blend);
                }
                skin->draw(renderer, transform, flags);
                break;
            }
            case CS_DISPLAY_ARMATURE:
                node->draw(renderer, transform, flags);
                break;
            default:
                node->visit(renderer, transform, flags);
                break;
        }
    }
}

// Outlines the active colliders' bodies. The lines are collected now but drawn when the renderer
// runs the command, so vertices, matrix and command are members: locals would be gone by then. The
// armature has to live until that moment too.
void Armature::drawContour() {
    contourVertices.clear();
    for (const auto& entry : boneDic) {
        ColliderDetector* detector = entry.second->getActiveCollider();
        if (detector == nullptr) {
            continue;
        }
        for (ColliderBody* body : detector->getBodies()) {
            const std::vector<mirel2d::Vec2>& points = body->getTransformedVertices();
            for (size_t i = 0; i < points.size(); ++i) {
                // Each point is paired with the next, and the modulo leads the last back to the
                // first: a triangle gives the pairs 0-1, 1-2 and 2-0, six vertices in all.
                for (const mirel2d::Vec2& end : {points[i], points[(i + 1) % points.size()]}) {
                    contourVertices.push_back({end, mirel2d::Color4B::WHITE, {0, 0}});
                }
            }
        }
    }
    mirel2d::IRenderer* renderer = director->getRenderer();
    if (contourVertices.empty() || renderer == nullptr) {
        return;
    }
    contourTransform = director->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    contourCommand.init(globalZOrder);
    contourCommand.func = [this] {
        mirel2d::GLProgram* program = mirel2d::GLProgramCache::getInstance()->getGLProgram("ShaderPosition_uColor");
        mirel2d::hal::Renderer* device = mirel2d::hal::getRenderer();
        if (program == nullptr || device == nullptr) {
            return;
        }
        program->use();
        program->setUniformsForBuiltins(contourTransform);
        if (const mirel2d::hal::Uniform* colour = program->getUniform("u_color")) {
            program->setUniformWith4f(colour, 1, 1, 1, 1);
        }
        // The vertices may differ on each run, so the buffer is made anew; the slots depend only
        // on the vertex layout, are made once and are pointed at the new buffer.
        contourBuffer = device->createVertexBuffer(
            contourVertices.data(), static_cast<uint32_t>(contourVertices.size() * sizeof(contourVertices[0])));
        if (contourSlots == nullptr) {
            contourSlots = device->createBufferSlots(mirel2d::hal::kVertexLayoutPosition2ColorTexture);
        }
        for (int32_t slot = 0; slot < contourSlots->getSlotCount(); ++slot) {
            contourSlots->setBuffer(slot, contourBuffer);
        }
        // The count is in lines, two vertices each: the triangle's six vertices make three.
        device->drawArrays(mirel2d::hal::PrimitiveType::kLines, contourSlots, 0,
                           static_cast<int32_t>(contourVertices.size() / 2));
    };
    renderer->addCommand(&contourCommand);
}

}  // namespace mirelstudio
