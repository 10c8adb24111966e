/*
 * Draws render items through effect techniques, either one item on its own or a run of queued
 * entries. Draw writes its inputs afresh and sets states straight on the device, whereas a queue
 * walk keeps a drawer for its whole length that remembers the last technique, camera, lights, pass
 * and device states to leave out repeated writes. An entry with an effect technique goes through
 * camera, lights, transforms, states, textures, material and colour before its passes are drawn.
 * The technique in use is shared through the member current, which the material and colour helpers
 * read and which is cleared afterwards.
 */
#include "engine/material/effect_render_method.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/device/zubo_device.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/states.h"
#include "engine/material/debug_shader_render_method.h"
#include "engine/material/draw_item_states.h"
#include "engine/material/effect_technique.h"
#include "engine/material/i_draw_host.h"
#include "engine/material/normal_renderer.h"
#include "engine/material/semantic_ids.h"
#include "engine/render/render_context.h"

namespace zubo::render {
namespace {

constexpr int32_t kMipLevelDebugMode = 4;
constexpr uint8_t kForceFlushFirstQueue = 69;
constexpr uint8_t kForceFlushLastQueue = 111;

// The device as a queue walk sees it: a render state, or a sampler state on its sampler, that already
// holds its value (as this walk last set it) is not set again. Like entries apply the same item and pass
// blocks one after another, and techniques taking turns differ in a state or two.
class WalkStates final : public fx::IApplied {
public:
    // A new object knows no values, so the first use of each state reaches the device. Render
    // states set on the device by another route during the walk would go unnoticed here, so they
    // must pass through this object.
    explicit WalkStates(device::ZuboDevice& device)
        : device(device), usable(std::min<unsigned>(device.GetMaxSamplerCount(), kSamplers)) {}

    void ApplyRenderState(unsigned state, unsigned value) override {
        if (state >= fx::kRenderStateCount) {
            device.ApplyRenderState(state, value);
            return;
        }
        const uint64_t bit = uint64_t{1} << state;
        if ((knownRender & bit) == 0 || renderValues[state] != value) {
            device.ApplyRenderState(state, value);
            renderValues[state] = value;
            knownRender |= bit;
            Touch(bit);
        }
    }
    // A block this walk applied, unchanged since (its stamp) and none of whose states were set since, is
    // held whole: only its stamp is compared. Otherwise it is read straight from its mask and values.
    void ApplyRenderStateBlock(const fx::States& block) override {
        const uint64_t mask = block.GetMask();
        const uint64_t stamp = block.GetStamp();
        // Example: block A sets state 3, then block B changes state 3 and marks A's entry as
        // touched, so A is read again; had B changed only state 5, A would be skipped here.
        for (const Held& entry : held) {
            if (entry.stamp == stamp && (entry.touched & mask) == 0) {
                return;
            }
        }
        const uint32_t* value = block.GetValues().data();
        uint64_t written = 0;
        // Values are packed, one per set mask bit from the lowest up. With mask 0b10010 the first
        // value belongs to state 1 and the second to state 4. Clearing the lowest bit and stepping
        // the pointer happen together in the loop header, so the continue below keeps them in
        // step.
        for (uint64_t rest = mask; rest != 0; rest &= rest - 1, ++value) {
            const auto state = static_cast<unsigned>(std::countr_zero(rest));
            if (state >= fx::kRenderStateCount) {
                device.ApplyRenderState(state, *value);
                continue;
            }
            if ((knownRender >> state & 1U) == 0 || renderValues[state] != *value) {
                device.ApplyRenderState(state, *value);
                renderValues[state] = *value;
                written |= uint64_t{1} << state;
            }
        }
        knownRender |= mask & kRenderMask;
        // Must come before the new entry is stored: the block's own writes age the other held
        // blocks but not itself. Values found already equal are left out of written, so they age
        // nothing.
        Touch(written);
        // States past the table are not held: such a block is applied every time.
        if ((mask & ~kRenderMask) == 0) {
            held[nextHeld] = {stamp, 0};
            nextHeld = (nextHeld + 1) % held.size();
        }
    }
    void ApplySamplerState(unsigned sampler, unsigned state, unsigned value) override {
        // A single sampler state is passed on even when its value is already held; recording it
        // lets a later block skip it.
        device.ApplySamplerState(sampler, state, value);
        if (sampler < kSamplers && state < fx::kSamplerStateCount) {
            values[sampler][state] = value;
            known[sampler] |= 1U << state;
        }
    }
    void ApplySamplerStateBlock(unsigned sampler, const fx::States* block) override {
        if (block == nullptr) {
            return;
        }
        if (sampler >= usable || block->GetKind() != fx::StatesKind::Sampler) {
            device.ApplySamplerStateBlock(sampler, block);
            if (sampler < kSamplers) {
                // The block went out whole without being read here, so what the sampler now holds
                // is unknown and a later block read here must write its states again.
                known[sampler] = 0;
            }
            return;
        }
        const uint64_t mask = block->GetMask();
        if ((mask >> fx::kSamplerStateCount) != 0) {
            device.ApplySamplerStateBlock(sampler, block);
            known[sampler] = 0;
            return;
        }
        const uint32_t* value = block->GetValues().data();
        std::array<uint32_t, fx::kSamplerStateCount>& held = values[sampler];
        const uint32_t heldMask = known[sampler];
        for (uint64_t rest = mask; rest != 0; rest &= rest - 1, ++value) {
            const auto state = static_cast<unsigned>(std::countr_zero(rest));
            if ((heldMask >> state & 1U) == 0 || held[state] != *value) {
                device.ApplySamplerState(sampler, state, *value);
                held[state] = *value;
            }
        }
        known[sampler] = heldMask | static_cast<uint32_t>(mask);
    }
    fx::States* GetDefaultSamplerStates() override { return device.GetDefaultSamplerStates(); }
    std::shared_ptr<fx::IPipeline> CreatePipeline(const char* data, unsigned size,
                                                  const fx::AttributeList& attributes) override {
        return device.CreatePipeline(data, size, attributes);
    }
    std::shared_ptr<fx::IPipeline> CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                            std::shared_ptr<fx::ShaderSource> pixel,
                                                            const fx::AttributeList& attributes) override {
        return device.CreatePipelineFromSource(std::move(vertex), std::move(pixel), attributes);
    }
    void ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) override { device.ApplyPipeline(std::move(pipeline)); }

private:
    static constexpr unsigned kSamplers = EffectTechnique::kMaxSamplers;

    static constexpr uint64_t kRenderMask = (uint64_t{1} << fx::kRenderStateCount) - 1;

    void Touch(uint64_t states) {
        if (states == 0) {
            return;
        }
        for (Held& entry : held) {
            entry.touched |= states;
        }
    }

    device::ZuboDevice& device;
    std::array<uint32_t, fx::kRenderStateCount> renderValues{};
    uint64_t knownRender = 0;
    // The render blocks last applied whole, by stamp, with the states set since. Stamps start at 1.
    struct Held {
        uint64_t stamp = 0;
        uint64_t touched = 0;
    };
    std::array<Held, 8> held{};
    // Next slot to overwrite: the entries form a ring, replaced in the order they were stored, not
    // by last use.
    size_t nextHeld = 0;
    // Samplers past the device's count are ignored by it; they are passed on as they come.
    unsigned usable;
    std::array<std::array<uint32_t, fx::kSamplerStateCount>, kSamplers> values{};
    std::array<uint32_t, kSamplers> known{};
};

}  // namespace

EffectRenderMethod& EffectRenderMethod::Instance() {
    static EffectRenderMethod method;
    return method;
}

void InstallRenderMethods() {
    RenderMethod::Install(RenderMethod::kEffect, &EffectRenderMethod::Instance());
    RenderMethod::Install(RenderMethod::kDebugShader, &DebugShaderRenderMethod::Instance());
}

// Gives a number for a view and view-projection pair, so that one integer can be compared instead
// of 32 floats. The table is ordered by last use: a hit on C in A B C D yields C A B D, while a
// miss turns it into D A B C and overwrites D. Comparison is by bytes, so 0.0 and -0.0 count as
// different.
uint64_t EffectRenderMethod::CameraKeyOf(const float* view, const float* viewProjection) {
    constexpr size_t kBytes = 16 * sizeof(float);
    const auto begin = cameraKeys.begin();
    auto found = begin;
    // Key 0 marks a slot not yet filled; without this test its leftover bits could match a real
    // pair.
    while (found != cameraKeys.end() && (found->key == 0 || std::memcmp(found->bits.data(), view, kBytes) != 0 ||
                                         std::memcmp(found->bits.data() + 16, viewProjection, kBytes) != 0)) {
        ++found;
    }
    if (found != cameraKeys.end()) {
        std::rotate(begin, found, found + 1);
        return begin->key;
    }
    // The least recently met pair leaves. Keys are never given again: a pair met again after it
    // left the table takes a new one.
    std::rotate(begin, cameraKeys.end() - 1, cameraKeys.end());
    std::memcpy(begin->bits.data(), view, kBytes);
    std::memcpy(begin->bits.data() + 16, viewProjection, kBytes);
    begin->key = ++lastCameraKey;
    return begin->key;
}

void EffectRenderMethod::WriteMaterial(const RenderContext& item) {
    IMaterial* material = item.GetMaterial();
    if (material == nullptr) {
        return;
    }
    IDrawHost& host = *IDrawHost::Get();
    current->ApplyMaterial(material);
    // Comes after ApplyMaterial so that the debug texture is the last one set at index 1.
    if (host.GetShaderDebugMode() == kMipLevelDebugMode) {
        current->SetTextureByIndex(1, host.GetMipmapDebugTexture());
    }
}

// Shadow alpha is written on each call from Draw, but in a queue walk only when the technique
// changes. The colour is written for every item, even without a scene; brightness and the
// per-frame values need one.
void EffectRenderMethod::WriteColorAndScene(const RenderContext& item, ISceneContext* scene, bool shadowAlpha) {
    IDrawHost& host = *IDrawHost::Get();
    const uint32_t color = host.GetDevice().ToDeviceColor(item.GetDrawInputs().color);
    current->SetVectorSemantic(semantic::kTFactor, semantic::ArgbToFloats(color).data());
    if (scene == nullptr) {
        return;
    }
    if (shadowAlpha) {
        current->SetShadowAlpha(scene);
    }
    current->SetBrightness(scene);
    const SceneFrameValues* values = host.GetSceneValues(scene);
    if (values != nullptr && values->wantsPerFrameOverrides) {
        current->ApplyPerFrameSemantics();
    }
}

void EffectRenderMethod::Draw(RenderContext& item) {
    IDrawHost* host = IDrawHost::Get();
    current = AsEffectTechnique(item.GetTechnique());
    if (current == nullptr || host == nullptr) {
        current = nullptr;
        return;
    }
    device::ZuboDevice& device = host->GetDevice();
    const DrawInputs& inputs = item.GetDrawInputs();
    ISceneContext* scene = host->GetCurrentSceneContext();
    current->SetFrameSemantics(scene);
    if (inputs.lights != nullptr && !inputs.lights->empty()) {
        current->SetLightSemantics(*inputs.lights);
        current->SetLightArrays(*inputs.lights, inputs.lightCount);
    }
    current->SetDynamicGi(inputs.ambientCube);
    current->SetTodProbeGI(inputs.todProbe.data(), static_cast<uint32_t>(inputs.todProbe.size()));
    current->SetVolumeProbes(inputs.volumeProbes);
    ApplyContextStates(device, item);
    if (inputs.bones != nullptr && inputs.boneFloatCount != 0) {
        // The count is in floats while SetSkinBones takes groups of four: 240 floats are passed as
        // 60.
        current->SetSkinBones(inputs.bones, inputs.boneFloatCount / 4);
    }
    if (!inputs.textures.empty()) {
        current->BindUnsampledTextures(inputs.textures);
    }
    ApplyContextSamplerStates(device, item, *current);
    // inputs refers to the item's own data, so the refresh has to come before the transform is
    // read on the next line.
    item.RefreshTexTransform();
    current->SetTexTransform(inputs.texTransform.data());
    current->SetViewSemantics();
    ICameraBase* camera = inputs.camera != nullptr ? inputs.camera : host->GetCurrentCamera();
    WriteCameraAndTransforms(camera, inputs.viewSpace, inputs.cameraW, item.GetWorldMatrix().data(),
                             item.GetPreviousWorldMatrix().data(), inputs.submeshBounds, true);
    WriteMaterial(item);
    WriteColorAndScene(item, scene, true);
    DrawEveryPass(item.GetGeometry(), GeometryRendererOf(item), item.GetParam());
    current = nullptr;
}

// The state DrawQueues keeps from one entry to the next.
class EffectRenderMethod::QueueDrawer {
public:
    QueueDrawer(EffectRenderMethod& method, IDrawHost& host)
        : method(method), host(host), device(host.GetDevice()), states(device), scene(host.GetCurrentSceneContext()) {}

    void DrawEntry(uint8_t queue, RenderContext& item, std::span<const uint32_t> passes, uint32_t drawArgument);

private:
    void WriteCamera(ICameraBase* itemCamera, const DrawInputs& inputs, bool techniqueChanged);
    void WriteLightsAndTransforms(RenderContext& item, ICameraBase* itemCamera, bool techniqueChanged);
    void WriteTexTransform(const DrawInputs& inputs);
    void DrawPasses(RenderContext& item, std::span<const uint32_t> passes);

    EffectRenderMethod& method;
    IDrawHost& host;
    device::ZuboDevice& device;
    // Built from device, so it must stay declared after it: members are initialised in declaration
    // order.
    WalkStates states;
    ISceneContext* scene;
    EffectTechnique* technique = nullptr;
    // Camera, view space flag and cameraW last written by the walk; matrices and cameraKey belong
    // to this camera, whichever technique has its turn.
    ICameraBase* camera = nullptr;
    uint8_t viewSpace = 0;
    float cameraW = 0.0f;
    CameraMatrices matrices;
    uint64_t cameraKey = 0;
    // The last view inverted, and its inverse.
    Matrix invertedView;
    Matrix inverseView;
    bool inverseViewKnown = false;
    bool inverseViewValid = false;
    const std::vector<ILightBase*>* lights = nullptr;
    uint32_t lightCount = 0;
    bool havePass = false;
    uint32_t pass = 0;
    uint32_t pipelineFlag = 1;
    uint32_t samplerFlag = 1;
    bool texTransformSet = false;
    // The effect techniques of the last techniques met: queues hold few, and the down-cast costs
    // more than the rest of an entry's bookkeeping.
    struct KnownTechnique {
        ITechnique* technique = nullptr;
        EffectTechnique* effect = nullptr;
    };
    std::array<KnownTechnique, 4> known{};
    size_t nextKnown = 0;
    // What this walk wrote into each technique it met, for techniques taking turns: what a turn finds
    // unchanged stays as the technique's last turn left it. Techniques over one compiled effect share
    // its values, so a turn of one forgets what the others wrote.
    struct Written {
        EffectTechnique* technique = nullptr;
        const void* effect = nullptr;
        bool frame = false;
        bool cameraKnown = false;
        ICameraBase* camera = nullptr;
        uint8_t viewSpace = 0;
        float cameraW = 0.0f;
        bool lightsKnown = false;
        const std::vector<ILightBase*>* lights = nullptr;
        uint32_t lightCount = 0;
    };
    std::array<Written, 4> written{};
    size_t nextWritten = 0;
    // Points into written and stays valid until the next technique change, since slots are reused
    // only in TakeTurn. The first entry with an effect technique sets it, as technique starts out
    // null.
    Written* turn = nullptr;

    EffectTechnique* EffectTechniqueOf(ITechnique* given);
    // The record of the technique now taking its turn.
    Written& TakeTurn(EffectTechnique& next);
};

// Finds or makes the record for the technique and drops records made stale by the change. If A and
// B share an effect, B's turn wipes A's record, so A writes everything again when it returns. A
// technique whose compiled effect differs from the one in its record also starts from an empty
// one, and once the four slots are used up they are reused in turn.
EffectRenderMethod::QueueDrawer::Written& EffectRenderMethod::QueueDrawer::TakeTurn(EffectTechnique& next) {
    const void* effect = next.GetEffect().get();
    Written* found = nullptr;
    for (Written& entry : written) {
        if (entry.technique == &next)
            found = &entry;
        else if (entry.technique != nullptr && (entry.effect == effect || effect == nullptr))
            entry = Written{};
    }
    if (found == nullptr || found->effect != effect) {
        found = &written[nextWritten];
        nextWritten = (nextWritten + 1) % written.size();
        *found = Written{};
        found->technique = &next;
        found->effect = effect;
    }
    // Without a compiled effect nothing tells its values apart: nothing is kept.
    if (effect == nullptr)
        *found = Written{&next, nullptr};
    return *found;
}

EffectTechnique* EffectRenderMethod::QueueDrawer::EffectTechniqueOf(ITechnique* given) {
    for (const KnownTechnique& entry : known) {
        // Empty slots hold null, so a null argument must not count as a hit. A failed cast is
        // remembered as null too, and is returned without casting again while its slot lasts.
        if (entry.technique == given && given != nullptr) {
            return entry.effect;
        }
    }
    EffectTechnique* effect = AsEffectTechnique(given);
    known[nextKnown] = {given, effect};
    nextKnown = (nextKnown + 1) % known.size();
    return effect;
}

// Leaves out camera values that the technique already holds. Cameras are compared by address, so a
// camera must keep its matrices for the length of a walk.
void EffectRenderMethod::QueueDrawer::WriteCamera(ICameraBase* itemCamera, const DrawInputs& inputs,
                                                  bool techniqueChanged) {
    if (itemCamera == nullptr || !technique->UsesTransformSemantics()) {
        return;
    }
    // A technique back for its turn kept what its last turn wrote.
    if (techniqueChanged) {
        const bool same = turn->cameraKnown && turn->camera == itemCamera && turn->viewSpace == inputs.viewSpace;
        // Both must agree: the record tells what the technique holds, the walk's fields tell which
        // camera matrices and cameraKey describe. If A wrote camera 1, B wrote camera 2 and A
        // returns with camera 1, the record matches but the walk still holds camera 2, so
        // everything is computed anew; otherwise A's transforms would use camera 2's matrices.
        if (same && turn->camera == camera && turn->viewSpace == viewSpace) {
            if (inputs.cameraW != turn->cameraW)
                technique->SetCameraPosition(itemCamera, inputs.viewSpace != 0, inputs.cameraW);
            cameraW = inputs.cameraW;
            turn->cameraW = cameraW;
            return;
        }
    }
    const bool matricesChanged = techniqueChanged || itemCamera != camera || inputs.viewSpace != viewSpace;
    if (matricesChanged) {
        technique->SetCameraMatrixSemantics(itemCamera, inputs.viewSpace != 0);
        matrices = GetCameraMatrices(*itemCamera, inputs.viewSpace != 0, host.GetLinearDepth());
        cameraKey = method.CameraKeyOf(matrices.view.Data(), matrices.viewProjection.Data());
        // Techniques that take turns share one camera: its view is inverted once, not at every turn.
        if (technique->UsesSunPosition() &&
            (!inverseViewKnown || std::memcmp(&invertedView, &matrices.view, sizeof invertedView) != 0)) {
            invertedView = matrices.view;
            inverseView = matrices.view;
            // Set even when the inversion fails, so the same view is not tried again at once;
            // inverseViewValid carries the outcome.
            inverseViewKnown = true;
            inverseViewValid = inverseView.Inverse();
        }
        const bool known = inverseViewKnown && inverseViewValid &&
                           std::memcmp(&invertedView, &matrices.view, sizeof invertedView) == 0;
        technique->SetSunPosition(matrices.view, matrices.viewProjection, known ? &inverseView : nullptr);
    }
    if (matricesChanged || inputs.cameraW != cameraW) {
        technique->SetCameraPosition(itemCamera, inputs.viewSpace != 0, inputs.cameraW);
    }
    camera = itemCamera;
    viewSpace = inputs.viewSpace;
    cameraW = inputs.cameraW;
    *turn = {turn->technique, turn->effect, turn->frame,       true,         camera,
             viewSpace,       cameraW,      turn->lightsKnown, turn->lights, turn->lightCount};
}

// Lights are written per list and count, transforms for each item. Lists are compared by address,
// so their contents must stay unchanged during a walk. A changed count with the same list rewrites
// the light arrays but not the light semantics.
void EffectRenderMethod::QueueDrawer::WriteLightsAndTransforms(RenderContext& item, ICameraBase* itemCamera,
                                                               bool techniqueChanged) {
    const DrawInputs& inputs = item.GetDrawInputs();
    const bool listChanged = inputs.lights != lights;
    // A technique back for its turn with the list and count of its last turn holds their values.
    const bool lightsKept = techniqueChanged && turn->lightsKnown && turn->lights == inputs.lights &&
                            turn->lightCount == inputs.lightCount && !listChanged && inputs.lightCount == lightCount;
    // Clearing the local copy turns off only the light writes below: for techniques A, B, A with
    // one list and count, the third entry writes no lights. The caller's own flag is unaffected.
    if (lightsKept) {
        techniqueChanged = false;
    }
    if ((listChanged || techniqueChanged) && inputs.lights != nullptr) {
        technique->SetLightSemantics(*inputs.lights);
    }
    // The same test as at the top of WriteCamera, which must have run first for this item: when it
    // passes, matrices and cameraKey describe itemCamera.
    if (technique->UsesTransformSemantics() && itemCamera != nullptr) {
        technique->SetTransformSemantics({item.GetWorldMatrix().data(), item.GetPreviousWorldMatrix().data(),
                                          inputs.submeshBounds, item.GetTransformMemo(), cameraKey},
                                         &matrices.view, &matrices.viewProjection);
    }
    if ((listChanged || inputs.lightCount != lightCount || techniqueChanged) && inputs.lights != nullptr &&
        !inputs.lights->empty()) {
        technique->SetLightArrays(*inputs.lights, inputs.lightCount);
    }
    lights = inputs.lights;
    lightCount = inputs.lightCount;
    turn->lightsKnown = true;
    turn->lights = lights;
    turn->lightCount = lightCount;
}

// texTransformSet means that the technique holds the identity, not an item's transform. For items
// without, without, with and without a transform of their own, the writes are identity, none, the
// item's, identity.
void EffectRenderMethod::QueueDrawer::WriteTexTransform(const DrawInputs& inputs) {
    if (inputs.hasTexTransform) {
        technique->SetTexTransform(inputs.texTransform.data());
        texTransformSet = false;
        return;
    }
    if (!texTransformSet) {
        technique->SetTexTransform(RenderContext::kIdentityMatrix.data());
    }
    texTransformSet = true;
}

void EffectRenderMethod::QueueDrawer::DrawPasses(RenderContext& item, std::span<const uint32_t> passes) {
    IGeometryRenderer& renderer = GeometryRendererOf(item);
    std::vector<uint32_t>& pending = item.GetDrawInputs().pendingInstances;
    for (const uint32_t number : passes) {
        // Flags are raised for a pass other than the last one drawn. Two entries of one technique
        // that both draw pass 0 give flags 1, then 0; if both draw passes 0 and 1, the flags are 1
        // each time, since pass 0 then follows pass 1.
        if (!havePass || number != pass) {
            havePass = true;
            pass = number;
            pipelineFlag = 1;
            samplerFlag = 1;
        }
        technique->ApplyPass(number, pipelineFlag, 1, samplerFlag, states);
        // Every pass draws every pending instance value.
        if (!pending.empty()) {
            for (const uint32_t value : pending) {
                renderer.Draw(item.GetGeometry(), value);
            }
        } else {
            renderer.Draw(item.GetGeometry(), item.GetParam());
        }
    }
    // Cleared only after the last pass, because each pass goes through the whole list. A later
    // entry with the same item and no new pending values then draws once per pass with its own
    // parameter.
    pending.clear();
}

void EffectRenderMethod::QueueDrawer::DrawEntry(uint8_t queue, RenderContext& item, std::span<const uint32_t> passes,
                                                uint32_t drawArgument) {
    item.SetParam(drawArgument);
    EffectTechnique* entryTechnique = EffectTechniqueOf(item.GetTechnique());
    method.current = entryTechnique;
    if (entryTechnique == nullptr) {
        item.SetParam(0);
        return;
    }
    const bool techniqueChanged = entryTechnique != technique;
    technique = entryTechnique;
    if (techniqueChanged) {
        turn = &TakeTurn(*technique);
        pipelineFlag = 1;
        samplerFlag = 1;
        // Frame and view values are written once per technique as long as its record lasts, not on
        // every turn.
        if (!turn->frame) {
            technique->SetFrameSemantics(scene);
        }
        // Outside the frame test because sampler states belong to the device, and another
        // technique may have changed them since the last turn.
        ApplyContextSamplerStates(states, item, *technique);
        texTransformSet = false;
        if (!turn->frame) {
            technique->SetViewSemantics();
            turn->frame = true;
        }
    }
    const DrawInputs& inputs = item.GetDrawInputs();
    ICameraBase* itemCamera = inputs.camera != nullptr ? inputs.camera : host.GetCurrentCamera();
    WriteCamera(itemCamera, inputs, techniqueChanged);
    WriteLightsAndTransforms(item, itemCamera, techniqueChanged);
    technique->SetDynamicGi(inputs.ambientCube);
    technique->SetTodProbeGI(inputs.todProbe.data(), static_cast<uint32_t>(inputs.todProbe.size()));
    technique->SetVolumeProbes(inputs.volumeProbes);
    ApplyContextStates(states, item);
    if (inputs.bones != nullptr && inputs.boneFloatCount != 0) {
        technique->SetSkinBones(inputs.bones, inputs.boneFloatCount / 4);
    }
    if (!inputs.textures.empty()) {
        technique->BindUnsampledTextures(inputs.textures);
    }
    WriteTexTransform(inputs);
    method.WriteMaterial(item);
    method.WriteColorAndScene(item, scene, techniqueChanged);
    // Set anew for every entry, so one outside queues 69 to 111 switches forced flushing off
    // again.
    device.SetForceFlush(host.GetForceFlush() && queue >= kForceFlushFirstQueue && queue <= kForceFlushLastQueue);
    DrawPasses(item, passes);
    pipelineFlag = 0;
    samplerFlag = 0;
    method.current = nullptr;
    item.SetParam(0);
}

void EffectRenderMethod::DrawQueues(const QueueMap& queues, uint32_t first, uint32_t end) {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    // One drawer per call: nothing it remembers survives the walk, so changes made to cameras,
    // lights or device states between calls are picked up.
    QueueDrawer drawer(*this, *host);
    ForEachEntry(queues, first, end, [&drawer](uint8_t queue, const RenderContextCommand& entry) {
        drawer.DrawEntry(queue, *entry.context, {entry.passes.data(), entry.passes.size()}, entry.param);
    });
}

void EffectRenderMethod::DrawItem(RenderContext& item, std::span<const uint32_t> passes) {
    IDrawHost* host = IDrawHost::Get();
    if (host == nullptr) {
        return;
    }
    QueueDrawer drawer(*this, *host);
    // Queue 0 lies outside the forced flush range. DrawEntry resets the item's parameter to 0, so
    // the caller must set it again before another draw that needs it.
    drawer.DrawEntry(0, item, passes, item.GetParam());
}

}  // namespace zubo::render
