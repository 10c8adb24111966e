/*
 * Records an emitter's path as nodes and draws a ribbon through them, alone or as part of a merged
 * batch. InitFromData copies the description, loads the texture, sets the node limit and then
 * takes the ring's first buffer. UpdateFrame leads to Record, which expires old nodes, adds new
 * ones and steps a sprite texture. Render refreshes the camera direction, fills samples and either
 * queues its own vertex block or joins SfxRenderMerger, whose callbacks WriteMerged and
 * QueueMerged finish the work from the same samples. lastTime marks the curTime up to which the
 * trail has been recorded.
 */
#include "engine/world/effects/poly_tube_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/poly_tube_node_pools.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/i_sfx_settings.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {
namespace {

constexpr float kWobbleTurn = 6.28318530718f;
// A pre-run of more steps than a minute of frames is not worth its time.
constexpr int32_t kMostPreRunSteps = 3600;

// The rows hold the scaled axes, so their lengths are the scales: a matrix scaled by 1, 2 and 3
// gives 3. Record passes the result to the trail's length test.
float LargestScale(const Matrix& m) {
    return std::max({m.GetRow(0).Length(), m.GetRow(1).Length(), m.GetRow(2).Length()});
}

// The technique and colour parameter names the materials take.
constexpr size_t kLongestMaterialName = 31;

}  // namespace

// Both names must be non-null, since strlen reads them. CopyDescription calls this before it
// writes a field, so a refused description leaves this class's values as they were.
bool AcceptsPolyTubeMaterialNames(const char* decalTech, const char* effectColorName, const char* effectName) {
    for (const char* materialName : {decalTech, effectColorName}) {
        if (std::strlen(materialName) > kLongestMaterialName) {
            common::LogError("%s: material name longer than %zu characters: %s", effectName, kLongestMaterialName,
                             materialName);
            return false;
        }
    }
    return true;
}

render::ITexture* LoadPolyTubeTexture(FxTexture& loaded, const char* name, const char* decalTech,
                                      const char* emptyMessage) {
    // An empty technique name goes in as null. A texture that was not prepared and one that
    // prepared to nothing both end as null, told apart by their messages alone.
    render::ITexture* texture = loaded.Prepare(name, decalTech[0] != '\0' ? decalTech : nullptr);
    if (!loaded.IsPrepared()) {
        common::LogError("polytube's virtual texture load failed!");
        return nullptr;
    }
    if (texture == nullptr)
        common::LogError("%s", emptyMessage);
    return texture;
}

PolyTubeFx::~PolyTubeFx() { ReleaseResources(); }

bool PolyTubeFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is checked before the downcast below, and the base is initialised only once the
    // kind fits.
    if (data == nullptr || data->GetKind() != SfxBaseData::kPolyTube || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& tube = static_cast<const PolytubeFxData&>(*data);
    // The order matters: the texture step reads blendMode and sprSpeedRate, and the node limit
    // reads trailLength and nodeLength, all set by CopyDescription. A failure at the node limit
    // leaves the texture held until ReleaseResources or the next PrepareTexture lets it go.
    if (!CopyDescription(tube) || !PrepareProcessorDrawing(tube) || !TakeNodeLimit())
        return false;
    FinishInit();
    return true;
}

bool PolyTubeFx::CopyDescription(const PolytubeFxData& tube) {
    if (!AcceptsPolyTubeMaterialNames(tube.decalTech, tube.effectColorName, GetSfxName()))
        return false;
    trailWidth = tube.trailWidth;
    trailLength = tube.trailLength;
    sectionLifespan = tube.sectionLifespan;
    allignment = tube.allignment;
    texStyle = tube.texStyle;
    blendMode = tube.blendMode;
    colorStyle = tube.colorStyle;
    alphaStyle = static_cast<int32_t>(tube.alphaStyle);
    parentLevel = tube.parentLevel;
    textureClockRotate = tube.textureClockRotate;
    midIntrpSum = tube.midIntrpSum;
    earlierTime = tube.earlierTime;
    shakeLife = tube.shakeLife;
    shakeFreq = tube.shakeFreq;
    sprSpeedRate = tube.sprSpeedRate;
    textureFlip = tube.textureFlip;
    wind = tube.windStrength;
    firstFrameDisplayScale = tube.firstFrameDisplayScale;
    customMaterial = tube.decalTech[0] != '\0';
    color = tube.color;
    dist = tube.dist;
    widthScale = tube.widthScale;
    widthFactor = 1.0f;
    wobblePhase = group != nullptr ? group->random.GetFloat(0.0f, kWobbleTurn) : 0.0f;
    nodeLength = tube.nodeLen == 0.0f ? 0.1f * tube.trailWidth : tube.nodeLen;
    gracefulStop = earlierTime != 0.0f;
    // A new description may fit where the last one did not, so the one-time refusal message is
    // armed again, and the merge key has to be built from the new values.
    refusalLogged = false;
    batchKeyValid = false;
    return true;
}

bool PolyTubeFx::TakeNodeLimit() {
    const std::optional<uint32_t> limit = PolyTubeNodeLimit(trailLength, nodeLength);
    if (!limit) {
        common::LogError("%s too many node, max_length: %f, node_length: %f!", GetSfxName(),
                         static_cast<double>(trailLength), static_cast<double>(nodeLength));
        return false;
    }
    nodeLimit = *limit;
    trail.ring.SetLimit(nodeLimit);
    return true;
}

bool PolyTubeFx::PrepareProcessorDrawing(const PolytubeFxData& tube) {
    if (!PrepareTexture(tube))
        return false;
    // A draw item that cannot be prepared does not fail the initialisation: nodes are still
    // recorded, and Render asks draw.IsReady() before it draws.
    if (draw.Prepare(texture, blendMode, false, tube.loadedTexture.GetMaterial())) {
        SetRenderObject(&drawObject);
        WriteLevel(true);
    }
    if (IsSprite())
        texture->SetCurTime(0.0f);
    return true;
}

void PolyTubeFx::FinishInit() {
    ClearTrail();
    // One table serves both colour and alpha, and style 2 on either wins: colorStyle 0 with
    // alphaStyle 2 still builds by age. With neither 2 nor 0 in use the table is cleared.
    if (colorStyle == 2 || alphaStyle == 2)
        table.BuildByAge(color, sectionLifespan);
    else if (colorStyle == 0 || alphaStyle == 0)
        table.BuildByDistance(color, nodeLength);
    else
        table.Clear();
    samples.reserve(2);
    if (ISpaceNode* node = GetSpaceNode()) {
        const Vector3 reach{trailLength, trailLength, trailLength};
        node->SetBoundingBox(math3d::BoundingBox::FromCenter({}, reach), kLocalSpace);
    }
    SetFogSky(fogOn, skyOn);
}

bool PolyTubeFx::PrepareTexture(const PolytubeFxData& tube) {
    render::ITexture* loaded =
        LoadPolyTubeTexture(tube.loadedTexture, tube.texture, tube.decalTech, "polytube's texture is empty!");
    if (loaded == nullptr)
        return false;
    // The previous texture and draw item are let go before the member is overwritten, otherwise a
    // second initialisation would lose the reference taken below.
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    texture = loaded;
    texture->AddRef();
    atlasArea = tube.loadedTexture.GetAtlasArea();
    // The whole texture, mapped to its place in the atlas. For a sprite, Record replaces this with
    // the rectangle of the current frame.
    frameRect = SfxRenderRes::MapRectToAtlas(atlasArea, {0.0f, 0.0f, 1.0f, 1.0f});
    texture->SetSpeedRate(sprSpeedRate);
    return true;
}

bool PolyTubeFx::IsSprite() const {
    return texture != nullptr && texture->GetTextureType() == render::kTextureTypeSprite;
}

void PolyTubeFx::OnEnterScene(INodeScene* scene) {
    SfxBase::OnEnterScene(scene);
    Restart();
}

void PolyTubeFx::ClearTrail() {
    trail.Clear();
    // Without this the next Record would take the time before the clearing as part of its step.
    lastTime = curTime;
}

void PolyTubeFx::SetActive(bool on) {
    SfxBase::SetActive(on);
    // Clearing comes before PreRun, which fills the emptied trail and counts its first step from
    // lastTime.
    ClearTrail();
    if (on && IsSprite())
        texture->SetCurTime(0.0f);
    if (on)
        PreRun();
}

void PolyTubeFx::Restart() {
    // The base restarts first, because ClearTrail copies curTime into lastTime.
    SfxBase::Restart();
    ClearTrail();
    windowTime = windowStart = 0.0f;
}

void PolyTubeFx::Shutdown(bool directly) {
    SfxBase::Shutdown(directly);
    // A graceful stop lingers in shutting down until its nodes expire.
    if (state == kShutdown)
        ClearTrail();
}

void PolyTubeFx::SetState(int32_t newState) {
    // Read before the base changes state. Asking again for kShuttingDown while already in it
    // therefore does not restart the window.
    const bool entering = newState == kShuttingDown && state != kShuttingDown;
    SfxBase::SetState(newState);
    if (entering && gracefulStop) {
        windowTime = 0.0f;
        // Chosen so that Record's formula yields the time since the stop. With earlierTime 1,
        // lifeSpan 5 and a stop at 2, windowStart is -2; at curTime 2.5 the window time is 1 - ((5
        // - 2.5) - 2) = 0.5.
        windowStart = earlierTime - lifeSpan + curTime;
    }
}

void PolyTubeFx::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    if (texture != nullptr)
        texture->SetSpeedRate(rate);
}

uint32_t PolyTubeFx::GetMemSize() const {
    const size_t keys = color.GetKeyCount() + dist.GetKeyCount() + widthScale.GetKeyCount();
    // Counted in words of four bytes: a sample node takes 11, which is its 44 bytes, and a curve
    // key takes 2. The ring is added in bytes by its capacity, not by the nodes alive in it.
    const size_t words = 11 * samples.capacity() + 2 * (keys + 15) + table.GetSize();
    const size_t ring = trail.ring.GetCapacity() * sizeof(PolyTubeNode);
    return SfxBase::GetMemSize() + static_cast<uint32_t>(660 + 4 * words + ring);
}

void PolyTubeFx::ReleaseResources() {
    // The merger must drop its reference to this trail before the resources it would draw with are
    // gone. The destructor runs this function too, so each step has to bear a repeated call.
    SfxRenderMerger::Instance().Forget(*this);
    mergedSegments = 0;
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    trail.ring.Release();
    trail.totalLength = trail.tailDistance = trail.texAccumulator = 0.0f;
    SfxBase::ReleaseResources();
}

void PolyTubeFx::ApplyFogSky(bool fog, bool sky) {
    // The merge key is computed from the material's values, so a change of macros makes the cached
    // key stale.
    if (ApplyFogSkyMacros(fog, sky, GetSceneFogType(), draw.GetMaterial()))
        batchKeyValid = false;
}

PolyTubeTrailSettings PolyTubeFx::TrailSettings() const {
    PolyTubeTrailSettings settings;
    settings.trailWidth = trailWidth;
    settings.trailLength = trailLength;
    settings.nodeLength = nodeLength;
    settings.sectionLifespan = sectionLifespan;
    settings.allignment = allignment;
    settings.texStyle = texStyle;
    settings.wind = wind;
    return settings;
}

Matrix PolyTubeFx::GetEmitterTransform() const {
    if (const SfxTrackLink* link = GetTrackLink())
        return parentLevel != 0 ? link->GetWorld().ToMatrix() : link->GetLocal().ToMatrix();
    // Outside a group the effect's own node places it in the world.
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldMatrix() : Matrix::Identity();
}

Matrix PolyTubeFx::GetDrawMatrix() const {
    ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr;
    // Must stay in step with GetEmitterTransform: with parentLevel 0 and a track link the nodes
    // were recorded in the link's local space and still need the group's matrix. Otherwise they
    // are in world space, and a further matrix would move them twice.
    if (parentLevel == 0 && GetTrackLink() != nullptr && groupNode != nullptr)
        return groupNode->GetWorldMatrix();
    return Matrix::Identity();
}

void PolyTubeFx::UpdateFrame() {
    SfxBase::UpdateFrame();
    Record(curTime - lastTime);
}

void PolyTubeFx::Record(float dt) {
    // No buffer means the ring was released or the pools gave none; the next ClearTrail tries to
    // take one.
    if (!trail.ring.GetCapacity())
        return;
    const PolyTubeTrailSettings settings = TrailSettings();
    if (curTime < lastTime) {
        // The effect looped: the nodes keep their ages across the wrap.
        trail.Rewind(lifeSpan);
        // The step spans the wrap: with lifeSpan 5, lastTime 4.9 and curTime 0.1 it is 0.2 rather
        // than -4.8.
        dt = curTime + lifeSpan - lastTime;
    }
    PolyTubeTrail::Pose pose;
    pose.transform = GetEmitterTransform();
    pose.largestScale = LargestScale(pose.transform);
    pose.cameraDirection = PolyTubeFacingTransform(cameraForward);
    widthFactor = widthScale.GetKeyCount() > 0 ? widthScale.Evaluate(curTime) : 1.0f;
    if (!endless) {
        // With windowStart 0 the window covers the last earlierTime seconds of the life: lifeSpan
        // 5 and earlierTime 1 give 0.25 at curTime 4.25. Before that the value is negative and is
        // set to 0. The negated test also catches NaN.
        windowTime = earlierTime - ((lifeSpan - curTime) + windowStart);
        if (!(windowTime >= 0.0f && windowTime <= earlierTime))
            windowTime = 0.0f;
    }
    // Expire stands first in the condition so that it runs on every step, not only during a
    // shutdown.
    if (trail.Expire(settings, curTime) && state == kShuttingDown)
        ChangeState(kShutdown);
    // With an EarlierTime, emission ends once the window opens, while the nodes already laid live
    // on. An endless effect never computes the window here and is not held back by it.
    const bool emitting = !gracefulStop || windowTime <= 0.0f || endless;
    if ((state == kActive || state == kShutdown) && trail.IsShort(settings, pose.largestScale) && emitting)
        trail.Add(settings, pose, curTime, dt);
    lastTime = curTime;
    if (IsSprite()) {
        const float length = texture->GetTimeLength();
        // The texture's clock runs in milliseconds and wraps at its length: at 1.5 seconds, rate 1
        // and a length of 800 it stands at 700. A zero length would make fmod return NaN, hence
        // the test.
        const float at = length > 0.0f ? std::fmod(curTime * 1000.0f * sprSpeedRate, length) : 0.0f;
        texture->SetCurTime(at);
        SfxRenderRes::GetSpriteFrameRect(*texture, atlasArea, at, frameRect);
    }
}

void PolyTubeFx::PreRun() {
    if (!(firstFrameDisplayScale > 0.0f) || group == nullptr)
        return;
    // The pre-run replays ordinary frames up to this time, so the trail is already laid when first
    // seen. A scale of 0.5 on a life of 4 seconds with frames of 20 ms takes about 100 steps.
    const float target = firstFrameDisplayScale * lifeSpan;
    const float frameMs = GetSfxSettings().GetSfxFrameTime();
    if (!(frameMs > 0.0f))
        return;
    SfxTrackLink* link = GetTrackLink();
    for (int32_t i = 0; curTime < target && i < kMostPreRunSteps; ++i) {
        // The emitter has to move before Record samples its transform, or the nodes would all be
        // laid at one place. The track advances in milliseconds, curTime in seconds.
        if (link != nullptr && link->GetTrack() != nullptr) {
            link->GetTrack()->Advance(frameMs);
            link->UpdateTransform();
        }
        curTime += frameMs / 1000.0f;
        Record(curTime - lastTime);
    }
    prevTime = curTime;
}

PolyTubeRibbonFrame PolyTubeFx::MakeFrame() {
    PolyTubeRibbonFrame frame;
    frame.now = curTime;
    frame.sectionLifespan = sectionLifespan;
    frame.tailDistance = trail.tailDistance;
    frame.totalLength = trail.totalLength;
    frame.widthFactor = widthFactor;
    // The ribbon fades as the window runs: windowTime 0.5 of an earlierTime of 2 leaves 0.75.
    // Outside the window the factor is 1, which also avoids dividing by zero.
    const float fading = windowTime != 0.0f && earlierTime != 0.0f ? 1.0f - windowTime / earlierTime : 1.0f;
    frame.alphaFactor = alphaPercent * GetDistanceAlpha() * fading;
    const float t = lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f;
    // A curve without keys means opaque white for the colour and no wobble for dist.
    frame.frameColor = color.GetKeyCount() > 0 ? color.Evaluate(CurveLifeTime(color, t)) : 0xFFFFFFFFu;
    const float amplitude = dist.GetKeyCount() > 0 ? dist.Evaluate(CurveLifeTime(dist, t)) : 0.0f;
    const float scale = GetSpaceNode() != nullptr ? GetSpaceNode()->GetWorldScale().x : 1.0f;
    // Without a shake life there is no wobble period.
    frame.wobbleAmplitude = shakeLife != 0.0f ? amplitude * scale : 0.0f;
    // shakeLife / shakeFreq is the wobble's period: 1.5 and 3 give 0.5 seconds.
    frame.wobbleOmega = shakeLife != 0.0f ? kWobbleTurn / (shakeLife / shakeFreq) + wobblePhase : 0.0f;
    frame.table = &table;
    frame.textureRect = frameRect;
    return frame;
}

uint32_t PolyTubeFx::PrepareSamples() {
    samples.clear();
    const uint32_t count = trail.ring.GetCount();
    if (count < 2)
        return 0;
    // Ten nodes with midIntrpSum 3 want 8 * 4 + 1 = 33 samples, hence 32 segments. The product is
    // taken in 64 bits because a large midIntrpSum would overflow 32. When it is too large, the
    // wanted count is returned with samples left empty, so callers must test samples, not the
    // result; the clamp keeps the count printable as int32_t.
    const uint64_t wanted =
        midIntrpSum >= 1 && count > 2 ? uint64_t{count - 2} * (uint64_t{midIntrpSum} + 1) + 1 : count;
    // Past one block the ribbon cannot be drawn: the samples are not made.
    if (wanted - 1 > kMostSegments)
        return static_cast<uint32_t>(std::min<uint64_t>(wanted - 1, INT32_MAX));
    InterpolatePolyTubeNodes(trail.ring, midIntrpSum, allignment, PolyTubeFacingTransform(cameraForward), samples);
    return static_cast<uint32_t>(samples.size() - 1);
}

// Expects PrepareSamples to have left at least two samples, and room in out for
// kPolyTubeVerticesPerSegment vertices for each gap between them.
void PolyTubeFx::WriteVertices(PolyTubeVertex* out) {
    const PolyTubeRibbonStyle style{allignment,         texStyle,   colorStyle, static_cast<uint32_t>(alphaStyle),
                                    textureClockRotate, textureFlip};
    WritePolyTubeVertices(samples.data(), static_cast<uint32_t>(samples.size()), style, MakeFrame(), ToDeviceColor,
                          out);
}

uint32_t PolyTubeFx::BuildVertices(std::vector<PolyTubeVertex>& out) {
    const uint32_t segments = PrepareSamples();
    out.clear();
    // The result may be above zero while out is empty: that is a ribbon too long for one block.
    if (samples.size() < 2)
        return segments;
    out.resize(size_t{segments} * kPolyTubeVerticesPerSegment);
    WriteVertices(out.data());
    return segments;
}

void PolyTubeFx::UpdateCameraForward() {
    // Only alignment 0 uses the camera here; the other ribbons keep the stored direction.
    if (allignment != 0)
        return;
    math3d::Matrix3 camera;
    ISfxSceneServices* services = GetSceneServices();
    // A zero row has no direction to normalise, so the last usable one stays. Record reads the
    // same member, and thus works with the direction of the last drawn frame.
    if (services != nullptr && services->GetCameraRotation(camera) && !camera.GetRow(2).IsZero())
        cameraForward = TrailCameraDirection(camera.GetRow(2).Normalized());
}

uint32_t PolyTubeFx::BuildBatchKey() {
    if (!batchKeyValid) {
        // The texture enters by its address, so only trails holding the same texture object can
        // share a key. Code that changes the material's values must clear batchKeyValid, as
        // ApplyFogSky does.
        batchKey = ComputeSfxMergeKey(reinterpret_cast<uintptr_t>(texture), draw.GetMaterialValues(), blendMode, kind,
                                      renderBias);
        batchKeyValid = true;
    }
    return batchKey;
}

bool PolyTubeFx::JoinsBatch() const {
    return WorldController::Instance().GetIsSfxMergeRender() && CanBatch() && !IsForegroundBypass();
}

void PolyTubeFx::Render(render::ISceneContext& queue, bool visible) {
    // Reset before the early returns, so a frame that draws nothing reports 0.
    drawnSegments = 0;
    if (!visible || state == kInactive || state == kShutdown || !IsRenderable() || GetDistanceAlpha() == 0.0f ||
        trail.ring.GetCount() < 2 || !draw.IsReady())
        return;
    UpdateCameraForward();
    const uint32_t segments = PrepareSamples();
    render::GetFrameDrawStatistics().polyTubeSegments += segments;
    // A ribbon past one block was not sampled: it goes on to be refused below.
    if (samples.size() >= 2 && JoinsBatch()) {
        // Kept for the merger's later questions about vertex and triangle counts. The samples must
        // stay untouched until WriteMerged, which compares their number with the share it was
        // given.
        mergedSegments = segments;
        SfxRenderMerger::Instance().AddPolyTube(*this, BuildBatchKey(), segments, queue);
        return;
    }
    void* block = nullptr;
    int32_t index = -1;
    // Each segment takes six vertices and two triangles, so 10 segments ask for 60 and 20. With no
    // samples the pool is not asked at all.
    render::VertexPoolDynamic* pool =
        samples.size() < 2
            ? nullptr
            : SfxVertexPools::Instance().GetVertexBlock(static_cast<int32_t>(segments * kPolyTubeVerticesPerSegment),
                                                        static_cast<int32_t>(2 * segments), &block, &index, 0, true);
    // Reached both by a ribbon too long to sample and by a pool that has no block to give; the
    // message is the same.
    if (pool == nullptr || index < 0 || block == nullptr) {
        // A trail too large stays too large frame after frame: said once.
        if (!refusalLogged) {
            refusalLogged = true;
            common::LogError("GetVertexBlock failed - too large:%d in %s sfx:%s : %s", static_cast<int32_t>(segments),
                             "PolyTubeFx", GetFilename().c_str(), GetSfxName());
        }
        return;
    }
    WriteVertices(static_cast<PolyTubeVertex*>(block));
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    // The vertices stay in the space they were recorded in, and the draw's matrix carries them to
    // the world. A merged trail does this on the vertices instead.
    draw.Queue(queue, pool, index, GetDrawMatrix(), drawObject, IsForegroundBypass());
    drawnSegments = segments;
}

}  // namespace zubo::world

namespace zubo::world {

void PolyTubeFx::WriteMerged(uint8_t* block, uint16_t*, uint32_t baseVertex, uint32_t vertexCount) {
    // A trail whose samples changed since it joined writes nothing rather than past its share.
    if (samples.size() < 2 || vertexCount != kPolyTubeVerticesPerSegment * (samples.size() - 1))
        return;
    // The cast comes before the addition, so baseVertex counts vertices, not bytes.
    auto* out = reinterpret_cast<PolyTubeVertex*>(block) + baseVertex;
    WriteVertices(out);
    // The batch is drawn in world space: a ribbon laid in its group's space is carried there.
    const Matrix world = GetDrawMatrix();
    // Trails of different groups share one draw and so cannot each bring a matrix. Identity is
    // skipped to spare the loop.
    if (!(world == Matrix::Identity())) {
        for (uint32_t i = 0; i < vertexCount; ++i) {
            Vector3 at{out[i].position[0], out[i].position[1], out[i].position[2]};
            at.TransformPoint(world);
            out[i].position[0] = at.x;
            out[i].position[1] = at.y;
            out[i].position[2] = at.z;
        }
    }
    // Render left this at 0 when the trail joined the batch; the segments count as drawn only once
    // they are written.
    drawnSegments = mergedSegments;
}

void PolyTubeFx::QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) {
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    // Identity, because WriteMerged has already moved the vertices to world space. The last
    // argument is false since JoinsBatch turns away foreground trails.
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, false);
}

}  // namespace zubo::world
