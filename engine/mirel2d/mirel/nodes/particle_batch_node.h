#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"

namespace mirel2d {

class ParticleSystem;
class TextureAtlas;

// Draws quad particle systems of one texture with one batch command. Child i owns the atlas
// quads from its atlas index on, total-particles of them; the ranges follow the children's local
// Z order without gaps. The children are updated by their own schedules, never visited.
class ParticleBatchNode : public Node, public TextureProtocol {
public:
    static constexpr int32_t kDefaultCapacity = 500;

    static ParticleBatchNode* create(const std::string& file, int32_t capacity = kDefaultCapacity);
    static ParticleBatchNode* createWithTexture(Texture2D* texture, int32_t capacity = kDefaultCapacity);

    ~ParticleBatchNode() override;

    size_t GetMemSize() const override { return sizeof(*this); }
    bool initWithFile(const std::string& file, int32_t capacity);
    bool initWithTexture(Texture2D* texture, int32_t capacity);

    using Node::addChild;
    // The child is a ParticleSystemQuad of the batch's texture.
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeChildAtIndex(ssize_t index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int32_t localZOrder) override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;

    // False, and the system stays out of the atlas, when the atlas cannot make room.
    bool insertChild(ParticleSystem* system, int32_t index);
    // The quad keeps its colours and texture coordinates but covers nothing.
    void disableParticle(int32_t particleIndex);

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    TextureAtlas* getTextureAtlas() const { return textureAtlas; }

protected:
    ParticleBatchNode();

private:
    // The system's place among the children by Z order; null when it cannot be a child.
    ParticleSystem* adoptable(Node* child) const;
    void addSystem(ParticleSystem* system, int32_t localZOrder);
    void updateAllAtlasIndexes();
    bool increaseAtlasCapacityTo(ssize_t quantity);

    TextureAtlas* textureAtlas = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand batchCommand;
};

}  // namespace mirel2d
