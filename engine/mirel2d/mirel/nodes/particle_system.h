/*
 * Declares the particle record and the emitter base class, which is set up from a particle count,
 * a property list file or an already parsed dictionary, and then tuned through plain setters. The
 * file route ends in the dictionary route, and that one calls the virtual initWithParticleCount,
 * so a subclass gets its own storage allocated together with the records. Three numbers describe
 * the record array: allocatedParticles is its capacity, totalParticles the limit in use and
 * particleCount the fill that isFull compares with that limit. The batchNode pointer decides where
 * a subclass puts its output: null means storage of its own, otherwise a range of the batch's
 * atlas that starts at atlasIndex.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/math/vec2.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/texture_protocol.h"

namespace mirel2d {

class ParticleBatchNode;

// One particle; the system keeps the live ones first in one array.
struct Particle {
    Vec2 pos;
    Vec2 startPos;
    // Channels are fractions that ParticleSystemQuad multiplies by 255 and truncates, so 1.0
    // becomes 255 and 0.5 becomes 127.
    Color4F color;
    Color4F deltaColor;
    // Full edge length of the square; the quad writer halves it to place the corners around the
    // centre.
    float size;
    float deltaSize;
    // Degrees, positive turning clockwise where y points up. Exactly 0 lets the quad writer skip
    // the sine and cosine.
    float rotation;
    float deltaRotation;
    float timeToLive;
    // Offset inside the system's own range of a batch atlas, not an absolute index: a system
    // starting at 40 writes the particle with offset 3 to quad 43.
    uint32_t atlasIndex;
    // Gravity mode.
    Vec2 dir;
    float radialAccel;
    float tangentialAccel;
    // Radius mode; degreesPerSecond holds radians per second.
    float angle;
    float degreesPerSecond;
    float radius;
    float deltaRadius;
};
// Pins the layout: 8 + 8 bytes of positions, 16 + 16 of colours, 20 for the five floats up to
// timeToLive, 4 for the index, 8 for dir and 24 for the last six floats. A new field changes the
// sum and stops the build here, a reminder to update the size quoted at kMaxParticles.
static_assert(sizeof(Particle) == 104);

// An emitter: particles with randomised life, colour, size, spin and motion, moved every frame in
// gravity or radius mode and dropped when their life ends. Random draws come from mirel2d::rand
// in a fixed order, so a seeded run repeats. Drawing is the subclasses' job.
class ParticleSystem : public Node, public TextureProtocol {
public:
    // The numbers are part of the file format: initWithDictionary compares emitterType with them,
    // so renumbering would break existing property lists.
    enum class Mode : int32_t { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType : int32_t { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr int32_t DURATION_INFINITY = -1;
    static constexpr int32_t START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr int32_t START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    // A system holds at most this many records (104 bytes each), whoever asks: a file, a factory
    // or a new total.
    static constexpr int32_t kMaxParticles = 100000;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int32_t count);

    ~ParticleSystem() override;

    size_t GetMemSize() const override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;
    void setScale(float s) override;
    void setRotation(float degrees) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void setOpacityModifyRGB(bool value) override { opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }
    // Goes through the virtual initWithParticleCount, so a ParticleSystemQuad made without
    // arguments also gets its quads, with room for 150.
    bool init() override { return initWithParticleCount(150); }

    void setBlendFunc(const BlendFunc& blend) override;
    const BlendFunc& getBlendFunc() const override { return blendFunc; }
    Texture2D* getTexture() const override { return texture; }
    void setTexture(Texture2D* value) override;

    // Hook that turns one record into output at newPosition. Where it writes depends on
    // particleIdx or on the record's atlasIndex, so those must be current before the call.
    virtual void writeParticleQuad(Particle* particle, const Vec2& newPosition);
    virtual void postStep() {}
    // Runs the virtual update with a zero step, so a subclass's override of update is used here
    // too.
    virtual void updateWithNoTime() { update(0.0f); }
    virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish = value; }

    virtual const Vec2& getGravity() const { return gravity; }
    virtual void setGravity(const Vec2& value) { gravity = value; }
    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float value) { speed = value; }
    virtual float getSpeedVar() const { return speedVar; }
    virtual void setSpeedVar(float value) { speedVar = value; }
    virtual float getTangentialAccel() const { return tangentialAccel; }
    virtual void setTangentialAccel(float value) { tangentialAccel = value; }
    virtual float getTangentialAccelVar() const { return tangentialAccelVar; }
    virtual void setTangentialAccelVar(float value) { tangentialAccelVar = value; }
    virtual float getRadialAccel() const { return radialAccel; }
    virtual void setRadialAccel(float value) { radialAccel = value; }
    virtual float getRadialAccelVar() const { return radialAccelVar; }
    virtual void setRadialAccelVar(float value) { radialAccelVar = value; }
    virtual bool getRotationIsDir() const { return rotationIsDir; }
    virtual void setRotationIsDir(bool value) { rotationIsDir = value; }
    virtual float getStartRadius() const { return startRadius; }
    virtual void setStartRadius(float value) { startRadius = value; }
    virtual float getStartRadiusVar() const { return startRadiusVar; }
    virtual void setStartRadiusVar(float value) { startRadiusVar = value; }
    virtual float getEndRadius() const { return endRadius; }
    virtual void setEndRadius(float value) { endRadius = value; }
    virtual float getEndRadiusVar() const { return endRadiusVar; }
    virtual void setEndRadiusVar(float value) { endRadiusVar = value; }
    virtual float getRotatePerSecond() const { return rotatePerSecond; }
    virtual void setRotatePerSecond(float value) { rotatePerSecond = value; }
    virtual float getRotatePerSecondVar() const { return rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float value) { rotatePerSecondVar = value; }

    virtual bool isActive() const { return active; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual ParticleBatchNode* getBatchNode() const { return batchNode; }
    virtual void setBatchNode(ParticleBatchNode* node);
    virtual int32_t getTotalParticles() const { return totalParticles; }
    // Stores the limit and nothing else. ParticleSystemQuad overrides it to grow the arrays,
    // recompute the emission rate and reset the system.
    virtual void setTotalParticles(int32_t count) { totalParticles = count; }
    // False, with a log line, when the records cannot be allocated; the caller releases.
    virtual bool initWithParticleCount(int32_t count);
    virtual void applyTextureBlend();

    // Reads a particle property list (its full path is kept).
    bool initWithFile(const std::string& plistFile);
    // Folder: prefix of a texture file name without one of its own.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& folder);
    bool addParticle();
    void resetSystem();
    void stopSystem();

    float getAngle() const { return angle; }
    void setAngle(float value) { angle = value; }
    float getAngleVar() const { return angleVar; }
    // Plain setters like this one take effect through later use of the field; no particle record
    // is touched here.
    void setAngleVar(float value) { angleVar = value; }
    float getDuration() const { return duration; }
    void setDuration(float value) { duration = value; }
    float getEmissionRate() const { return emissionRate; }
    // A value set here lasts until the next load or the next accepted
    // ParticleSystemQuad::setTotalParticles, since both overwrite it with totalParticles / life.
    void setEmissionRate(float value) { emissionRate = value; }
    Mode getEmitterMode() const { return emitterMode; }
    void setEmitterMode(Mode value) { emitterMode = value; }
    float getLife() const { return life; }
    // Leaves emissionRate as it was. With 200 particles the rate for a life of 4 is 50; changing
    // life to 2 keeps 50 until something recomputes it.
    void setLife(float value) { life = value; }
    float getLifeVar() const { return lifeVar; }
    void setLifeVar(float value) { lifeVar = value; }
    const Vec2& getSourcePosition() const { return sourcePosition; }
    // Separate from the node's position: a property list's sourcePositionx and sourcePositiony go
    // to setPosition and leave this field alone.
    void setSourcePosition(const Vec2& value) { sourcePosition = value; }
    const Vec2& getPosVar() const { return posVar; }
    void setPosVar(const Vec2& value) { posVar = value; }
    PositionType getPositionType() const { return positionType; }
    void setPositionType(PositionType value) { positionType = value; }
    float getStartSize() const { return startSize; }
    void setStartSize(float value) { startSize = value; }
    float getStartSizeVar() const { return startSizeVar; }
    void setStartSizeVar(float value) { startSizeVar = value; }
    float getEndSize() const { return endSize; }
    void setEndSize(float value) { endSize = value; }
    float getEndSizeVar() const { return endSizeVar; }
    void setEndSizeVar(float value) { endSizeVar = value; }
    const Color4F& getStartColor() const { return startColor; }
    void setStartColor(const Color4F& value) { startColor = value; }
    const Color4F& getStartColorVar() const { return startColorVar; }
    void setStartColorVar(const Color4F& value) { startColorVar = value; }
    const Color4F& getEndColor() const { return endColor; }
    void setEndColor(const Color4F& value) { endColor = value; }
    const Color4F& getEndColorVar() const { return endColorVar; }
    void setEndColorVar(const Color4F& value) { endColorVar = value; }
    float getStartSpin() const { return startSpin; }
    void setStartSpin(float value) { startSpin = value; }
    float getStartSpinVar() const { return startSpinVar; }
    void setStartSpinVar(float value) { startSpinVar = value; }
    float getEndSpin() const { return endSpin; }
    void setEndSpin(float value) { endSpin = value; }
    float getEndSpinVar() const { return endSpinVar; }
    void setEndSpinVar(float value) { endSpinVar = value; }
    int32_t getAtlasIndex() const { return atlasIndex; }
    void setAtlasIndex(int32_t value) { atlasIndex = value; }
    int32_t getParticleCount() const { return particleCount; }
    // An equality test, so it relies on particleCount not passing totalParticles; code that lowers
    // the total has to bring the count down as well.
    bool isFull() const { return particleCount == totalParticles; }
    float getEmitCounter() const { return emitCounter; }
    float getElapsed() const { return elapsed; }
    const std::string& getPlistFile() const { return plistFile; }
    const std::string& getConfigName() const { return configName; }
    int32_t getYCoordFlipped() const { return yCoordFlipped; }
    // Borrowed pointer. Growing the system may move the array, so fetch it again after
    // setTotalParticles or another initialisation.
    const Particle* getParticles() const { return particles; }

protected:
    ParticleSystem();

    void initParticle(Particle* particle);
    // Replaces the records with count zeroed ones; false when they cannot be had.
    bool allocateParticles(int32_t count);

    bool autoRemoveOnFinish = false;
    // Full path of the loaded list. Cloning a ParticleSystemQuad reads this file again instead of
    // copying the fields.
    std::string plistFile;
    float elapsed = 0.0f;
    Vec2 gravity;
    float speed = 0.0f;
    float speedVar = 0.0f;
    float tangentialAccel = 0.0f;
    float tangentialAccelVar = 0.0f;
    float radialAccel = 0.0f;
    float radialAccelVar = 0.0f;
    bool rotationIsDir = false;
    // Filled from the file's maxRadius, while endRadius comes from minRadius.
    float startRadius = 0.0f;
    float startRadiusVar = 0.0f;
    float endRadius = 0.0f;
    float endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVar = 0.0f;
    // Must come from the malloc family, because ParticleSystemQuad::setTotalParticles hands it to
    // realloc.
    Particle* particles = nullptr;
    std::string configName;
    float emitCounter = 0.0f;
    // Position of the particle being written; ParticleSystemQuad::draw later reads it as the
    // number of quads to draw.
    int32_t particleIdx = 0;
    ParticleBatchNode* batchNode = nullptr;
    // First quad of this system's range in the batch atlas; it has no bearing on unbatched quads.
    int32_t atlasIndex = 0;
    bool transformSystemDirty = false;
    // Capacity of the record array. It can exceed totalParticles after a shrink, which lets an
    // unbatched system grow back without reallocating.
    int32_t allocatedParticles = 0;
    bool active = true;
    int32_t particleCount = 0;
    float duration = 0.0f;
    Vec2 sourcePosition;
    Vec2 posVar;
    float life = 0.0f;
    float lifeVar = 0.0f;
    float angle = 0.0f;
    float angleVar = 0.0f;
    Mode emitterMode = Mode::GRAVITY;
    float startSize = 0.0f;
    float startSizeVar = 0.0f;
    float endSize = 0.0f;
    float endSizeVar = 0.0f;
    Color4F startColor;
    Color4F startColorVar;
    Color4F endColor;
    Color4F endColorVar;
    float startSpin = 0.0f;
    float startSpinVar = 0.0f;
    float endSpin = 0.0f;
    float endSpinVar = 0.0f;
    float emissionRate = 0.0f;
    int32_t totalParticles = 0;
    Texture2D* texture = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // When true, the quad writer multiplies red, green and blue by alpha before converting them to
    // bytes.
    bool opacityModifyRGB = false;
    // The default matches what the loader stores when a property list has no yCoordFlipped entry.
    int32_t yCoordFlipped = 1;
    PositionType positionType = PositionType::FREE;
};

}  // namespace mirel2d
