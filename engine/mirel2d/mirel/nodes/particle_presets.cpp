/*
 * Configures ready-made particle effects from a table with one row per preset kind. Initialisation
 * lets the base class allocate the particles and set its defaults, then copies the row over them,
 * scales positions to the window and attaches a spot texture shared through the texture cache. The
 * order matters at the end: the emission rate needs the particle total, and the final blend choice
 * depends on the texture.
 */
#include "engine/mirel2d/mirel/nodes/particle_presets.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/particle_spot_png.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

// A point (a W + b, c H + d) of the window size W x H in points.
struct WindowPoint {
    // The fractions a and c scale with the window, b and d are fixed distances: {0.5, 0, 0, 60} in
    // a 480 x 320 window gives (240, 60).
    float a, b, c, d;
};

// One row of the table. The rows are initialised by position, so moving or inserting a field here
// shifts the meaning of the values after it in all of them.
struct PresetParameters {
    // Used only by init; a count given by the caller replaces it and leaves the rest of the row in
    // force.
    int32_t defaultCount;
    float duration;
    Vec2 gravity;
    float speed, speedVar;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    float angle, angleVar;
    WindowPoint position;
    // A spread to either side of the position, scaled like a point. Rain has 0.5 W around the
    // middle of the top edge, so its drops start across the full width.
    WindowPoint posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    // The emission rate is total / divisor, or the fixed rate when the divisor is 0.
    float emissionDivisor;
    // Not read when the divisor is nonzero. Rain uses 20 per second: with a life of 4.5 seconds
    // about 90 drops are alive, far below its 1000.
    float emissionFixed;
    bool additive;
};

// The middle of the window, (240, 160) for 480 x 320.
constexpr WindowPoint kCentre{0.5f, 0.0f, 0.5f, 0.0f};
// As a variance this makes all particles start at the emitter's own point.
constexpr WindowPoint kNone{0.0f, 0.0f, 0.0f, 0.0f};

// Indexed by ParticlePresetKind.
const PresetParameters kPresets[] = {
    {700,
     0.1f,
     {0, 0},
     70,
     40,
     0,
     0,
     0,
     0,
     90,
     360,
     kCentre,
     kNone,
     5,
     2,
     15,
     10,
     {0.7f, 0.1f, 0.2f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 0},
     0.1f,
     0,
     false},
    {250,
     -1,
     {0, 0},
     60,
     20,
     0,
     0,
     0,
     0,
     90,
     10,
     {0.5f, 0, 0, 60},
     {0, 40, 0, 20},
     3,
     0.25f,
     54,
     10,
     {0.76f, 0.25f, 0.12f, 1},
     {0, 0, 0, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     3,
     0,
     true},
    {1500,
     -1,
     {0, -90},
     180,
     50,
     0,
     0,
     0,
     0,
     90,
     20,
     kCentre,
     kNone,
     3.5f,
     1,
     8,
     2,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.1f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     {0.1f, 0.1f, 0.1f, 0.2f},
     3.5f,
     0,
     false},
    {250,
     -1,
     {0, 0},
     80,
     10,
     -60,
     0,
     15,
     0,
     90,
     360,
     kCentre,
     kNone,
     4,
     1,
     30,
     10,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0.5f},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     4,
     0,
     true},
    {200,          -1,           {0, 0},       60,    10, -80, 0,  80, 0,
     90,           360,          kCentre,      kNone, 4,  1,   37, 10, {0.12f, 0.25f, 0.76f, 1},
     {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, 4,     0,  true},
    {150,
     -1,
     {-200, 200},
     15,
     5,
     0,
     0,
     0,
     0,
     90,
     360,
     kCentre,
     kNone,
     2,
     1,
     60,
     10,
     {0.2f, 0.4f, 0.7f, 1},
     {0, 0, 0.2f, 0.1f},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     2,
     0,
     true},
    {1000,
     -1,
     {10, -10},
     130,
     30,
     0,
     1,
     0,
     1,
     -90,
     5,
     {0.5f, 0, 1, 0},
     {0.5f, 0, 0, 0},
     4.5f,
     0,
     4,
     2,
     {0.7f, 0.8f, 1, 1},
     {0, 0, 0, 0},
     {0.7f, 0.8f, 1, 0.5f},
     {0, 0, 0, 0},
     0,
     20,
     false},
    {200,
     -1,
     {0, 0},
     25,
     10,
     0,
     0,
     0,
     0,
     90,
     5,
     {0.5f, 0, 0, 0},
     {0, 20, 0, 0},
     4,
     1,
     60,
     10,
     {0.8f, 0.8f, 0.8f, 1},
     {0.02f, 0.02f, 0.02f, 0},
     {0, 0, 0, 1},
     {0, 0, 0, 0},
     4,
     0,
     false},
    {700,
     -1,
     {0, -1},
     5,
     1,
     0,
     1,
     0,
     1,
     -90,
     5,
     {0.5f, 0, 1, 10},
     {0.5f, 0, 0, 0},
     45,
     15,
     10,
     5,
     {1, 1, 1, 1},
     {0, 0, 0, 0},
     {1, 1, 1, 0},
     {0, 0, 0, 0},
     0,
     10,
     false},
    {500,
     -1,
     {0, 0},
     150,
     0,
     -380,
     0,
     45,
     0,
     90,
     0,
     kCentre,
     kNone,
     12,
     0,
     20,
     0,
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     {0.5f, 0.5f, 0.5f, 1},
     {0.5f, 0.5f, 0.5f, 0},
     12,
     0,
     false},
    {350,          -1,           {0, 0},       20,    5, 0,    0,  0,  0,
     90,           360,          kCentre,      kNone, 1, 0.5f, 30, 10, {0.76f, 0.25f, 0.12f, 1},
     {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, 1,     0, true},
};
// Fails the build when the row count and the enumeration drift apart, provided SUN stays the last
// value. It does not notice two rows in the wrong order.
static_assert(sizeof(kPresets) / sizeof(kPresets[0]) == static_cast<size_t>(ParticlePresetKind::SUN) + 1);

// The lookup and the insertion must use this same key, or the image would be decoded again for
// each new preset.
constexpr const char* kSpotKey = "/__firePngData";

// The shared spot, made once into the texture cache; null when it cannot be had.
Texture2D* BuiltInSpot() {
    // The result is not retained for the caller; setTexture takes the system's own reference.
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* cached = cache->getTextureForKey(kSpotKey)) {
        return cached;
    }
    auto* image = new (std::nothrow) Image();
    if (image == nullptr) {
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (image->initWithImageData(kParticleSpotPng, sizeof(kParticleSpotPng), false)) {
        texture = cache->addImage(image, kSpotKey);
    }
    // Drops the reference from new, whether or not the data could be decoded.
    image->release();
    return texture;
}

// Serves for variances too, where the result is a distance and not a place.
Vec2 InWindow(const WindowPoint& point, const Size& window) {
    return Vec2(point.a * window.width + point.b, point.c * window.height + point.d);
}

}  // namespace

template <ParticlePresetKind Kind>
ParticlePreset<Kind>* ParticlePreset<Kind>::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ParticlePreset(),
                                     [](ParticlePreset* preset) { return preset->init(); });
}

template <ParticlePresetKind Kind>
ParticlePreset<Kind>* ParticlePreset<Kind>::createWithTotalParticles(int32_t count) {
    return autoreleasedIfInitialised(new (std::nothrow) ParticlePreset(),
                                     [&](ParticlePreset* preset) { return preset->initWithParticleCount(count); });
}

// Goes through initWithParticleCount, so a preset gets the same setup with its default count as
// with one chosen by the caller.
template <ParticlePresetKind Kind>
bool ParticlePreset<Kind>::init() {
    return initWithParticleCount(kPresets[static_cast<size_t>(Kind)].defaultCount);
}

template <ParticlePresetKind Kind>
bool ParticlePreset<Kind>::initWithParticleCount(int32_t count) {
    // Has to come first: the base resets the emitter mode and blend function, which would undo
    // preset values set earlier. If it fails, no preset value is applied.
    if (!ParticleSystemQuad::initWithParticleCount(count)) {
        return false;
    }
    const PresetParameters& p = kPresets[static_cast<size_t>(Kind)];
    // SUN turns additive before its texture arrives, so applyTextureBlend leaves opacityModifyRGB
    // false. The other additive kinds get their texture under the premultiplied default, which
    // sets that flag when the texture is premultiplied.
    if (Kind == ParticlePresetKind::SUN) {
        setBlendAdditive(true);
    }
    // Read once, so a later change of window size does not move the emitter or its spread.
    const Size window = Director::getInstance()->getWinSize();
    duration = p.duration;
    emitterMode = Mode::GRAVITY;
    gravity = p.gravity;
    speed = p.speed;
    speedVar = p.speedVar;
    radialAccel = p.radialAccel;
    radialAccelVar = p.radialAccelVar;
    tangentialAccel = p.tangentialAccel;
    tangentialAccelVar = p.tangentialAccelVar;
    angle = p.angle;
    angleVar = p.angleVar;
    setPosition(InWindow(p.position, window));
    posVar = InWindow(p.posVar, window);
    life = p.life;
    lifeVar = p.lifeVar;
    startSize = p.startSize;
    startSizeVar = p.startSizeVar;
    // Makes initParticle give the particles no size change over their life.
    endSize = START_SIZE_EQUAL_TO_END_SIZE;
    startColor = p.startColor;
    startColorVar = p.startColorVar;
    endColor = p.endColor;
    endColorVar = p.endColorVar;
    // Uses the actual total, so the density follows the count. Fire with 250 particles and divisor
    // 3 emits about 83 per second, which over its 3 second life keeps the pool roughly full;
    // explosion emits at 7000 per second for 0.1 seconds, enough for its 700.
    emissionRate = p.emissionDivisor != 0.0f ? static_cast<float>(totalParticles) / p.emissionDivisor : p.emissionFixed;
    // A missing texture does not fail the initialisation; the system just keeps the texture it
    // had, if any.
    if (Texture2D* spot = BuiltInSpot()) {
        setTexture(spot);
    }
    // Comes after setTexture because the non-additive choice looks at the texture's alpha; with no
    // texture it would take the premultiplied function.
    setBlendAdditive(p.additive);
    return true;
}

// The member definitions are visible only in this source file, so a new kind needs its own
// instantiation here or its users will not link.
template class ParticlePreset<ParticlePresetKind::EXPLOSION>;
template class ParticlePreset<ParticlePresetKind::FIRE>;
template class ParticlePreset<ParticlePresetKind::FIREWORKS>;
template class ParticlePreset<ParticlePresetKind::FLOWER>;
template class ParticlePreset<ParticlePresetKind::GALAXY>;
template class ParticlePreset<ParticlePresetKind::METEOR>;
template class ParticlePreset<ParticlePresetKind::RAIN>;
template class ParticlePreset<ParticlePresetKind::SMOKE>;
template class ParticlePreset<ParticlePresetKind::SNOW>;
template class ParticlePreset<ParticlePresetKind::SPIRAL>;
template class ParticlePreset<ParticlePresetKind::SUN>;

}  // namespace mirel2d
