/*
 * Draws a trail as instances of a strip mesh, each fed by three consecutive trail points.
 * InitFromData decides between shader and processor drawing and samples the colour curve;
 * UpdateFrame then copies the trail into a ring of points. Render either uploads and queues the
 * tube's own draw or hands it to the merger, which calls back through WriteInstances,
 * WriteInstanceValues and QueueInstanced. What a group takes from its first tube must be part of
 * the merge key, since the other tubes' values for it are not sent.
 */
#include "engine/world/effects/gpu_poly_tube_fx.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "engine/game/engine_interfaces.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/shader_variant_material.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/polytube_fx_data.h"

namespace zubo::world {
namespace {

constexpr const char* kGpuPolyTubeEffect = "common\\pipeline\\gpu_polytube.fx";
// About 1/31, so that the 32 samples span the curve: the last falls at 31 * 0.032258 = 0.999998,
// just inside 1.
constexpr float kColorKeyStep = 0.032258f;

// The shader values a tube sets each frame, in the order of their names; the names are hashed once.
enum ShaderParam : size_t { kWorldParam, kColorParam, kLengthLifeParam, kForwardParam, kColorKeyParam, kAlphaParam };
// The order must match ShaderParam, whose values index both this table and the hashed ids.
constexpr const char* kShaderParams[] = {"InstWorldMat", "InstColor_g", "length_life_info",
                                         "CamForward",   "color_key",   "script_alpha"};
constexpr size_t kShaderParamCount = std::size(kShaderParams);

void SetParam(render::IMaterial& material, ShaderParam param, const float* values, uint32_t floats) {
    // Filled on the first call and shared by all tubes afterwards.
    static const std::array<uint32_t, kShaderParamCount> ids = [] {
        std::array<uint32_t, kShaderParamCount> hashes{};
        for (size_t i = 0; i < kShaderParamCount; ++i)
            hashes[i] = common::HashString(kShaderParams[i]);
        return hashes;
    }();
    material.SetFloatArray(ids[param], values, floats, kShaderParams[param]);
}

// Continues the line from next through from by one equal step: values 3 and 5 give 2 * 3 - 5 = 1.
// This applies to every float, so distance, birth time and half width are carried on as well as
// position. The copies require the point type to stay exactly eleven packed floats.
GpuPolyTubePoint Extrapolate(const GpuPolyTubePoint& from, const GpuPolyTubePoint& next) {
    float a[11], b[11];
    std::memcpy(a, &from, sizeof a);
    std::memcpy(b, &next, sizeof b);
    for (int i = 0; i < 11; ++i)
        a[i] = 2.0f * a[i] - b[i];
    GpuPolyTubePoint out;
    std::memcpy(&out, a, sizeof out);
    return out;
}

}  // namespace

// Returns false for the wrong kind of data or when the description or node limit is refused. A
// tube that merely lacks its material or texture still initialises and is stopped in Render.
bool GpuPolyTubeFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kPolyTube || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& tube = static_cast<const PolytubeFxData&>(*data);
    if (!CopyDescription(tube) || !TakeNodeLimit())
        return false;
    FinishInit();
    // Tested before the mid point limit and the colour keys below, which serve the shader path
    // alone.
    gpuEnabled = IsGpuEligible();
    // What the shader cannot draw the processor does, with its own texture.
    if (!gpuEnabled)
        return PrepareProcessorDrawing(tube);
    // The largest mesh has five pieces: more mid points are drawn as four.
    midIntrpSum = std::min(midIntrpSum, kMidPointLimit);
    colorKeys = {};
    if (color.GetKeyCount() > 0) {
        for (int32_t i = 0; i < kKeyCount; ++i) {
            // The packed colour has alpha in the top byte, then red, green and blue; the key
            // stores red, green, blue, alpha. 0x80FF4000 becomes about 1.0, 0.25, 0.0, 0.5.
            const uint32_t c = color.Evaluate(static_cast<float>(i) * kColorKeyStep);
            colorKeys[static_cast<size_t>(i)] = {
                static_cast<float>(c >> 16 & 0xFF) / 255.0f, static_cast<float>(c >> 8 & 0xFF) / 255.0f,
                static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24 & 0xFF) / 255.0f};
        }
    }
    // The colour keys, the variant and the texture: what a group draws with from its first trail.
    std::vector<float> shared;
    for (const Float4& key : colorKeys)
        shared.insert(shared.end(), key.begin(), key.end());
    // The mid point count goes in after its clamp, so tubes that end up with the same mesh can
    // share a group. The texture hash is cut to 24 bits because a float holds whole numbers of
    // that size exactly; a full 32-bit hash would be rounded.
    shared.insert(shared.end(),
                  {static_cast<float>(colorStyle), static_cast<float>(texStyle), static_cast<float>(textureClockRotate),
                   static_cast<float>(allignment), static_cast<float>(midIntrpSum), static_cast<float>(tube.blendMode),
                   static_cast<float>(common::HashString(tube.texture) & 0xFFFFFFu)});
    sharedValues = HashMergeValues(shared.data(), shared.size() * sizeof(float));
    // Without its material or draw item (no renderer, no texture) the tube draws nothing.
    if (PrepareGpuMaterial())
        PrepareDrawing(tube.texture, tube.blendMode);
    return true;
}

// Needs gpuMaterial to be set already, as it is used without a test; InitFromData calls this only
// after PrepareGpuMaterial succeeds.
bool GpuPolyTubeFx::PrepareDrawing(const char* texturePath, int32_t blendMode) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr || texturePath == nullptr || texturePath[0] == '\0')
        return false;
    texture = renderer->LoadTexture(texturePath, 1, 0, 0, nullptr, 0);
    if (texture == nullptr || !draw.Prepare(texture, blendMode, false))
        return false;
    gpuMaterial->SetTransparentMode(0);
    draw.GetContext()->SetMaterial(gpuMaterial);
    // The item keeps a pointer to this tube's member, so the tube must outlive any use of the
    // item.
    draw.GetContext()->GetDrawInputs().geometryRenderer = &instances;
    return true;
}

// The base class moves and ages the trail first; the copy then takes this frame's points.
void GpuPolyTubeFx::UpdateFrame() {
    PolyTubeFx::UpdateFrame();
    if (gpuEnabled)
        TakeTrailPoints();
}

void GpuPolyTubeFx::TakeTrailPoints() {
    // The whole trail is copied anew each frame from slot 0, so nothing in the ring has to be kept
    // between frames. The ring grows when needed and is not shrunk here: 10 points need at least
    // 11 slots.
    const uint32_t count = trail.ring.GetCount();
    // One slot stays free: the newest index points past the last point.
    if (ring.size() < size_t{count} + 1)
        ring.resize(size_t{count} + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const PolyTubeNode& node = trail.ring.At(i);
        ring[i] = {node.position, node.side, node.distance, node.birthTime, node.halfWidth, {0.0f, 0.0f}};
    }
    oldest = 0;
    newest = count;
    // These distances must come from the same trail state as the points, because GetInstanceValues
    // sends them as the range the point distances lie in.
    startLength = trail.tailDistance;
    endLength = trail.totalLength;
}

// The merger may still hold this tube for a group, so the entry has to go before the object does.
GpuPolyTubeFx::~GpuPolyTubeFx() { SfxRenderMerger::Instance().Forget(static_cast<IInstancedSfx&>(*this)); }

void GpuPolyTubeFx::Render(render::ISceneContext& queue, bool visible) {
    // Stays 0 on each early return. A merged tube gets its number later, in WriteInstances.
    drawnInstances = 0;
    if (!gpuEnabled) {
        PolyTubeFx::Render(queue, visible);
        return;
    }
    if (!visible || state == kInactive || state == kShutdown || !IsRenderable())
        return;
    // Must precede GetInstancedMergeKey and WriteSharedParams, which both read cameraForward.
    UpdateCameraForward();
    const uint32_t count = GetInstanceCount();
    render::RenderContext* item = draw.GetContext();
    if (count == 0 || item == nullptr || gpuMaterial == nullptr)
        return;
    // Counts strip pieces: 4 mid points and 10 instances add (4 + 1) * 10 = 50. Merged tubes are
    // counted here too, before they are handed over.
    render::GetFrameDrawStatistics().polyTubeSegments += (midIntrpSum + 1) * count;
    if (WorldController::Instance().GetIsSfxMergeRender() && CanMergeGpu() && !IsForegroundBypass()) {
        // Remembered for WriteInstances, because the merger writes the streams after this call has
        // returned.
        mergedInstances = count;
        SfxRenderMerger::Instance().AddGpuPolyTube(*this, GetInstancedMergeKey(), count, queue);
        return;
    }
    for (std::vector<Point>& stream : streams)
        stream.resize(count);
    // The three streams hold the first, second and third point of each instance, so they need
    // equal lengths.
    WriteInstancePoints(streams[0].data(), streams[1].data(), streams[2].data(), count);
    if (!instances.Upload(streams[0].data(), streams[1].data(), streams[2].data(), count))
        return;
    const InstanceValues values = GetInstanceValues();
    SetParam(*gpuMaterial, kWorldParam, values.world, 12);
    SetParam(*gpuMaterial, kColorParam, values.color, 4);
    SetParam(*gpuMaterial, kLengthLifeParam, values.lengthLife, 4);
    WriteSharedParams();
    QueueItem(queue);
    drawnInstances = count;
}

void GpuPolyTubeFx::QueueItem(render::ISceneContext& queue) {
    render::RenderContext* item = draw.GetContext();
    // Set for every draw: n mid points split a segment into n + 1 pieces.
    instances.SetPieces(midIntrpSum + 1);
    item->GetDrawInputs().geometryRenderer = &instances;
    // Identity, because the placement reaches the shader through InstWorldMat; a matrix here as
    // well would be a second source of it.
    item->SetWorldMatrix(Matrix::Identity().Data());
    item->SetQueueId(drawObject.level);
    queue.AddRenderContext(item);
}

GpuPolyTubeFx::InstanceValues GpuPolyTubeFx::GetInstanceValues() const {
    InstanceValues values{};
    // The matrix the trail's nodes are placed by, as the processor draws them, a column a row with the
    // translation last.
    const Matrix world = GetDrawMatrix();
    for (int c = 0; c < 3; ++c) {
        // Each group of four floats is one matrix column, so the translation row lands in elements
        // 3, 7 and 11.
        for (int r = 0; r < 4; ++r)
            values.world[4 * c + r] = world.m[r][c];
    }
    // The effect's own colour over its life, separate from the keys along the trail. No keys give
    // opaque white, and a life span of 0 reads the curve at 0 instead of dividing by zero.
    const uint32_t effect =
        color.GetKeyCount() > 0 ? color.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f) : 0xFFFFFFFFu;
    values.color[0] = static_cast<float>(effect >> 16 & 0xFF) / 255.0f;
    values.color[1] = static_cast<float>(effect >> 8 & 0xFF) / 255.0f;
    values.color[2] = static_cast<float>(effect & 0xFF) / 255.0f;
    values.color[3] = static_cast<float>(effect >> 24 & 0xFF) / 255.0f;
    values.lengthLife[0] = startLength;
    // The small addition keeps the length from being 0 when both ends of the trail coincide.
    values.lengthLife[1] = endLength - startLength + 0.001f;
    values.lengthLife[2] = curTime;
    values.lengthLife[3] = sectionLifespan;
    return values;
}

// Nothing here is sent per tube. A value added to this method must also enter GetInstancedMergeKey
// or sharedValues, or tubes that differ in it would be drawn with the first one's.
void GpuPolyTubeFx::WriteSharedParams() {
    const float forward[4] = {cameraForward.x, cameraForward.y, cameraForward.z, 0.0f};
    const float alpha[4] = {alphaPercent, 0.0f, 0.0f, 0.0f};
    SetParam(*gpuMaterial, kForwardParam, forward, 4);
    SetParam(*gpuMaterial, kColorKeyParam, colorKeys[0].data(), 4 * kKeyCount);
    SetParam(*gpuMaterial, kAlphaParam, alpha, 4);
}

// Floats enter as bits, so alpha and camera direction must match exactly for two tubes to group.
// The colour keys, styles and texture come in through sharedValues.
uint32_t GpuPolyTubeFx::GetInstancedMergeKey() const {
    return ComputeInstancedMergeKey(
        nameHash, {sharedValues, static_cast<uint32_t>(kind), static_cast<uint8_t>(renderBias),
                   static_cast<uint32_t>(drawObject.level), MergeKeyBits(alphaPercent), midIntrpSum,
                   MergeKeyBits(cameraForward.x), MergeKeyBits(cameraForward.y), MergeKeyBits(cameraForward.z)});
}

// The slot count may exceed this tube's instances; WriteInstancePoints limits it and leaves the
// remaining slots untouched.
void GpuPolyTubeFx::WriteInstances(uint8_t* const* streams, uint32_t slots) {
    WriteInstancePoints(reinterpret_cast<Point*>(streams[0]), reinterpret_cast<Point*>(streams[1]),
                        reinterpret_cast<Point*>(streams[2]), slots);
    drawnInstances = mergedInstances;
}

// The array order, length and life, world, colour, must be the one QueueInstanced reads: 4, 12 and
// 4 floats.
void GpuPolyTubeFx::WriteInstanceValues(float* const* arrays) {
    const InstanceValues values = GetInstanceValues();
    std::memcpy(arrays[0], values.lengthLife, sizeof values.lengthLife);
    std::memcpy(arrays[1], values.world, sizeof values.world);
    std::memcpy(arrays[2], values.color, sizeof values.color);
}

// Runs on the group's first tube, with its material, draw item and buffers serving all members.
// The arrays hold one entry a tube: 3 tubes send 12, 36 and 12 floats.
void GpuPolyTubeFx::QueueInstanced(render::ISceneContext& queue, const InstancedGroup& group) {
    if (gpuMaterial == nullptr || draw.GetContext() == nullptr ||
        !instances.Upload(reinterpret_cast<const Point*>(group.streams[0]),
                          reinterpret_cast<const Point*>(group.streams[1]),
                          reinterpret_cast<const Point*>(group.streams[2]), group.instances, group.streams[3]))
        return;
    SetParam(*gpuMaterial, kLengthLifeParam, group.arrays[0], 4 * group.effects);
    SetParam(*gpuMaterial, kWorldParam, group.arrays[1], 12 * group.effects);
    SetParam(*gpuMaterial, kColorParam, group.arrays[2], 4 * group.effects);
    WriteSharedParams();
    QueueItem(queue);
}

// The shader path takes only a dist curve with a single key whose value is exactly 0, sampled at
// the middle of its span, and no custom material.
bool GpuPolyTubeFx::IsGpuEligible() const {
    if (customMaterial || dist.GetKeyCount() != 1)
        return false;
    return dist.Evaluate(dist.firstTime + 0.5f * dist.span) == 0.0f;
}

GpuPolyTubeFx::Macros GpuPolyTubeFx::GetMacros() const {
    static const char* const kColors[] = {"PL_COLOR_CONTROL_LENGTH", "PL_COLOR_CONTROL_TIME",
                                          "PL_COLOR_CONTROL_MODE_LIFE"};
    static const char* const kTextures[] = {"TEX_CONTROL_FULL", "TEX_CONTROL_PART", "TEX_CONTROL_MOVE"};
    static const char* const kRotations[] = {"TEX_ROTATE_MODE_0", "TEX_ROTATE_MODE_90", "TEX_ROTATE_MODE_180",
                                             "TEX_ROTATE_MODE_270"};
    Macros macros;
    // A style outside the table gives a null macro value instead of reading past its end.
    macros.colorControl = colorStyle < 3 ? kColors[colorStyle] : nullptr;
    macros.texControl = texStyle < 3 ? kTextures[texStyle] : nullptr;
    macros.texRotate = textureClockRotate < 4 ? kRotations[textureClockRotate] : nullptr;
    // Alignment and mid points have two variants each, so every value maps to one: 0 against the
    // rest, and none against one or more.
    macros.align = allignment == 0 ? "ALIGN_MODE_CAM" : "ALIGN_MODE_OTHER";
    macros.inter = midIntrpSum < 1 ? "INTER_MODE_FALSE" : "INTER_MODE_TRUE";
    return macros;
}

// Relies on midIntrpSum and the styles being final, since the variant is chosen once here.
bool GpuPolyTubeFx::PrepareGpuMaterial() {
    const Macros chosen = GetMacros();
    gpuMaterial = CreateShaderVariantMaterial(kGpuPolyTubeEffect, {{"PL_COLOR_CONTROL_MODE", chosen.colorControl},
                                                                   {"TEX_CONTROL_MODE", chosen.texControl},
                                                                   {"TEX_ROTATE_MODE", chosen.texRotate},
                                                                   {"ALIGN_MODE", chosen.align},
                                                                   {"INTER_MODE", chosen.inter}});
    return gpuMaterial != nullptr;
}

void GpuPolyTubeFx::ReleaseResources() {
    // The merger lets go first, while the draw item, instances and material it could still call
    // for exist.
    SfxRenderMerger::Instance().Forget(static_cast<IInstancedSfx&>(*this));
    mergedInstances = 0;
    // The draw item refers to the instances and the material, so it is released before them.
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    instances.Release();
    if (gpuMaterial != nullptr)
        gpuMaterial->Release();
    gpuMaterial = nullptr;
    // From here Render takes the base class path until another InitFromData turns the shader path
    // on.
    gpuEnabled = false;
    PolyTubeFx::ReleaseResources();
}

// Replaces the contents with empty points and resets both indices, so the point count becomes 0.
void GpuPolyTubeFx::ResizeRing(uint32_t capacity) {
    ring.assign(capacity, Point{});
    newest = oldest = 0;
}

uint32_t GpuPolyTubeFx::GetPointCount() const {
    const auto capacity = static_cast<uint32_t>(ring.size());
    // Adding the capacity keeps the unsigned difference from wrapping below zero: capacity 8,
    // newest 2 and oldest 6 give (2 + 8 - 6) % 8 = 4. Equal indices mean empty, which is why a
    // ring must keep one slot free.
    return capacity == 0 ? 0 : (newest + capacity - oldest) % capacity;
}

uint32_t GpuPolyTubeFx::GetInstanceCount() const {
    const uint32_t points = GetPointCount();
    if (points <= 1)
        return 0;
    // Five points give 3 instances with mid points and 4 without. Two points always give one plain
    // segment, as the curved form needs more than two. WriteInstancePoints must make the same
    // choice.
    return midIntrpSum >= 1 && points > 2 ? points - 2 : points - 1;
}

// Numbers the trail with one made-up point at each end. For stored points A, B, C, D, index 0 is
// 2A - B, 1 to 4 are A to D, and 5 is 2D - C. Needs at least two stored points.
GpuPolyTubePoint GpuPolyTubeFx::ExtendedPoint(int64_t index) const {
    const auto points = static_cast<int64_t>(GetPointCount());
    if (index == 0)
        return Extrapolate(GetRingPoint(oldest), GetRingPoint(oldest + 1));
    if (index == points + 1)
        return Extrapolate(GetRingPoint(oldest + static_cast<uint32_t>(points) - 1),
                           GetRingPoint(oldest + static_cast<uint32_t>(points) - 2));
    return GetRingPoint(oldest + static_cast<uint32_t>(index - 1));
}

void GpuPolyTubeFx::WriteInstancePoints(Point* stream4, Point* stream6, Point* stream7, uint32_t count) const {
    // Limits the caller's count to what the trail can fill; with no instances nothing is written.
    count = std::min(count, GetInstanceCount());
    const bool extended = midIntrpSum >= 1 && GetPointCount() > 2;
    for (uint32_t i = 0; i < count; ++i) {
        // The three points slide by one each instance, starting from the made-up point. For A to E
        // the instances are (2A - B, A, B), (A, B, C) and (B, C, D), so neighbours share points
        // and the curve has a point before A to take its direction from.
        if (extended) {
            stream4[i] = ExtendedPoint(i);
            stream6[i] = ExtendedPoint(i + 1);
            stream7[i] = ExtendedPoint(i + 2);
        } else {
            // Indices wrap around the ring.
            stream4[i] = GetRingPoint(oldest + i);
            stream6[i] = GetRingPoint(oldest + i + 1);
            stream7[i] = GetRingPoint(oldest + i + 2);
        }
    }
}

}  // namespace zubo::world
