/*
 * Packs the quads of several particle systems into one texture atlas and submits them as a single
 * batch command. An added system is checked, placed in the child list by Z order, given a range of
 * quads and finally pointed back at the batch; when one of its particles dies, its update calls
 * disableParticle here. The child list and the atlas ranges describe the same order, so adding,
 * removing or reordering one child also renumbers the ranges. initWithTexture makes the atlas and
 * has to succeed before a system can be adopted.
 */
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

ParticleBatchNode* ParticleBatchNode::create(const std::string& file, int32_t capacity) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleBatchNode(),
                                     [&](ParticleBatchNode* batch) { return batch->initWithFile(file, capacity); });
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int32_t capacity) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleBatchNode(), [&](ParticleBatchNode* batch) {
        return batch->initWithTexture(texture, capacity);
    });
}

// With the children bit cleared, the visit does not descend into the systems; draw submits their
// quads together.
ParticleBatchNode::ParticleBatchNode() { setVisitFlags(visitFlags & ~kVisitChildren); }

ParticleBatchNode::~ParticleBatchNode() {
    // Systems that outlive the batch draw alone; none keeps writing into the atlas about to go.
    for (Node* child : children) {
        static_cast<ParticleSystem*>(child)->setBatchNode(nullptr);
    }
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
}

bool ParticleBatchNode::initWithFile(const std::string& file, int32_t capacity) {
    return initWithTexture(Director::getInstance()->getTextureCache()->addImage(file), capacity);
}

// Builds the new atlas completely before touching the old one, so a failed call leaves an already
// initialised batch as it was. The batch owns one reference to the atlas, dropped here on
// replacement or in the destructor.
bool ParticleBatchNode::initWithTexture(Texture2D* texture, int32_t capacity) {
    if (capacity < 0) {
        return false;
    }
    auto* atlas = new (std::nothrow) TextureAtlas();
    if (atlas == nullptr || !atlas->initWithTexture(texture, capacity)) {
        if (atlas != nullptr) {
            atlas->release();
        }
        return false;
    }
    if (textureAtlas != nullptr) {
        textureAtlas->release();
    }
    textureAtlas = atlas;
    children.reserve(static_cast<size_t>(capacity));
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    return true;
}

Texture2D* ParticleBatchNode::getTexture() const {
    return textureAtlas != nullptr ? textureAtlas->getTexture() : nullptr;
}

// Only the premultiplied default is replaced when the texture has straight alpha; a blend function
// chosen by the caller is kept. Without an atlas the call does nothing.
void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (textureAtlas == nullptr) {
        return;
    }
    textureAtlas->setTexture(texture);
    if (texture != nullptr && !texture->hasPremultipliedAlpha() && blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

ParticleSystem* ParticleBatchNode::adoptable(Node* child) const {
    // The cast yields null for a null child as well as for another node type, so both end in the
    // same refusal.
    auto* system = dynamic_cast<ParticleSystemQuad*>(child);
    if (system == nullptr || !canAdopt(child)) {
        logWithLevel(0, "mirel2d: ParticleBatchNode: only a ParticleSystemQuad without a parent can be added");
        return nullptr;
    }
    if (textureAtlas == nullptr) {
        logWithLevel(0, "mirel2d: ParticleBatchNode: the batch has no texture atlas");
        return nullptr;
    }
    // One command binds one texture for the whole atlas, so the texture must be the same object,
    // not merely one with equal contents.
    if (system->getTexture() != getTexture()) {
        logWithLevel(0, "mirel2d: ParticleBatchNode: the particle system uses a different texture");
        return nullptr;
    }
    return system;
}

void ParticleBatchNode::addChild(Node* child, int32_t localZOrder, const std::string& childName) {
    if (ParticleSystem* system = adoptable(child)) {
        system->setName(childName);
        addSystem(system, localZOrder);
    }
}

void ParticleBatchNode::addChild(Node* child, int32_t localZOrder, int32_t childTag) {
    if (ParticleSystem* system = adoptable(child)) {
        system->setTag(childTag);
        addSystem(system, localZOrder);
    }
}

// Adopts a system that adoptable has already accepted. It must be in the child list before
// insertChild runs, because the renumbering there walks that list to hand out the ranges.
void ParticleBatchNode::addSystem(ParticleSystem* system, int32_t localZOrder) {
    // Room first: a system is adopted only when its quads fit.
    const ssize_t needed = textureAtlas->getTotalQuads() + system->getTotalParticles();
    // The atlas grows to exactly what is needed: with 450 quads used of 500, a system of 100
    // particles asks for 550.
    if (needed > textureAtlas->getCapacity() && !increaseAtlasCapacityTo(needed)) {
        return;
    }
    // The first system decides the blend function for the batch; later ones are drawn with it
    // whatever their own is.
    if (children.empty()) {
        blendFunc = system->getBlendFunc();
    }
    size_t position = 0;
    // Equal Z orders are passed over, so a newcomer goes behind its equals: among the orders 0, 1,
    // 1, 2 a new 1 gets position 3.
    while (position < children.size() && children.at(position)->getLocalZOrder() <= localZOrder) {
        ++position;
    }
    children.reserve(children.size() + 4);
    children.insert(position, system);
    system->setLocalZOrder(localZOrder);
    finishAdoption(system);

    int32_t atlasIndex = 0;
    // The range begins where the previous child's ends: after a system at index 100 with 50
    // particles it starts at 150. The first child starts at 0.
    if (position > 0) {
        auto* previous = static_cast<ParticleSystem*>(children.at(position - 1));
        atlasIndex = previous->getAtlasIndex() + previous->getTotalParticles();
    }
    insertChild(system, atlasIndex);
    // Set last, when the system's atlas index is final, since the system adds that index to its
    // particles' own indexes to find their quads.
    system->setBatchNode(this);
}

// Opens a range of quads for a system at the given atlas index. The capacity is tested here too,
// as this method can be called without going through addSystem.
bool ParticleBatchNode::insertChild(ParticleSystem* system, int32_t index) {
    const ssize_t total = system->getTotalParticles();
    system->setAtlasIndex(index);
    if (textureAtlas->getTotalQuads() + total > textureAtlas->getCapacity() &&
        !increaseAtlasCapacityTo(textureAtlas->getTotalQuads() + total)) {
        return false;
    }
    if (index + total != textureAtlas->getTotalQuads() && !textureAtlas->moveQuadsFromIndex(index, index + total)) {
        return false;
    }
    textureAtlas->increaseTotalQuadsWith(total);
    updateAllAtlasIndexes();
    return true;
}

bool ParticleBatchNode::increaseAtlasCapacityTo(ssize_t quantity) {
    logWithLevel(0, "mirel2d: ParticleBatchNode: resizing TextureAtlas capacity from [%ld] to [%ld].",
                 static_cast<long>(textureAtlas->getCapacity()), static_cast<long>(quantity));
    if (!textureAtlas->resizeCapacity(quantity)) {
        logWithLevel(30, "%s : %s", "mirel2d::ParticleBatchNode::increaseAtlasCapacityTo",
                     "mirel2d: WARNING: Not enough memory to resize the atlas");
        return false;
    }
    return true;
}

// Recomputes the ranges as running sums in child order: systems of 100, 50 and 200 particles start
// at 0, 100 and 150. It moves no quads, so callers have to bring the atlas contents into the same
// order.
void ParticleBatchNode::updateAllAtlasIndexes() {
    int32_t index = 0;
    for (Node* child : children) {
        auto* system = static_cast<ParticleSystem*>(child);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
    }
}

// The quads go while the system still knows its range and is certain to be alive;
// Node::removeChild may drop the last reference, so the system is not touched after it.
void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->getParent() != this) {
        return;
    }
    auto* system = static_cast<ParticleSystem*>(child);
    const ssize_t total = system->getTotalParticles();
    textureAtlas->removeQuadsAtIndex(system->getAtlasIndex(), total);
    // Removal shifts the later quads down and lowers the total, which leaves old data just past
    // the new end; that stretch is blanked.
    textureAtlas->fillWithEmptyQuadsFromIndex(textureAtlas->getTotalQuads(), total);
    system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::removeChildAtIndex(ssize_t index, bool cleanup) {
    if (index >= 0 && index < static_cast<ssize_t>(children.size())) {
        removeChild(children.at(static_cast<size_t>(index)), cleanup);
    }
}

// The back pointers are cleared while the child list still exists; afterwards there would be no
// way to reach the systems.
void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : children) {
        static_cast<ParticleSystem*>(child)->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    if (textureAtlas != nullptr) {
        textureAtlas->removeAllQuads();
    }
}

void ParticleBatchNode::reorderChild(Node* child, int32_t localZOrder) {
    if (child == nullptr || child->getParent() != this || localZOrder == child->getLocalZOrder()) {
        return;
    }
    auto* system = static_cast<ParticleSystem*>(child);
    const ptrdiff_t oldPosition = children.getIndex(child);
    ptrdiff_t newPosition = static_cast<ptrdiff_t>(children.size());
    bool metChild = false;
    // Finds the first child with a higher Z order, with the moving child still in the list. If
    // that child was passed on the way, its removal shifts the target down by one: for orders 0,
    // 1, 2, giving the first child order 1 finds position 2 and ends at 1.
    for (size_t i = 0; i < children.size(); ++i) {
        Node* other = children.at(i);
        if (other->getLocalZOrder() > localZOrder) {
            newPosition = static_cast<ptrdiff_t>(i);
            break;
        }
        metChild = metChild || other == child;
    }
    if (metChild) {
        --newPosition;
    }
    if (newPosition != oldPosition) {
        // The extra reference keeps the child alive while it is out of the list.
        child->retain();
        children.erase(static_cast<size_t>(oldPosition));
        children.insert(static_cast<size_t>(newPosition), child);
        child->release();
        // The old index is read before the renumbering overwrites it; the move needs both the old
        // start and the new one.
        const int32_t oldAtlasIndex = system->getAtlasIndex();
        updateAllAtlasIndexes();
        textureAtlas->moveQuadsFromIndex(oldAtlasIndex, system->getTotalParticles(), system->getAtlasIndex());
        system->updateWithNoTime();
    }
    child->setLocalZOrder(localZOrder);
}

// Takes an index into the whole atlas, that is, the system's start plus the particle's own index.
// Putting all four corners on one point leaves the quad no area, so it can stay in the batch
// without being seen.
void ParticleBatchNode::disableParticle(int32_t particleIndex) {
    if (particleIndex < 0 || particleIndex >= textureAtlas->getCapacity()) {
        return;
    }
    V3F_C4B_T2F_Quad& quad = textureAtlas->getQuads()[particleIndex];
    for (V3F_C4B_T2F* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        vertex->vertices.x = 0.0f;
        vertex->vertices.y = 0.0f;
    }
}

void ParticleBatchNode::draw(IRenderer* renderer, const Mat4& /*transform*/, uint32_t flags) {
    if (textureAtlas == nullptr || textureAtlas->getTotalQuads() == 0) {
        return;
    }
    // The command is a member, so the pointer given to the renderer remains valid after draw
    // returns.
    batchCommand.init(globalZOrder, getGLProgramState(), blendFunc, textureAtlas, getModelViewTransform(), flags);
    renderer->addCommand(&batchCommand);
}

}  // namespace mirel2d
