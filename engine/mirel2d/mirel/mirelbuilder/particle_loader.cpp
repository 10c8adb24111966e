#include <cstring>

#include "engine/mirel2d/mirel/mirelbuilder/node_loaders.h"
#include "engine/mirel2d/mirel/mirelbuilder/shared_handlers.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

namespace mirelbuilder {

using mirel2d::Node;
using mirel2d::ParticleSystem;

namespace {

// The value and variance setters of each float-with-variance property.
struct VariedSetters {
    const char* name;
    void (ParticleSystem::*value)(float);
    void (ParticleSystem::*variance)(float);
};

const VariedSetters kVaried[] = {
    {"life", &ParticleSystem::setLife, &ParticleSystem::setLifeVar},
    {"startSize", &ParticleSystem::setStartSize, &ParticleSystem::setStartSizeVar},
    {"endSize", &ParticleSystem::setEndSize, &ParticleSystem::setEndSizeVar},
    {"startSpin", &ParticleSystem::setStartSpin, &ParticleSystem::setStartSpinVar},
    {"endSpin", &ParticleSystem::setEndSpin, &ParticleSystem::setEndSpinVar},
    {"angle", &ParticleSystem::setAngle, &ParticleSystem::setAngleVar},
    {"speed", &ParticleSystem::setSpeed, &ParticleSystem::setSpeedVar},
    {"tangentialAccel", &ParticleSystem::setTangentialAccel, &ParticleSystem::setTangentialAccelVar},
    {"radialAccel", &ParticleSystem::setRadialAccel, &ParticleSystem::setRadialAccelVar},
    {"startRadius", &ParticleSystem::setStartRadius, &ParticleSystem::setStartRadiusVar},
    {"endRadius", &ParticleSystem::setEndRadius, &ParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &ParticleSystem::setRotatePerSecond, &ParticleSystem::setRotatePerSecondVar},
};

ParticleSystem* particles(Node* node) { return static_cast<ParticleSystem*>(node); }

}  // namespace

void ParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(Node* node, Node*, const char* name, int32_t value,
                                                              CCBReader*) {
    if (std::strcmp(name, "emitterMode") == 0) {
        particles(node)->setEmitterMode(static_cast<ParticleSystem::Mode>(value));
    } else {
        unexpectedProperty(name);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* name,
                                                     const mirel2d::Vec2& value, CCBReader* reader) {
    if (std::strcmp(name, "posVar") == 0) {
        particles(node)->setPosVar(value);
    } else if (std::strcmp(name, "gravity") == 0) {
        particles(node)->setGravity(value);
    } else {
        NodeLoader::onHandlePropTypePoint(node, parent, name, value, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* name, float value,
                                                     CCBReader* reader) {
    if (std::strcmp(name, "emissionRate") == 0) {
        particles(node)->setEmissionRate(value);
    } else if (std::strcmp(name, "duration") == 0) {
        particles(node)->setDuration(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeInteger(Node* node, Node* parent, const char* name, int32_t value,
                                                       CCBReader* reader) {
    if (std::strcmp(name, "totalParticles") == 0) {
        particles(node)->setTotalParticles(value);
    } else {
        NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeFloatVar(Node* node, Node*, const char* name, const FloatPair& value,
                                                        CCBReader*) {
    for (const VariedSetters& setters : kVaried) {
        if (std::strcmp(name, setters.name) == 0) {
            (particles(node)->*setters.value)(value[0]);
            (particles(node)->*setters.variance)(value[1]);
            return;
        }
    }
    unexpectedProperty(name);
}

void ParticleSystemQuadLoader::onHandlePropTypeTexture(Node* node, Node*, const char* name, mirel2d::Texture2D* value,
                                                       CCBReader*) {
    if (std::strcmp(name, "texture") == 0) {
        particles(node)->setTexture(value);
        if (value != nullptr) {
            particles(node)->setBlendAdditive(true);
        }
    } else {
        unexpectedProperty(name);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeColor4FVar(Node* node, Node*, const char* name, const Color4FVar& value,
                                                          CCBReader*) {
    if (std::strcmp(name, "startColor") == 0) {
        particles(node)->setStartColor(value[0]);
        particles(node)->setStartColorVar(value[1]);
    } else if (std::strcmp(name, "endColor") == 0) {
        particles(node)->setEndColor(value[0]);
        particles(node)->setEndColorVar(value[1]);
    } else {
        unexpectedProperty(name);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeBlendMode(Node* node, Node*, const char* name,
                                                         const mirel2d::BlendFunc& value, CCBReader*) {
    handleBlendFunc(node, name, value);
}

}  // namespace mirelbuilder
