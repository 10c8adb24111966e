#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/particle_system.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

class EventCustom;
class SpriteFrame;

// A particle system drawn as one textured, coloured, rotated square per live particle. Alone it
// owns its quads and queues one quad command; in a ParticleBatchNode its quads are a range of
// the batch's atlas and the batch draws them.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int32_t count);

    ~ParticleSystemQuad() override;

    size_t GetMemSize() const override;
    std::string getDescription() const override;
    bool canClone() const override { return true; }
    // A clone re-reads the model's property list and moves grouped.
    Node* createCloneNodeInstance() const override;
    void copyNodeSpecialProperties(const Node* model) override;
    void draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) override;
    void writeParticleQuad(Particle* particle, const Vec2& newPosition) override;
    void setBatchNode(ParticleBatchNode* node) override;
    void setTotalParticles(int32_t count) override;
    bool initWithParticleCount(int32_t count) override;

    // Non-null: the whole texture.
    void setTexture(Texture2D* value) override;
    void setTextureWithRect(Texture2D* value, const Rect& rect);
    void setDisplayFrame(SpriteFrame* frame);
    void refreshTexCoords();
    // The quads live in processor memory, so a recreated renderer leaves nothing to rebuild.
    void listenRendererRecreated(EventCustom* /*event*/) {}

    const V3F_C4B_T2F_Quad* getQuads() const { return quads; }

protected:
    ParticleSystemQuad() = default;

private:
    void initTexCoordsWithRect(const Rect& pointRect);
    // Zeroed quads for every allocated record; false when they cannot be had.
    bool allocateQuads(int32_t count);

    V3F_C4B_T2F_Quad* quads = nullptr;
    QuadCommand quadCommand;
};

}  // namespace mirel2d
