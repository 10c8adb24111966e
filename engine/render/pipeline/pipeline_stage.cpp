/*
 * Runs one stage of the post-process pipeline as a list of passes, each drawing with its material
 * into a target. Init turns a declaration into passes, and the first enable creates the targets
 * they read. Render then resolves names to targets and textures and builds one quad a pass, but
 * draws nothing; Draw does that afterwards with what was bound. Pass n owns vertices 4n to 4n + 3
 * of the shared quad list, whose generation tells the drawer when to upload again. Input textures
 * are held with a reference, render targets as bare pointers.
 */
#include "engine/render/pipeline/pipeline_stage.h"

#include <atomic>
#include <cmath>

#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// Reserved names. BindTargets matches them in a pass's targets and sources before it looks up a
// pipeline target; kBackBuffer is instead compared with the output name it is given.
constexpr const char* kStageInput = "[StageInput]";
constexpr const char* kStageOutput = "[StageOutput]";
constexpr const char* kSceneDepth = "[SceneDepthTexture]";
constexpr const char* kBackBuffer = "[BackBuffer]";
constexpr const char* kShadowMap = "[ShadowMap]";

// The copy every pipeline has: the input drawn into the output by the default effect.
const PipelineStageSer& CopyDeclaration() {
    // Built on the first call and shared by later ones, so a caller wanting a change works on a
    // copy.
    static const PipelineStageSer declaration = [] {
        PipelineStageSer copy;
        copy.id = "Redirect";
        // Material and technique stay empty, which makes Unserialize ask for the material of the
        // default effect.
        PipelineCmdSer& command = copy.commands.emplace_back();
        command.target = kStageOutput;
        command.textures[kStageInput] = 0;
        return copy;
    }();
    return declaration;
}

}  // namespace

// One counter serves all stages, and being atomic it gives two threads different numbers. The
// first number is 1, so 0 remains the value of quads that were never given a generation.
uint64_t NewQuadGeneration() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

PipelineStage::PipelineStage(PostProcessPipeline& pipeline, IPipelineServices& services)
    : pipeline(pipeline), services(services) {}

// Gives back the references the passes hold: their input textures and their materials.
PipelineStage::~PipelineStage() {
    for (Pass& pass : passes) {
        ReleasePassTextures(pass);
        if (pass.record.material != nullptr) {
            pass.record.material->Release();
        }
    }
}

// Adds a pass for a stage filled in code, numbered by its position. A null name becomes an empty
// text, as a std::string cannot be assigned from null.
IPipelineStage::PassRecord& PipelineStage::AddPassRecord(const char* passName) {
    Pass& pass = passes.emplace_back();
    pass.index = static_cast<uint32_t>(passes.size() - 1);
    pass.record.name = passName != nullptr ? passName : "";
    return pass.record;
}

bool PipelineStage::CreateQuadGeometry(uint32_t passCount, uint32_t vertexFormat) {
    quadLayout = vertexFormat;
    // A stage filled pass by pass has no commands to tell its quads' space: the layout does.
    clipSpace = vertexFormat == kClipSpaceQuadLayout;
    // Blank quads, four vertices a pass, so three passes take 12; BuildQuads writes the real
    // corners later.
    quadVertices.assign(size_t(passCount) * 4, QuadVertex{});
    // The list may keep its address and size, so only a new generation tells the drawer that its
    // buffer is stale.
    quadGeneration = NewQuadGeneration();
    return true;
}

// Used without a declaration, for passes that are already added. It returns true even when a
// material is not supported; SetEnable is what refuses such a stage.
bool PipelineStage::Init() {
    CheckSupported();
    return true;
}

// False only when the declaration cannot be turned into passes. An unsupported material still
// gives true, but no quads are made and SetEnable will refuse the stage.
bool PipelineStage::Init(const PipelineStageSer& declaration) {
    if (!Unserialize(declaration)) {
        common::LogWarning("Pipeline PostProcess [%s] unserialize failed", declaration.id.c_str());
        return false;
    }
    if (CheckSupported()) {
        CreateQuadGeometry(static_cast<uint32_t>(passes.size()),
                           clipSpace ? kClipSpaceQuadLayout : kPreTransformedQuadLayout);
        common::LogInfo("Pipeline PostProcess [%s] inited", name.c_str());
    }
    return true;
}

// Clear type 0 is what the shared copy declaration already has, so it serves as it stands; any
// other value goes into a private copy.
bool PipelineStage::InitEmpty(uint8_t clearType) {
    if (clearType == 0) {
        return Init(CopyDeclaration());
    }
    PipelineStageSer declaration = CopyDeclaration();
    declaration.commands.front().clearType = clearType;
    return Init(declaration);
}

// Starts from true on each call, so an earlier failure does not stick. A stage without passes
// counts as supported.
bool PipelineStage::CheckSupported() {
    supported = true;
    for (Pass& pass : passes) {
        if (!services.IsMaterialSupported(pass.record.material)) {
            supported = false;
        }
    }
    if (!supported) {
        common::LogWarning("Pipeline PostProcess [%s] is not supported", name.c_str());
    }
    return supported;
}

bool PipelineStage::Unserialize(const PipelineStageSer& declaration) {
    name = declaration.id;
    // Checked before any pass is made, so a declaration that is too short leaves no passes behind.
    if (declaration.commands.size() < RequiredPasses()) {
        return false;
    }
    PipelineTargetN* bound = pipeline.Targets().Find(declaration.boundTargetName);
    // Only a bound target that has a container is linked; a plain target counts as none.
    linkedContainer = bound != nullptr && bound->Container() != nullptr ? bound : nullptr;
    boundTargetNumber = declaration.boundTargetNumber;
    for (const PipelineCmdSer& command : declaration.commands) {
        Pass& pass = passes.emplace_back();
        pass.index = command.index;
        pass.kind = command.kind;
        pass.targetName = command.target;
        // The flag belongs to the whole stage, so the last quad command decides: DrawQuad followed
        // by DrawQuadVP puts both quads in clip space. DrawGeometry leaves it alone.
        if (command.kind == PipelineCommandKind::DrawQuad) {
            clipSpace = false;
        } else if (command.kind == PipelineCommandKind::DrawQuadVP) {
            clipSpace = true;
        }
        // Sources in name order: of two for one sampler the later name wins.
        for (const auto& [source, sampler] : command.textures) {
            // A sampler number past the last slot is ignored, which keeps the write inside the
            // array.
            if (sampler < pass.sources.size()) {
                pass.sources[sampler] = source;
            }
        }
        pass.needClear = command.needClear;
        pass.clearType = command.clearType;
        // A named material wins over a technique. Only a technique that was named and gave no
        // material stops the stage here; the default effect may give none and reading goes on.
        if (!command.material.empty()) {
            pass.record.material = services.LoadMaterial(command.material);
        } else {
            pass.record.material = services.CreateEffectMaterial(command.technique);
            if (pass.record.material == nullptr && !command.technique.empty()) {
                common::LogError("Create pipeline stage %s failed", name.c_str());
                // The passes made so far stay in the list, and the destructor releases their
                // materials.
                return false;
            }
        }
    }
    return true;
}

// Counts requests, so two enables and one disable leave the stage on. Only the first enable
// creates targets and only the last disable releases them. Disabling at zero changes no count, and
// an unsupported stage is refused before anything is counted.
bool PipelineStage::SetEnable(bool on) {
    if (!supported) {
        return false;
    }
    state = enabled ? 0 : 2;
    if (on) {
        ++enableCount;
    } else if (enableCount > 0) {
        --enableCount;
    }
    const bool now = enableCount > 0;
    if (now != enabled) {
        enabled = now;
        if (enabled) {
            PrepareParams();
        } else {
            ReleaseTargets();
        }
    }
    return true;
}

void PipelineStage::RedirectSize(uint32_t& width, uint32_t& height) { pipeline.RedirectSize(width, height); }

// Works once until ReleaseTargets resets the flag, so a different size passed in between has no
// effect. Targets are created for what the passes read, not for what they write.
void PipelineStage::CreateInputTargets(uint32_t width, uint32_t height) {
    if (targetsCreated) {
        return;
    }
    for (const Pass& pass : passes) {
        for (const std::string& source : pass.sources) {
            // The sources bound from the frame name no pipeline target; asking for one logs an error.
            if (!source.empty() && source != kStageInput && source != kSceneDepth && source != kShadowMap &&
                source != kStageOutput) {
                pipeline.Targets().CreateRenderTarget(source, width, height, false);
            }
        }
    }
    targetsCreated = true;
}

bool PipelineStage::PrepareParams() {
    uint32_t width = 0;
    uint32_t height = 0;
    RedirectSize(width, height);
    CreateInputTargets(width, height);
    return true;
}

void PipelineStage::Render(const std::string& input, const std::string& output) {
    if (passes.empty()) {
        return;
    }
    // Binding has to come first, because BuildQuads takes each quad's size from the target bound
    // here.
    BindTargets(input, output);
    BuildQuads();
}

// The new reference is taken before the old one is given up: when a slot is bound again to the
// same texture and holds its last reference, the other order would destroy it. Null empties the
// slot.
void PipelineStage::BindTexture(ITexture*& slot, ITexture* texture) {
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = texture;
}

void PipelineStage::BindTargets(const std::string& input, const std::string& output) {
    PipelineTargetMap& targets = pipeline.Targets();
    PipelineTargetN* inputRecord = targets.Find(input);
    // The back buffer is no entry of the target map, so it brings no texture: a pass that reads
    // the stage output while it is the back buffer gets null.
    PipelineTargetN* outputRecord = output == kBackBuffer ? nullptr : targets.Find(output);
    RenderTarget* inputTarget = inputRecord != nullptr ? inputRecord->renderTarget : nullptr;
    ITexture* inputTexture = inputRecord != nullptr ? inputRecord->texture : nullptr;
    RenderTarget* backBuffer = services.Targets().GetTarget(kBackBufferTargetId);
    RenderTarget* outputTarget = output == kBackBuffer     ? backBuffer
                                 : outputRecord != nullptr ? outputRecord->renderTarget
                                                           : nullptr;
    ITexture* outputTexture = outputRecord != nullptr ? outputRecord->texture : nullptr;
    // Uses noted by the previous binding go first; otherwise targets this stage no longer touches
    // would still count as used by it.
    targets.ForgetUses(this);
    auto use = [&](const std::string& target) { targets.NoteUse(target, this, name); };
    for (Pass& pass : passes) {
        const bool lastPass = &pass == &passes.back();
        if (pass.targetName == kStageInput) {
            pass.record.target = pass.target = inputTarget;
            use(input);
        } else if (pass.targetName == kStageOutput) {
            // Only the last pass of the last stage can be sent to the back buffer; earlier passes
            // that write the output keep the output's own target.
            const bool toBack = lastPass && lastStage && toBackBuffer;
            pass.record.target = pass.target = toBack ? backBuffer : outputTarget;
            use(toBack ? kBackBuffer : output);
        } else {
            PipelineTargetN* named = targets.Find(pass.targetName);
            if (named == nullptr) {
                common::LogError("PipelineTarget %s not found", pass.targetName.c_str());
                return;
            }
            pass.record.target = pass.target = named->renderTarget;
            use(pass.targetName);
        }
        for (size_t i = 0; i < pass.sources.size(); ++i) {
            const std::string& source = pass.sources[i];
            ITexture* texture = nullptr;
            // An unnamed sampler keeps the null texture, so BindTexture below empties whatever the
            // slot held before.
            if (source.empty()) {
            } else if (source == kStageInput) {
                texture = inputTexture;
                use(input);
            } else if (source == kSceneDepth) {
                texture = pipeline.GetSceneDepthTexture();
                usesSceneDepth = true;
            } else if (source == kShadowMap) {
                texture = services.GetShadowMapTexture();
            } else if (source == kStageOutput) {
                texture = outputTexture;
                use(output);
            } else if (PipelineTargetN* named = targets.Find(source); named != nullptr) {
                // A pipeline target of that name comes first; the pipeline's input textures are
                // asked only when there is none.
                texture = named->texture;
                use(source);
            } else if ((texture = pipeline.FindInputTexture(source)) == nullptr) {
                common::LogError("post-process input texture %s not found", source.c_str());
            }
            BindTexture(pass.record.inputs[i], texture);
        }
    }
}

// Writes the corners top-left, top-right, bottom-right, bottom-left, the order the drawer's two
// triangles count on. With a viewport of 800 by 600 at the origin and the half-pixel shift, x runs
// from -0.5 to 799.5 and y from -0.5 to 599.5. With flipV the top corners get v = 1 and the bottom
// ones v = 0.
void PipelineStage::WriteScreenQuad(QuadVertex* corners, float left, float top, float right, float bottom,
                                    bool halfPixel, bool flipV) const {
    if (halfPixel) {
        left -= 0.5f;
        top -= 0.5f;
        right -= 0.5f;
        bottom -= 0.5f;
    }
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        corners[i] = QuadVertex{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFF, us[i], flipV ? 1.0f - vs[i] : vs[i]};
    }
}

void PipelineStage::BuildQuads() {
    const PipelineDeviceFacts facts = services.DeviceFacts();
    quadVertices.resize(passes.size() * 4);
    // Taken on each rebuild, even if the corners come out the same, so the next draw uploads the
    // list again.
    quadGeneration = NewQuadGeneration();
    for (const Pass& pass : passes) {
        // A pass bound to the back buffer takes the back buffer's viewport.
        const Viewport viewport = pass.target != nullptr ? pass.target->GetViewport() : Viewport{};
        // Placed by the pass's index because DrawQuadPass passes that index as the first quad:
        // pass 2 owns vertices 8 to 11. The index therefore has to stay below the number of
        // passes.
        QuadVertex* corners = &quadVertices[size_t(pass.index) * 4];
        if (!clipSpace) {
            WriteScreenQuad(corners, float(viewport.x), float(viewport.y), float(viewport.x + viewport.width),
                            float(viewport.y + viewport.height), facts.halfPixelOffset, facts.textureOriginBottom);
            continue;
        }
        float left = -1.0f;
        float right = 1.0f;
        float top = 1.0f;
        float bottom = -1.0f;
        // Clip space is two units wide, so half a pixel is 1 / width: at 800 pixels, left becomes
        // -1.00125 and right 0.99875. The y axis points up, so the same upward shift is added
        // rather than subtracted. The size tests keep an empty viewport from dividing by zero.
        if (facts.halfPixelOffset && viewport.width > 0 && viewport.height > 0) {
            left -= 1.0f / viewport.width;
            right -= 1.0f / viewport.width;
            top += 1.0f / viewport.height;
            bottom += 1.0f / viewport.height;
        }
        // The half-pixel flag is false because the shift is already in the corners; 0.5 here would
        // be a quarter of the screen.
        WriteScreenQuad(corners, left, top, right, bottom, false, facts.textureOriginBottom);
    }
}

// Passes run in list order, so a pass can read what an earlier one has just drawn.
void PipelineStage::Draw() {
    for (Pass& pass : passes) {
        if (pass.kind == PipelineCommandKind::DrawGeometry) {
            DrawGeometryPass(pass);
        } else {
            DrawQuadPass(pass);
        }
    }
    state = 1;
}

void PipelineStage::DrawQuadPass(Pass& pass) {
    RenderTarget* target = pass.target;
    // A pass without a target, as after ReleaseTargets, is skipped before anything is cleared or
    // applied.
    if (target == nullptr) {
        return;
    }
    target->SetClearEnabled(pass.needClear);
    if (pass.needClear) {
        target->RequestClear();
    }
    // DrawQuads draws into the target applied last, so this has to come before it, and the clear
    // request has to be made by then.
    target->Apply();
    target->Clear(false, nullptr, pass.clearType);
    QuadDraw draw;
    draw.material = pass.record.material;
    // Material and textures go over as bare pointers; the pass keeps its references while the draw
    // runs.
    draw.textures = pass.record.inputs;
    draw.layout = quadLayout;
    draw.vertices = &quadVertices;
    draw.generation = quadGeneration;
    draw.firstQuad = pass.index;
    services.DrawQuads(draw);
}

// Tells the material the size of one input: a 512 by 256 texture in slot 2 sets "TexSize2" to
// (512, 256). An empty slot is skipped, so the parameter keeps its earlier value.
void PipelineStage::SetTexSizeParam(Pass& pass, size_t sampler) {
    ITexture* texture = pass.record.inputs[sampler];
    if (texture == nullptr || pass.record.material == nullptr) {
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    texture->GetSize(&width, &height);
    const float size[2] = {float(width), float(height)};
    const std::string parameter = "TexSize" + std::to_string(sampler);
    pass.record.material->SetFloatArray(common::HashString(parameter.c_str()), size, 2, parameter.c_str());
}

void PipelineStage::SetTexSizeParams() {
    for (Pass& pass : passes) {
        for (size_t i = 0; i < pass.record.inputs.size(); ++i) {
            SetTexSizeParam(pass, i);
        }
    }
}

// Brings the shadow map inputs up to date without a full BindTargets. Slots that already hold the
// current texture are left alone; a changed one also gets its size parameter set, as the new map
// may have another size.
void PipelineStage::FollowShadowMap() {
    for (Pass& pass : passes) {
        for (size_t i = 0; i < pass.sources.size(); ++i) {
            if (pass.sources[i] != kShadowMap) {
                continue;
            }
            ITexture* texture = services.GetShadowMapTexture();
            if (pass.record.inputs[i] != texture) {
                BindTexture(pass.record.inputs[i], texture);
                SetTexSizeParam(pass, i);
            }
        }
    }
}

// Binding null gives back the reference and clears the slot, so a second call does nothing.
void PipelineStage::ReleasePassTextures(Pass& pass) {
    for (ITexture*& texture : pass.record.inputs) {
        BindTexture(texture, nullptr);
    }
}

// Undoes BindTargets and lets CreateInputTargets work again at the next enable. Passes, materials
// and quads stay, so the stage can be enabled again without Init, but it needs another Render
// before Draw has targets.
void PipelineStage::ReleaseTargets() {
    for (Pass& pass : passes) {
        pass.record.target = pass.target = nullptr;
        ReleasePassTextures(pass);
    }
    pipeline.Targets().ForgetUses(this);
    targetsCreated = false;
}

// The drawer finds its buffer by the address of quadVertices. Neither ReleaseTargets nor the
// destructor calls this, so the buffer goes back only when it is asked for.
void PipelineStage::ReleaseQuads() { services.ReleaseQuads(quadVertices); }

// Adds the names as they were declared, so the set also receives reserved names such as
// "[StageInput]" and the empty text of unused samplers.
void PipelineStage::AddTargetNames(std::set<std::string>& names) const {
    for (const Pass& pass : passes) {
        names.insert(pass.targetName);
        names.insert(pass.sources.begin(), pass.sources.end());
    }
}

// A pass number out of range gives null, which makes SetFloats do nothing instead of failing.
IMaterial* PipelineStage::PassMaterial(uint32_t pass) {
    return pass < passes.size() ? passes[pass].record.material : nullptr;
}

// The array behind values must hold at least count floats.
void PipelineStage::SetFloats(uint32_t pass, const char* parameter, const float* values, uint32_t count) {
    if (IMaterial* material = PassMaterial(pass); material != nullptr) {
        material->SetFloatArray(common::HashString(parameter), values, count, parameter);
    }
}

}  // namespace zubo::render
