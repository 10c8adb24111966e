/*
 * Turns live particles into vertices and queues them for drawing. PrepareDrawing fixes the
 * texture, sprite settings and draw item, and the per-frame path starts at Render once BeginRender
 * lets it through. From there an effect either fills and queues a pool block of its own, or
 * registers with the merger and has its vertices written and queued through WriteMerged and
 * QueueMerged. Both routes share FillVertices, whose byte offsets must agree with GetFormatStride.
 * The material colour takes part in merging, so a change of it drops the merge key.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/math3d/rect.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/particle_poly.h"
#include "engine/world/space/world_options.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/sprite_blend_check.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "engine/world/sfx/texture_trim_info.h"

namespace zubo::world {
namespace {

// A particle at the end of its life shows the last frame, not the first again.
constexpr float kSpriteLastFrameBias = 0.0001f;
// In seconds, while sheet times are in milliseconds; PrepareDrawing replaces lifespans shorter
// than this.
constexpr float kSpriteMinimumLifespan = 0.01f;

// The block is addressed as raw bytes, so copying avoids any demand on the alignment of the
// target.
void PutParticleBytes(uint8_t* at, const void* value, size_t bytes) { std::memcpy(at, value, bytes); }

// Three floats are gathered first so that exactly 12 bytes are written, whatever the layout of
// Vector3.
void PutParticleVector(uint8_t* at, const Vector3& v) {
    const float values[3] = {v.x, v.y, v.z};
    PutParticleBytes(at, values, sizeof values);
}

void PutParticleWord(uint8_t* at, uint32_t word) { PutParticleBytes(at, &word, sizeof word); }

void PutParticleUv(uint8_t* at, float u, float v) {
    const float values[2] = {u, v};
    PutParticleBytes(at, values, sizeof values);
}

// The order left, top, right, bottom is what FillVertices relies on when it swaps entries 0 and 2
// or 1 and 3 for a flip.
std::array<float, 4> RectWords(const math3d::_Rect<float>& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

// The sums behind the sizes: position 12, normal 12, colour 4 and coordinates 8 make 36. Two
// frames add an alpha word and a second coordinate pair, giving 48. Soft adds the particle's
// position and frame index (16), giving 52 or 64; custom adds four slot words to 36. An unknown
// format gives 0, on which FillVertices writes nothing.
uint32_t ParticlePoly::GetFormatStride(int32_t format) {
    switch (format) {
        case kPlainFormat:
            return 36;
        case kSpriteBlendFormat:
            return 48;
        case kSoftFormat:
        case kCustomFormat:
            return 52;
        case kSoftSpriteBlendFormat:
            return 64;
        default:
            return 0;
    }
}

// A custom material outranks the other settings: with one, sprite blending and soft do not alter
// the vertex layout.
int32_t ParticlePoly::GetVertexFormat() const {
    if (customMaterial.Get() != nullptr)
        return kCustomFormat;
    if (spriteBlend)
        return soft ? kSoftSpriteBlendFormat : kSpriteBlendFormat;
    return soft ? kSoftFormat : kPlainFormat;
}

// Starts by releasing the previous drawing, so it can be called again on the same effect. True
// means the texture was found; the draw item may still be unready, which Render checks for itself.
bool ParticlePoly::PrepareDrawing(const DrawingSettings& data) {
    ReleaseDrawing();
    spriteStartRandom = data.sprStartRandom;
    // A plain texture has no sprite animation, no sprite blending.
    sprWorkMode = 2;
    spriteSheet = false;
    spriteBlend = false;
    soft = data.soft && SfxSoftParticlesSupported();
    spriteTotalMs = 0.0f;
    customMaterial.SetComponent(data.shader);
    if (data.texture[0] == '\0') {
        common::LogError("Particle's texture is empty!");
        return false;
    }
    // A missing holder and a failed load both end as null here and share one error. Past that
    // check the holder is known to exist, so it is used without further tests.
    render::ITexture* loaded =
        data.loadedTexture != nullptr ? data.loadedTexture->Prepare(data.texture, data.decalTech) : nullptr;
    if (loaded == nullptr) {
        common::LogError("Failed to load particle's texture file %s!", data.texture);
        return false;
    }
    texture = loaded;
    // The effect's own reference, taken after both failure exits so that neither has one to give
    // back.
    texture->AddRef();
    loadedTexture = data.loadedTexture;
    atlasArea = data.loadedTexture->GetAtlasArea();
    customMaterial.Hold(data.loadedTexture->GetMaterial());
    spriteSheet = texture->GetTextureType() == render::kTextureTypeSprite;
    if (spriteSheet) {
        sprWorkMode = data.sprWorkMode;
        texture->SetCurTime(0.0f);
        // A negative duration counts as zero, which GetSpriteFrame treats as a sheet without time.
        spriteTotalMs = std::max(texture->GetDuration(), 0.0f);
        // Particles that live no time at all take the sheet's time.
        if (spriteTotalMs > 0.0f) {
            // The two limits are tested separately: with a sheet of 800 ms, a minimum of 0 and a
            // maximum of 2 seconds become 0.8 and 2.
            if (minLifespan < kSpriteMinimumLifespan)
                minLifespan = spriteTotalMs / 1000.0f;
            if (maxLifespan < kSpriteMinimumLifespan)
                maxLifespan = spriteTotalMs / 1000.0f;
        }
        texture->SetSpeedRate(sprSpeedRate);
        // Blending needs a second frame to blend towards. It is settled before draw.Prepare
        // because it goes into the choice of material there and of vertex format later.
        spriteBlend = data.isSprBlend && texture->GetFrameCount() >= 2;
        if (spriteBlend && sprWorkMode != 2)
            CheckSpriteBlend(sprWorkMode == 1, *texture, minLifespan, sprSpeedRate, *this);
    }
    if (!draw.Prepare(texture, blendMode, spriteBlend, customMaterial.Get(), soft))
        return true;
    ApplyFogSky(IsFogOn(), IsSkyOn());
    SetRenderObject(&drawObject);
    WriteLevel(true);
    return true;
}

void ParticlePoly::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    if (texture != nullptr)
        texture->SetSpeedRate(rate);
}

void ParticlePoly::OnProjectedSize(float ratio) {
    if (loadedTexture != nullptr)
        loadedTexture->AddProjectedSize(ratio);
}

// The merger forgets the effect before the draw item and texture go, since its callbacks into this
// effect use them.
void ParticlePoly::ReleaseDrawing() {
    loadedTexture = nullptr;
    SfxRenderMerger::Instance().Forget(*this);
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    customMaterial.Release();
}

void ParticlePoly::OnSceneMacros(const SceneMacro* macros, uint32_t count) {
    if (!customMaterial.TakeSceneMacros(draw.GetMaterial(), macros, count))
        return;
    // The level the effect was given (2D, fake decal, post process) stands; only the merge key goes.
    const bool placed = GetRenderObject() != nullptr;
    // Whether the effect was already placed is read before this, because SetRenderObject would
    // make a first placement look like an old one.
    if (draw.Prepare(texture, blendMode, spriteBlend, customMaterial.Get(), soft)) {
        ApplyFogSky(IsFogOn(), IsSkyOn());
        SetRenderObject(&drawObject);
    }
    if (placed)
        mergeKeyComputed = false;
    else
        WriteLevel(true);
}

const std::array<uint32_t, 4>& ParticlePoly::GetCustomSlots() { return customMaterial.GetSlots(draw.GetMaterial()); }

void ParticlePoly::KeepEffectColorName(const char* name) {
    // Clearing the whole buffer and copying at most 31 characters leaves the last byte zero, so
    // the name is terminated even when cut.
    std::memset(effectColorName, 0, sizeof effectColorName);
    if (name != nullptr)
        std::strncpy(effectColorName, name, sizeof effectColorName - 1);
    // The key is made from the kept text, so a longer name is hashed as its first 31 characters.
    // Zero marks no name and turns SetEffectColorParam into a no-op.
    effectColorHash = effectColorName[0] != '\0' ? common::HashString(effectColorName) : 0;
}

void ParticlePoly::SetEffectColorParam(uint32_t argb) {
    if (effectColorHash == 0)
        return;
    // Another colour merges with other effects.
    if (draw.SetColorParam(effectColorHash, effectColorName, argb))
        mergeKeyComputed = false;
}

// Mode 0 stretches the sheet over the particle's life, mode 1 plays it by age, and other modes
// hold the start time. With 800 ms in total and a start of 100, half a life gives 500 in mode 0;
// an age of 1.5 seconds at rate 1 gives 1600 in mode 1, which wraps to 0.
ParticlePoly::SpriteFrame ParticlePoly::GetSpriteFrame(const Particle& particle, bool plainFormat) const {
    SpriteFrame frame;
    if (!spriteSheet || texture == nullptr) {
        frame.rect = SfxRenderRes::MapRectToAtlas(atlasArea, frame.rect);
        frame.next = frame.rect;
        return frame;
    }
    float fraction = particle.lifeFraction;
    // With a start of 0, a fraction of 1 would give exactly the total time and wrap to 0. The bias
    // turns 800 into 799.92, which stays in the last frame.
    if (plainFormat && fraction >= 1.0f)
        fraction -= kSpriteLastFrameBias;
    const float start = particle.instance != nullptr ? particle.instance->spriteStartMs : 0.0f;
    float time = start;
    if (sprWorkMode == 0)
        time = fraction * spriteTotalMs + start;
    else if (sprWorkMode == 1)
        time = particle.age * 1000.0f * sprSpeedRate + start;
    // A sheet without time shows its first frame.
    time = spriteTotalMs > 0.0f ? std::fmod(time, spriteTotalMs) : 0.0f;
    const float into = SfxRenderRes::GetSpriteFrameRect(*texture, atlasArea, time, frame.rect);
    frame.index = texture->GetFrameAtTime(time);
    // A quarter of the way into the frame leaves 0.75 * 255, cut to 191. The clamp keeps the
    // weight within one byte, as FillVertices shifts it into the top byte of a colour.
    frame.weight = static_cast<uint32_t>(std::clamp(1.0f - into, 0.0f, 1.0f) * 255.0f);
    if (spriteBlend) {
        render::ITexture* frameTexture = nullptr;
        math3d::_Rect<float> next{0.0f, 0.0f, 1.0f, 1.0f};
        // Only the rectangle is used from this call; it is mapped into the atlas area afterwards.
        texture->GetNextFrameByTime(time, &frameTexture, &next);
        frame.next = SfxRenderRes::MapRectToAtlas(atlasArea, RectWords(next));
    } else {
        frame.next = frame.rect;
    }
    return frame;
}

// The cast holds only while the struct is exactly as large as the format's stride, hence the
// assertion.
uint32_t ParticlePoly::FillPlain(PlainVertex* vertices, int32_t count, const BillboardAxes& axes) {
    static_assert(sizeof(PlainVertex) == 36);
    return FillVertices(reinterpret_cast<uint8_t*>(vertices), kPlainFormat, count, axes);
}

// Render sizes its block by this and FillVertices steps by it, so the trim must not change between
// the two.
uint32_t ParticlePoly::GetVerticesPerParticle() const {
    if (trim == nullptr)
        return 4;
    return trim->insideTrimming ? TextureTrimInfo::kInsidePoints : trim->pointsNumPerFrame;
}

uint32_t ParticlePoly::GetTrianglesPerParticle() const {
    return trim != nullptr ? static_cast<uint32_t>(trim->indices.size() / 3) : 2;
}

// Walks from the first particle because GetLook may pass the previous colour on, so the last
// particle alone could give another answer. The start colour and the clamp of the count match
// FillVertices, and no particles give opaque white.
uint32_t ParticlePoly::LastLookColor(int32_t count) const {
    count = std::min({count, liveCount, capacity});
    uint32_t color = 0xFFFFFFFFu;
    for (int32_t i = 0; i < count; ++i)
        color = GetLook(*particles[static_cast<size_t>(i)], color).color;
    return color;
}

// The caller provides room for count * GetVerticesPerParticle() vertices of the format's stride,
// and for the outline's indices if it passes an index pointer. An unknown format or no particles
// returns opaque white.
uint32_t ParticlePoly::FillVertices(uint8_t* out, int32_t format, int32_t count, const BillboardAxes& axes,
                                    uint16_t* indices, uint32_t baseVertex) {
    const uint32_t stride = GetFormatStride(format);
    count = std::min({count, liveCount, capacity});
    uint32_t color = 0xFFFFFFFFu;
    if (stride == 0)
        return color;
    const std::array<uint32_t, 4> slots = format == kCustomFormat ? GetCustomSlots() : std::array<uint32_t, 4>{};
    const bool plain = format == kPlainFormat || format == kCustomFormat;
    const bool twoFrames = format == kSpriteBlendFormat || format == kSoftSpriteBlendFormat;
    const Vector3 normal{0.0f, 0.0f, -1.0f};
    const bool flipFollowsGpu = GetWorldSwitches().sfxTextureFlipGpu;
    const uint32_t perParticle = GetVerticesPerParticle();
    // Points are stored frame after frame: 24 points at 6 a particle are 3 outlines, so frame
    // index 3 falls back to outline 0.
    const uint32_t outlineFrames = trim != nullptr ? static_cast<uint32_t>(trim->points.size()) / perParticle : 0;
    for (int32_t i = 0; i < count; ++i) {
        Particle& particle = *particles[static_cast<size_t>(i)];
        const Look look = GetLook(particle, color);
        // Carried into the next GetLook call, which may keep it, and returned after the last
        // particle.
        color = look.color;
        Vector3 corners[4];
        ComputeQuadCorners(particle, look, axes, corners);
        const SpriteFrame frame = GetSpriteFrame(particle, plain);
        // A flip swaps the left and right of each rectangle where the GPU flips textures itself, its top
        // and bottom elsewhere.
        const bool flipSides = textureFlip && flipFollowsGpu;
        const bool flipRows = textureFlip && !flipFollowsGpu;
        const float left = flipSides ? frame.rect[2] : frame.rect[0];
        const float right = flipSides ? frame.rect[0] : frame.rect[2];
        const float nextLeft = flipSides ? frame.next[2] : frame.next[0];
        const float nextRight = flipSides ? frame.next[0] : frame.next[2];
        const float top = flipRows ? frame.rect[3] : frame.rect[1];
        const float bottom = flipRows ? frame.rect[1] : frame.rect[3];
        const float nextTop = flipRows ? frame.next[3] : frame.next[1];
        const float nextBottom = flipRows ? frame.next[1] : frame.next[3];
        // The same corner order as ComputeQuadCorners: left top, right top, right bottom, left
        // bottom.
        const float us[4] = {left, right, right, left};
        const float vs[4] = {top, top, bottom, bottom};
        const float nextUs[4] = {nextLeft, nextRight, nextRight, nextLeft};
        const float nextVs[4] = {nextTop, nextTop, nextBottom, nextBottom};
        // The outline of the particle's frame; a frame past those the outline gives takes the first's.
        const Vector2* outline = nullptr;
        if (trim != nullptr)
            outline = &trim->points[size_t{frame.index < outlineFrames ? frame.index : 0} * perParticle];
        const Vector3 across = corners[1] - corners[0];
        const Vector3 down = corners[3] - corners[0];
        const uint32_t alpha = look.color >> 24;
        for (uint32_t c = 0; c < perParticle; ++c) {
            Vector3 position = outline != nullptr ? Vector3{} : corners[c];
            float u = outline != nullptr ? 0.0f : us[c];
            float v = outline != nullptr ? 0.0f : vs[c];
            if (outline != nullptr) {
                const Vector2& p = outline[c];
                // Outline points are fractions of the quad: (0.5, 0.25) lies half way across and a
                // quarter down. The texture coordinates use the same fractions between the already
                // flipped edges, so a flip carries over to outlines.
                position = corners[0] + across * p.x + down * p.y;
                u = left + p.x * (right - left);
                v = top + p.y * (bottom - top);
            }
            // Particle 2, vertex 1 of quads in format 1 starts at (4 * 2 + 1) * 36 = 324 bytes.
            uint8_t* vertex = out + (size_t{perParticle} * static_cast<size_t>(i) + c) * stride;
            PutParticleVector(vertex, position);
            // These 12 bytes exist in each format; only format 3 fills them with zeros, while
            // format 4 keeps the constant normal.
            if (format == kSoftFormat)
                std::memset(vertex + 12, 0, 12);
            else
                PutParticleVector(vertex + 12, normal);
            if (twoFrames) {
                // The frame weight rides in the colour's top byte, the alpha in all four of the next word.
                PutParticleWord(vertex + 24, ToDeviceColor((look.color & 0x00FFFFFFu) | frame.weight << 24));
                // For colour 0x80FF8040 and weight 191 the previous word is built from 0xBFFF8040
                // and this one is 0x80808080. Its four bytes are equal, so it needs no device
                // colour conversion.
                PutParticleWord(vertex + 28, alpha * 0x01010101u);
                PutParticleUv(vertex + 32, u, v);
                PutParticleUv(vertex + 40, nextUs[c], nextVs[c]);
            } else {
                PutParticleWord(vertex + 24, ToDeviceColor(look.color));
                PutParticleUv(vertex + 28, u, v);
            }
            if (format == kSoftFormat || format == kSoftSpriteBlendFormat) {
                // The soft data follows the coordinates, which end at 36 with one frame and at 48
                // with two. Each vertex of a particle repeats the same centre position and frame
                // index.
                const uint32_t at = format == kSoftFormat ? 36 : 48;
                PutParticleVector(vertex + at, particle.position);
                PutParticleWord(vertex + at + 12, frame.index);
            } else if (format == kCustomFormat) {
                PutParticleBytes(vertex + 36, slots.data(), sizeof slots);
            }
        }
        if (outline != nullptr && indices != nullptr) {
            const size_t perIndices = trim->indices.size();
            // With base vertex 100, 8 points a particle and particle 2, this is 116, so outline
            // index 3 becomes 119. The sums must fit 16 bits, since the cast drops anything
            // higher.
            const uint32_t first = baseVertex + perParticle * static_cast<uint32_t>(i);
            for (size_t j = 0; j < perIndices; ++j)
                indices[perIndices * static_cast<size_t>(i) + j] = static_cast<uint16_t>(first + trim->indices[j]);
        }
    }
    return color;
}

// Without scene services or a node the matching rotation stays the identity, so axes are still
// produced.
ParticlePoly::BillboardAxes ParticlePoly::GetFrameAxes() {
    math3d::Matrix3 camera = math3d::Matrix3::Identity();
    if (ISfxSceneServices* services = GetSceneServices())
        services->GetCameraRotation(camera);
    math3d::Matrix3 world = math3d::Matrix3::Identity();
    if (ISpaceNode* node = GetSpaceNode())
        world = node->GetWorldRotation();
    return BuildBillboardAxes(camera, world);
}

void ParticlePoly::Submit(render::ISceneContext& context, const std::vector<render::ILightBase*>&) {
    Render(context, true);
}

bool ParticlePoly::BeginRender(bool visible) {
    // Reset before the checks, so a skipped frame reports no drawn particles.
    drawnCount = 0;
    if (!visible || state == kInactive || state == kShutdown || !IsRenderable())
        return false;
    fadeFactor = GetDistanceAlpha();
    if (fadeFactor == 0.0f)
        return false;
    // Comes after the cheap rejections, so a frame that draws nothing does not wait here, and
    // before the callers read any particles.
    SyncUpdateTask();
    if (ISpaceNode* node = GetSpaceNode())
        effectScale = node->GetWorldScale();
    return true;
}

void ParticlePoly::Render(render::ISceneContext& queue, bool visible) {
    if (!BeginRender(visible))
        return;
    UpdateProjectedSize();
    // Read only after BeginRender, because a running update may still change the number of live
    // particles.
    const int32_t count = GetParticlesToDraw();
    if (count <= 0 || !draw.IsReady())
        return;
    // A merged effect fills no vertices here, so LastLookColor works out the colour the fill will
    // return. It is set before GetMergeKey because a changed colour invalidates the key.
    if (JoinsMergedBatch()) {
        // The colour its material takes this frame is among the values it merges by.
        SetEffectColorParam(LastLookColor(count));
        SfxRenderMerger::Instance().AddParticlePoly(*this, GetMergeKey(), queue);
        return;
    }
    const int32_t format = GetVertexFormat();
    void* vertices = nullptr;
    int32_t block = -1;
    // Ten quads ask for 40 vertices and 20 triangles. The last argument is true for quads, which
    // use the pool's own indices; an outline writes its indices itself.
    render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetVertexBlock(
        static_cast<int32_t>(GetVerticesPerParticle()) * count, static_cast<int32_t>(GetTrianglesPerParticle()) * count,
        &vertices, &block, format, trim == nullptr);
    if (pool == nullptr || block < 0 || vertices == nullptr)
        return;
    void* indices = nullptr;
    if (trim != nullptr) {
        pool->GetIndexPointer(block, &indices);
        if (indices == nullptr)
            return;
    }
    // The fill must come before queueing, since it yields the colour the material takes. The base
    // vertex stays 0 because the block holds this effect alone.
    SetEffectColorParam(
        FillVertices(static_cast<uint8_t*>(vertices), format, count, GetFrameAxes(), static_cast<uint16_t*>(indices)));
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    QueueBlock(queue, pool, block, count);
}

// Effects with the foreground bypass stay out because QueueMerged queues the block with that flag
// off.
bool ParticlePoly::JoinsMergedBatch() {
    return WorldController::Instance().GetIsSfxMergeRender() && CanMerge() && !IsForegroundBypass();
}

// The block pointer is the start of the shared block, so the base vertex moves it: 40 vertices of
// format 1 are 1440 bytes. The index pointer is used as given and must already point at this
// effect's part. The count is limited to whole particles in the granted vertices, so 42 vertices
// hold 10 quads.
void ParticlePoly::WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) {
    const int32_t format = GetVertexFormat();
    const int32_t count = std::min(GetParticlesToDraw(), static_cast<int32_t>(vertexCount / GetVerticesPerParticle()));
    SetEffectColorParam(FillVertices(block + static_cast<size_t>(baseVertex) * GetFormatStride(format), format, count,
                                     GetFrameAxes(), indices, baseVertex));
    drawnCount = count;
}

// The whole shared block is queued with this effect's material, draw object and biases. The drawn
// count is left alone, as WriteMerged has set it.
void ParticlePoly::QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) {
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, false);
}

void ParticlePoly::QueueBlock(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block,
                              int32_t drawn) {
    // The identity matrix is right because the vertices are already in world space; the node's
    // transform would move them twice.
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, IsForegroundBypass());
    drawnCount = drawn;
}

// Acts on the draw item's present material, so it has to be repeated after each draw.Prepare that
// makes a new one.
void ParticlePoly::ApplyFogSky(bool fog, bool sky) {
    ApplyFogSkyMacros(fog, sky, GetSceneFogType(), draw.GetMaterial());
}

}  // namespace zubo::world
