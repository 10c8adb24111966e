/*
 * Simulates particles on the CPU: emits them over time, moves and ages them, and hands their
 * positions to a drawing hook. Live particles fill the front of one array, from 0 to
 * particleCount; addParticle appends to that stretch and update closes the gap when one dies.
 * update runs by schedule while the node is on stage and calls writeParticleQuad for the
 * survivors, then postStep if the system draws for itself. Inside a batch node, a particle's
 * atlasIndex ties it to its quad in the shared atlas.
 */
#include "engine/mirel2d/mirel/nodes/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d {
namespace {

// Pi / 180; angles are configured in degrees and turned with this for the trigonometry.
constexpr float kParticleDegreesToRadians = 0.017453292f;
constexpr float kParticleRadiansToDegrees = 57.29578f;

// A uniform draw in [-1, 1].
float RandomMinus1To1() { return 2.0f * (static_cast<float>(rand()) / static_cast<float>(kRandMax)) - 1.0f; }

float Clamped01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Transforms a position, translation included, with z taken as 0.
Vec2 TransformedXY(const Mat4& matrix, const Vec2& point) {
    Vec3 out;
    matrix.transformPoint(Vec3(point.x, point.y, 0.0f), &out);
    return Vec2(out.x, out.y);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleSystem(),
                                     [&](ParticleSystem* system) { return system->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int32_t count) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticleSystem(),
                                     [&](ParticleSystem* system) { return system->initWithParticleCount(count); });
}

ParticleSystem::ParticleSystem() = default;

// The records come from calloc and are released with free, so no destructor runs for them.
ParticleSystem::~ParticleSystem() {
    std::free(particles);
    if (texture != nullptr) {
        texture->release();
    }
}

size_t ParticleSystem::GetMemSize() const {
    return sizeof(*this) + static_cast<size_t>(allocatedParticles) * sizeof(Particle);
}

// These setters raise a flag that update lowers only after the quads are written, so code called
// from update can tell that scale or rotation changed since the last frame.
void ParticleSystem::setScaleX(float s) {
    transformSystemDirty = true;
    Node::setScaleX(s);
}

void ParticleSystem::setScaleY(float s) {
    transformSystemDirty = true;
    Node::setScaleY(s);
}

void ParticleSystem::setScale(float s) {
    transformSystemDirty = true;
    Node::setScale(s);
}

void ParticleSystem::setRotation(float degrees) {
    transformSystemDirty = true;
    Node::setRotation(degrees);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

// Reverses onEnter: the update is unscheduled before the base class leaves the stage.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The value may not be kept as given: applyTextureBlend replaces the premultiplied function when
// the texture has straight alpha.
void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    if (!(blendFunc == blend)) {
        blendFunc = blend;
        applyTextureBlend();
    }
}

void ParticleSystem::setTexture(Texture2D* value) {
    if (texture == value) {
        return;
    }
    // The new texture is retained before the old one is released, so it cannot vanish in between.
    // Null is allowed and leaves the blend function alone.
    if (value != nullptr) {
        value->retain();
    }
    if (texture != nullptr) {
        texture->release();
    }
    texture = value;
    applyTextureBlend();
}

// The base version writes nothing; a subclass that draws overrides it. update calls it once per
// surviving particle, with the position already corrected for emitter movement.
void ParticleSystem::writeParticleQuad(Particle* /*particle*/, const Vec2& /*newPosition*/) {}

bool ParticleSystem::isBlendAdditive() const { return blendFunc == BlendFunc::ADDITIVE; }

// Sets the function directly without applyTextureBlend, so opacityModifyRGB keeps its value.
// Without a texture, premultiplied alpha is assumed.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc = BlendFunc::ADDITIVE;
    } else if (texture != nullptr && !texture->hasPremultipliedAlpha()) {
        blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

// The batch is not retained; it clears this pointer when it removes the system or is destroyed. On
// joining, the particles are numbered from 0 again, as deaths may have shuffled the old indexes.
void ParticleSystem::setBatchNode(ParticleBatchNode* node) {
    if (batchNode == node) {
        return;
    }
    batchNode = node;
    if (node != nullptr) {
        for (int32_t i = 0; i < totalParticles && i < allocatedParticles; ++i) {
            particles[i].atlasIndex = static_cast<uint32_t>(i);
        }
    }
}

// Discards the old records first, so after a failure the array is null and its size 0. A count of
// 0 succeeds with one spare record, while allocatedParticles stays 0.
bool ParticleSystem::allocateParticles(int32_t count) {
    std::free(particles);
    particles = nullptr;
    allocatedParticles = 0;
    if (count < 0) {
        return false;
    }
    // One record at least, so that a successful allocation is never a null pointer.
    particles = static_cast<Particle*>(std::calloc(static_cast<size_t>(std::max(count, 1)), sizeof(Particle)));
    if (particles == nullptr) {
        return false;
    }
    allocatedParticles = count;
    return true;
}

bool ParticleSystem::initWithParticleCount(int32_t count) {
    // Tested before anything changes, so a count above the ceiling leaves existing particles
    // untouched.
    if (count > kMaxParticles) {
        logWithLevel(40, "Particle system: %d particles pass the ceiling of %d", count, kMaxParticles);
        return false;
    }
    totalParticles = count;
    particleCount = 0;
    if (!allocateParticles(count)) {
        totalParticles = 0;
        logWithLevel(0, "Particle system: not enough memory");
        return false;
    }
    // calloc has set the indexes to 0, which would send all the particles to the same quad.
    if (batchNode != nullptr) {
        for (int32_t i = 0; i < totalParticles; ++i) {
            particles[i].atlasIndex = static_cast<uint32_t>(i);
        }
    }
    // Defaults that a subclass or a loader must override after this call, not before it.
    active = true;
    blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    positionType = PositionType::FREE;
    emitterMode = Mode::GRAVITY;
    autoRemoveOnFinish = false;
    transformSystemDirty = false;
    return true;
}

// Matches the blend function to the texture's alpha. opacityModifyRGB becomes true only when the
// function and the texture are both premultiplied; functions other than the premultiplied one are
// left as they are.
void ParticleSystem::applyTextureBlend() {
    if (texture == nullptr) {
        return;
    }
    bool premultiplied = texture->hasPremultipliedAlpha();
    opacityModifyRGB = false;
    if (blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (premultiplied) {
            opacityModifyRGB = true;
        } else {
            blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

bool ParticleSystem::addParticle() {
    if (isFull()) {
        return false;
    }
    // Fills the first free slot before counting it as live. initParticle leaves atlasIndex alone,
    // so the newcomer inherits the quad that belongs to the slot.
    initParticle(&particles[particleCount]);
    ++particleCount;
    return true;
}

// Draws a particle's start and end values at random around the configured ones and stores the
// difference per second of life. update then only adds delta times dt: a red of 0.76 fading to 0
// over 3 seconds has a delta of about -0.253.
void ParticleSystem::initParticle(Particle* particle) {
    // The variance reaches both ways: life 3 with variance 0.25 gives 2.75 to 3.25 seconds. A
    // negative result is raised to 0.
    particle->timeToLive = std::max(0.0f, life + lifeVar * RandomMinus1To1());
    particle->pos.x = sourcePosition.x + posVar.x * RandomMinus1To1();
    particle->pos.y = sourcePosition.y + posVar.y * RandomMinus1To1();

    Color4F start;
    // Both end colours are clamped before the delta is formed, so the fade stays within range: 0.9
    // plus a draw of 0.5 starts at 1, not 1.4.
    start.r = Clamped01(startColor.r + startColorVar.r * RandomMinus1To1());
    start.g = Clamped01(startColor.g + startColorVar.g * RandomMinus1To1());
    start.b = Clamped01(startColor.b + startColorVar.b * RandomMinus1To1());
    start.a = Clamped01(startColor.a + startColorVar.a * RandomMinus1To1());
    Color4F end;
    end.r = Clamped01(endColor.r + endColorVar.r * RandomMinus1To1());
    end.g = Clamped01(endColor.g + endColorVar.g * RandomMinus1To1());
    end.b = Clamped01(endColor.b + endColorVar.b * RandomMinus1To1());
    end.a = Clamped01(endColor.a + endColorVar.a * RandomMinus1To1());
    const float ttl = particle->timeToLive;
    particle->color = start;
    particle->deltaColor.r = (end.r - start.r) / ttl;
    particle->deltaColor.g = (end.g - start.g) / ttl;
    particle->deltaColor.b = (end.b - start.b) / ttl;
    particle->deltaColor.a = (end.a - start.a) / ttl;

    const float startS = std::max(0.0f, startSize + startSizeVar * RandomMinus1To1());
    particle->size = startS;
    // The marker is compared with the configured value, before any variance could alter it.
    if (endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        particle->deltaSize = 0.0f;
    } else {
        const float endS = std::max(0.0f, endSize + endSizeVar * RandomMinus1To1());
        particle->deltaSize = (endS - startS) / ttl;
    }

    const float startAngle = startSpin + startSpinVar * RandomMinus1To1();
    const float endAngle = endSpin + endSpinVar * RandomMinus1To1();
    particle->rotation = startAngle;
    particle->deltaRotation = (endAngle - startAngle) / ttl;

    // Remembers where the emitter was at birth, in world space for FREE and in the parent's space
    // for RELATIVE, so that update can subtract its later movement. The remaining type does not
    // read startPos.
    if (positionType == PositionType::FREE) {
        particle->startPos = convertToWorldSpace(Vec2::ZERO);
    } else if (positionType == PositionType::RELATIVE) {
        particle->startPos = position;
    }

    const float a = (angle + angleVar * RandomMinus1To1()) * kParticleDegreesToRadians;
    if (emitterMode == Mode::GRAVITY) {
        const float s = speed + speedVar * RandomMinus1To1();
        // The direction is a velocity: angle 90 with speed 60 gives about (0, 60).
        particle->dir = Vec2(std::cos(a), std::sin(a)) * s;
        particle->radialAccel = radialAccel + radialAccelVar * RandomMinus1To1();
        particle->tangentialAccel = tangentialAccel + tangentialAccelVar * RandomMinus1To1();
        // Replaces the start spin with the direction of flight, negated: flying at 90 degrees
        // gives rotation -90. The spin delta computed above still applies.
        if (rotationIsDir) {
            particle->rotation = -(std::atan2(particle->dir.y, particle->dir.x) * kParticleRadiansToDegrees);
        }
    } else {
        const float startR = startRadius + startRadiusVar * RandomMinus1To1();
        const float endR = endRadius + endRadiusVar * RandomMinus1To1();
        particle->radius = startR;
        particle->deltaRadius = endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.0f : (endR - startR) / ttl;
        particle->angle = a;
        // Holds radians per second whatever its name says, because update adds it to an angle in
        // radians.
        particle->degreesPerSecond =
            (rotatePerSecond + rotatePerSecondVar * RandomMinus1To1()) * kParticleDegreesToRadians;
    }
}

// Expires the live particles without dropping them here; the next update removes them on its
// normal path, which also blanks their quads in a batch.
void ParticleSystem::resetSystem() {
    active = true;
    elapsed = 0.0f;
    for (int32_t i = 0; i < particleCount; ++i) {
        particles[i].timeToLive = 0.0f;
    }
}

// Ends emission only; particles already alive go on until their time runs out.
void ParticleSystem::stopSystem() {
    active = false;
    elapsed = duration;
    emitCounter = 0.0f;
}

// Emits first, then ages and moves the particles, so new ones are moved and written in the same
// frame.
void ParticleSystem::update(float dt) {
    if (active && emissionRate != 0.0f) {
        const float rate = 1.0f / emissionRate;
        if (particleCount < totalParticles) {
            emitCounter += dt;
            // The remainder carries over to keep the rate independent of the frame length: at 0.1
            // seconds per particle, a dt of 0.25 emits two and leaves 0.05. A frame that begins
            // with a full pool adds nothing to the counter.
            while (particleCount < totalParticles && emitCounter > rate) {
                addParticle();
                emitCounter -= rate;
            }
        }
        elapsed += dt;
        if (duration != DURATION_INFINITY && elapsed > duration) {
            stopSystem();
        }
    }

    particleIdx = 0;
    Vec2 currentPosition = Vec2::ZERO;
    if (positionType == PositionType::FREE) {
        currentPosition = convertToWorldSpace(Vec2::ZERO);
    } else if (positionType == PositionType::RELATIVE) {
        currentPosition = position;
    }
    // Fetched once for the whole loop, as the node does not move while its particles are stepped.
    const Mat4 worldToNode = getWorldToNodeTransform();

    while (particleIdx < particleCount) {
        Particle* p = &particles[particleIdx];
        p->timeToLive -= dt;
        if (p->timeToLive > 0.0f) {
            if (emitterMode == Mode::GRAVITY) {
                Vec2 radial = Vec2::ZERO;
                // A particle exactly at the origin has no outward direction, so its radial and
                // tangential pulls are zero.
                if (p->pos.x != 0.0f || p->pos.y != 0.0f) {
                    radial = p->pos.getNormalized();
                }
                // The outward unit vector turned by a quarter: at (3, 4) radial is (0.6, 0.8) and
                // tangential (-0.8, 0.6).
                Vec2 tangential = Vec2(-radial.y, radial.x) * p->tangentialAccel;
                radial = radial * p->radialAccel;
                Vec2 acceleration = radial + tangential + gravity;
                // The velocity is updated before the position, so this frame's acceleration
                // already counts in the movement.
                p->dir = p->dir + acceleration * dt;
                p->pos = p->pos + p->dir * dt * static_cast<float>(yCoordFlipped);
            } else {
                // In radius mode the position is derived afresh from angle and radius; the old one
                // plays no part.
                p->angle += p->degreesPerSecond * dt;
                p->radius += p->deltaRadius * dt;
                p->pos.x = -std::cos(p->angle) * p->radius;
                p->pos.y = -std::sin(p->angle) * p->radius * static_cast<float>(yCoordFlipped);
            }
            p->color.r += p->deltaColor.r * dt;
            p->color.g += p->deltaColor.g * dt;
            p->color.b += p->deltaColor.b * dt;
            p->color.a += p->deltaColor.a * dt;
            p->size = std::max(0.0f, p->size + p->deltaSize * dt);
            p->rotation += p->deltaRotation * dt;

            Vec2 newPosition;
            if (positionType == PositionType::FREE) {
                // Both points go through the same transform, so its translation cancels and the
                // emitter's movement remains, in node space. If the emitter has moved 10 to the
                // right, the particle is written 10 further left and seems to stay where it was.
                // p->pos itself is not changed.
                Vec2 current = TransformedXY(worldToNode, currentPosition);
                Vec2 start = TransformedXY(worldToNode, p->startPos);
                newPosition = p->pos - (current - start);
            } else if (positionType == PositionType::RELATIVE) {
                newPosition = p->pos - (currentPosition - p->startPos);
            } else {
                newPosition = p->pos;
            }
            // Quads in a batch are drawn with the batch's transform, not this node's, so the
            // node's position is added here.
            if (batchNode != nullptr) {
                newPosition = newPosition + position;
            }
            writeParticleQuad(p, newPosition);
            ++particleIdx;
            continue;
        }

        // Saved before the last particle is copied over this slot. particleIdx does not advance
        // after a death, so the particle moved in is stepped next.
        const uint32_t keptIndex = p->atlasIndex;
        if (particleIdx != particleCount - 1) {
            particles[particleIdx] = particles[particleCount - 1];
        }
        if (batchNode != nullptr) {
            // Blanks the dead particle's quad, then gives its index to the vacated last slot, so
            // no index is lost or doubled. With indexes 0, 1, 2 and the first dying, the slots
            // hold 2, 1, 0 and the next newcomer reuses quad 0.
            batchNode->disableParticle(atlasIndex + static_cast<int32_t>(keptIndex));
            particles[particleCount - 1].atlasIndex = keptIndex;
        }
        --particleCount;
        if (particleCount == 0 && autoRemoveOnFinish) {
            unscheduleUpdate();
            if (parent != nullptr) {
                // The parent may hold the last reference: nothing of this runs after the removal.
                parent->removeChild(this, true);
            }
            return;
        }
    }
    transformSystemDirty = false;
    // Batched quads lie in the shared atlas, so only a visible system that draws alone needs the
    // closing step.
    if (visible && batchNode == nullptr) {
        postStep();
    }
}

}  // namespace mirel2d
