/*
 * Turns particle records into textured, coloured quads, kept either in an array of the system's
 * own or in a range of a batch node's atlas. Texture coordinates are written for the whole
 * capacity in use when the texture or the capacity changes, while writeParticleQuad refreshes
 * colours and corners. Unbatched, draw submits the first particleIdx quads. Joining a batch copies
 * the quads into the atlas and frees the array; leaving one allocates it anew and restores the
 * coordinates. Code that replaces the quads must therefore refill the coordinates, because the
 * writer leaves them alone.
 */
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

namespace mirel2d {
namespace {

constexpr float kQuadDegreesToRadians = 0.017453292f;

// Truncates instead of rounding, so 0.5 gives 127. Going through int32_t makes a channel above 1
// wrap: 1.5 gives 382, which is stored as 126.
uint8_t ColorByte(float channel) { return static_cast<uint8_t>(static_cast<int32_t>(channel * 255.0f)); }

// Whether two textures are the same device texture.
bool SameTexture(const Texture2D* a, const Texture2D* b) {
    // Two different wrappers match when they share a non-null device texture; wrappers without one
    // match just by being the same object.
    return a == b ||
           (a != nullptr && b != nullptr && a->getHalTexture() != nullptr && a->getHalTexture() == b->getHalTexture());
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleSystemQuad(),
                                     [](ParticleSystemQuad* system) { return system->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleSystemQuad(),
                                     [&](ParticleSystemQuad* system) { return system->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int32_t count) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleSystemQuad(),
                                     [&](ParticleSystemQuad* system) { return system->initWithParticleCount(count); });
}

// Batched, the quads are null unless the system was initialised again since it joined.
ParticleSystemQuad::~ParticleSystemQuad() { std::free(quads); }

size_t ParticleSystemQuad::GetMemSize() const {
    size_t own = quads == nullptr ? 0 : static_cast<size_t>(allocatedParticles) * sizeof(V3F_C4B_T2F_Quad);
    // The base figure already counts sizeof(ParticleSystem), so that part is swapped for the full
    // object size before the quad array is added.
    return ParticleSystem::GetMemSize() - sizeof(ParticleSystem) + sizeof(*this) + own;
}

std::string ParticleSystemQuad::getDescription() const {
    return formatText("<ParticleSystemQuad | Tag = %d, Total Particles = %d>", static_cast<int>(tag),
                      static_cast<int>(totalParticles));
}

bool ParticleSystemQuad::allocateQuads(int32_t count) {
    std::free(quads);
    // Asks for at least one element, because calloc may return null for zero and that would be
    // taken for a failure. The old quads are already gone, so their contents are not kept.
    quads = static_cast<V3F_C4B_T2F_Quad*>(
        std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(V3F_C4B_T2F_Quad)));
    return quads != nullptr;
}

bool ParticleSystemQuad::initWithParticleCount(int32_t count) {
    if (!ParticleSystem::initWithParticleCount(count)) {
        return false;
    }
    if (!allocateQuads(count)) {
        logWithLevel(0, "mirel2d: Particle system: not enough memory");
        return false;
    }
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP"));
    return true;
}

Node* ParticleSystemQuad::createCloneNodeInstance() const { return ParticleSystemQuad::create(); }

void ParticleSystemQuad::copyNodeSpecialProperties(const Node* model) {
    const auto* quadModel = dynamic_cast<const ParticleSystemQuad*>(model);
    if (quadModel == nullptr) {
        return;
    }
    // The copy is rebuilt from the model's file, so settings changed on the model after loading
    // are not carried over.
    initWithFile(quadModel->getPlistFile());
    // Set after loading; the loader does not touch positionType, so the copy is grouped whatever
    // the model uses.
    positionType = PositionType::GROUPED;
}

void ParticleSystemQuad::setTexture(Texture2D* value) {
    if (value == nullptr) {
        logWithLevel(0, "mirel2d: ParticleSystemQuad: setTexture needs a texture");
        return;
    }
    const Size size = value->getContentSize();
    setTextureWithRect(value, Rect(0.0f, 0.0f, size.width, size.height));
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* value, const Rect& rect) {
    // Skips the texture change when both wrappers share a device texture. The coordinates are
    // rewritten regardless, since the rectangle may differ.
    if (texture == nullptr || !SameTexture(texture, value)) {
        ParticleSystem::setTexture(value);
    }
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (frame != nullptr && (texture == nullptr || !SameTexture(texture, frame->getTexture()))) {
        setTexture(frame->getTexture());
    }
}

void ParticleSystemQuad::refreshTexCoords() {
    if (texture != nullptr) {
        const Size size = texture->getContentSize();
        initTexCoordsWithRect(Rect(0.0f, 0.0f, size.width, size.height));
    }
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect) {
    const float scale = currentDirectorFacts().contentScaleFactor;
    // The rectangle arrives in points and the texture is measured in pixels. At scale 2, a 32 by
    // 32 rectangle at the origin becomes 64 by 64; on a texture 128 wide and 64 high that gives
    // right = 0.5 and bottom = 1.0.
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                    pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (texture != nullptr) {
        wide = static_cast<float>(texture->getPixelsWide());
        high = static_cast<float>(texture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float bottom0 = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    // The smaller vertical coordinate goes to the upper corners: it grows downwards while the
    // vertices' y grows upwards.
    const float top = bottom0;
    const float bottom = top + rect.size.height / high;

    V3F_C4B_T2F_Quad* first = quads;
    if (batchNode != nullptr) {
        first = batchNode->getTextureAtlas()->getQuads() + atlasIndex;
    }
    if (first == nullptr) {
        return;
    }
    // Covers totalParticles and not just the live ones, so a particle born later finds its
    // coordinates in place.
    for (int32_t i = 0; i < totalParticles; ++i) {
        V3F_C4B_T2F_Quad& quad = first[i];
        quad.bl.texCoords = Tex2F{left, bottom};
        quad.br.texCoords = Tex2F{right, bottom};
        quad.tl.texCoords = Tex2F{left, top};
        quad.tr.texCoords = Tex2F{right, top};
    }
}

void ParticleSystemQuad::writeParticleQuad(Particle* particle, const Vec2& newPosition) {
    V3F_C4B_T2F_Quad* quad = nullptr;
    if (batchNode != nullptr) {
        // Two offsets add up here: the system's start in the atlas and the particle's place in the
        // system's range. The unbatched branch uses particleIdx instead, which packs live quads at
        // the front for draw.
        quad = batchNode->getTextureAtlas()->getQuads() + atlasIndex + particle->atlasIndex;
    } else {
        quad = quads + particleIdx;
    }
    const Color4F& c = particle->color;
    Color4B color;
    // With alpha 0.5, a red of 1.0 is stored as 127 and a green of 0.5 as 63, while alpha itself
    // is 127 in both branches.
    if (opacityModifyRGB) {
        color = Color4B(ColorByte(c.r * c.a), ColorByte(c.g * c.a), ColorByte(c.b * c.a), ColorByte(c.a));
    } else {
        color = Color4B(ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
    }
    quad->bl.colors = color;
    quad->br.colors = color;
    quad->tl.colors = color;
    quad->tr.colors = color;

    const float h = particle->size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation == 0.0f) {
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
        return;
    }
    // Negated so that positive degrees turn clockwise. For size 10 at the origin and 90 degrees,
    // the cosine is about 0 and the sine -1, so the bottom left corner (-5, -5) moves to about
    // (-5, 5).
    const float r = -(particle->rotation * kQuadDegreesToRadians);
    const float cr = std::cos(r);
    const float sr = std::sin(r);
    const float x1 = -h;
    const float y1 = -h;
    const float x2 = h;
    const float y2 = h;
    quad->bl.vertices.x = x1 * cr - y1 * sr + x;
    quad->bl.vertices.y = x1 * sr + y1 * cr + y;
    quad->br.vertices.x = x2 * cr - y1 * sr + x;
    quad->br.vertices.y = x2 * sr + y1 * cr + y;
    quad->tr.vertices.x = x2 * cr - y2 * sr + x;
    quad->tr.vertices.y = x2 * sr + y2 * cr + y;
    quad->tl.vertices.x = x1 * cr - y2 * sr + x;
    quad->tl.vertices.y = x1 * sr + y2 * cr + y;
}

void ParticleSystemQuad::draw(IRenderer* renderer, const Mat4& transform, uint32_t flags) {
    // While batched the quads are normally null and nothing is submitted here, as they live in the
    // batch's atlas.
    if (particleIdx > 0 && quads != nullptr) {
        quadCommand.init(globalZOrder, texture, getGLProgramState(), blendFunc, quads, static_cast<size_t>(particleIdx),
                         transform, flags);
        // The renderer gets the address of a member, so the system has to stay alive until the
        // command has been processed.
        renderer->addCommand(&quadCommand);
    }
}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* node) {
    if (batchNode == node) {
        return;
    }
    // Remembered before the base call changes the batch, because the steps below depend on whether
    // the system is joining, leaving or moving.
    ParticleBatchNode* old = batchNode;
    ParticleSystem::setBatchNode(node);
    if (node == nullptr) {
        // Sized by allocatedParticles, not totalParticles, so the quads again match the capacity
        // of the records.
        if (!allocateQuads(allocatedParticles)) {
            logWithLevel(0, "mirel2d: Particle system: not enough memory");
            return;
        }
        if (old != nullptr && old->getTexture() != nullptr) {
            // Needed even if the texture is unchanged: the new quads are zeroed, and this call
            // fills in their coordinates.
            setTexture(old->getTexture());
        }
    } else if (old == nullptr) {
        TextureAtlas* atlas = node->getTextureAtlas();
        // atlasIndex must be set before joining. If the range does not fit the atlas the copy is
        // skipped, but the own array is still freed.
        if (quads != nullptr && atlasIndex >= 0 && atlasIndex + totalParticles <= atlas->getCapacity()) {
            std::memcpy(atlas->getQuads() + atlasIndex, quads,
                        static_cast<size_t>(totalParticles) * sizeof(V3F_C4B_T2F_Quad));
        }
        std::free(quads);
        quads = nullptr;
    }
}

void ParticleSystemQuad::setTotalParticles(int32_t count) {
    // The batch's atlas holds only the range the system had when adopted (or shrank to): more
    // particles would write past it, even within the records allocated.
    if (batchNode != nullptr && count > totalParticles) {
        logWithLevel(0, "Particle system: a batched system cannot grow past its %d particles", totalParticles);
        return;
    }
    if (count > kMaxParticles) {
        logWithLevel(40, "Particle system: %d particles pass the ceiling of %d", count, kMaxParticles);
        return;
    }
    if (count > allocatedParticles) {
        const size_t records = static_cast<size_t>(count);
        auto* grownParticles = static_cast<Particle*>(std::realloc(particles, records * sizeof(Particle)));
        // Stored at once, because a successful realloc may have freed the old block. If the quads
        // then fail, the larger record array is kept and allocatedParticles stays at the old
        // count, which both arrays can still hold.
        if (grownParticles != nullptr) {
            particles = grownParticles;
        }
        V3F_C4B_T2F_Quad* grownQuads = nullptr;
        if (grownParticles != nullptr) {
            grownQuads = static_cast<V3F_C4B_T2F_Quad*>(std::realloc(quads, records * sizeof(V3F_C4B_T2F_Quad)));
            if (grownQuads != nullptr) {
                quads = grownQuads;
            }
        }
        if (grownParticles == nullptr || grownQuads == nullptr) {
            logWithLevel(0, "Particle system: out of memory");
            return;
        }
        // realloc leaves the added part uninitialised, so the arrays are cleared from the start;
        // existing particles are dropped too, in line with the reset below.
        std::fill_n(particles, records, Particle{});
        std::fill_n(quads, records, V3F_C4B_T2F_Quad{});
        allocatedParticles = count;
        // Must precede refreshTexCoords, which loops up to totalParticles and would otherwise
        // leave the added quads without coordinates.
        totalParticles = count;
        refreshTexCoords();
    } else {
        // Within the capacity the arrays stay as they are: going from 500 to 200 and back to 400
        // unbatched needs no allocation.
        totalParticles = count;
    }
    // Keeps the full count spread over one lifetime: 300 particles with a life of 3 give 100 per
    // second. This replaces a rate set by hand.
    emissionRate = static_cast<float>(totalParticles) / life;
    resetSystem();
}

}  // namespace mirel2d
