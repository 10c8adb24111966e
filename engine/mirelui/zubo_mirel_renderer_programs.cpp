// Shader pairs and their constants: pipelines compiled from source or taken from effect files.
#include <algorithm>
#include <cstring>

#include "engine/device/vertex_declaration.h"
#include "engine/device/zubo_device.h"
#include "engine/fx/define_map.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/technique.h"
#include "engine/mirelui/device_link.h"
#include "engine/mirelui/pipeline_cache.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/mirelui/zubo_mirel_shader.h"
#include "engine/mirelui/zubo_mirel_texture.h"
#include "engine/render/i_effect_mgr.h"
#include "engine/material/render_effect.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/log_front.h"

namespace zubo::mirelui {
namespace {

using mirel2d::hal::Uniform;

// Yields null for an empty pointer as well as for a shader of another class, so the callers need
// one null test for both cases.
ZuboMirelShader* Ours(const std::shared_ptr<mirel2d::hal::Shader>& shader) {
    return dynamic_cast<ZuboMirelShader*>(shader.get());
}

// The toolkit's value type of a constant, from its kind and shape.
int32_t UniformTypeOf(const fx::Param& param) {
    switch (param.kind) {
        case fx::ParamKind::Int:
            // An integer is reported just as a single scalar; an integer vector, or an array of
            // more than one element, becomes unknown.
            return param.dimension == 1 && param.count <= 1 ? mirel2d::hal::kUniformInt : mirel2d::hal::kUniformUnknown;
        case fx::ParamKind::Float: {
            const uint32_t rows = param.info.rows;
            const uint32_t columns = param.info.columns;
            // Square matrices must be picked out before components are counted, because a 2 x 2
            // matrix has four components and would otherwise get the code of a four-component
            // vector. The codes are 4 for 2 x 2, 8 for 3 x 3 and 12 for 4 x 4.
            if (rows == columns && rows >= 2 && rows <= 4) {
                return static_cast<int32_t>((rows - 1) * 4);
            }
            // Without a shape in the parameter's info the dimension stands in for the component
            // count. A 1 x 3 constant gives 3 components and so code 2, while a 3 x 4 one gives 12
            // and is unknown.
            const uint32_t components = rows != 0 && columns != 0 ? rows * columns : param.dimension;
            return components >= 1 && components <= 4 ? static_cast<int32_t>(components) - 1
                                                      : mirel2d::hal::kUniformUnknown;
        }
        case fx::ParamKind::Sampler:
            return mirel2d::hal::kUniformTexture;
        default:
            return mirel2d::hal::kUniformUnknown;
    }
}

// The bytes a copy of the uniform's value may move: its type's, at most what the constant holds.
uint32_t CopyBytes(const Uniform& uniform, const fx::Param& param) {
    // The declared size and the stored value may differ, so the smaller one counts: a size of 64
    // over a value of 16 gives 16.
    const uint32_t held = static_cast<uint32_t>(std::min<size_t>(param.size, param.value.size()));
    return std::min(mirel2d::hal::uniformValueSize(uniform.type), held);
}

}  // namespace

// The shader takes the pipeline cache as a weak pointer, so shaders do not keep the cache alive,
// yet they can drop their entries from it while it exists.
std::shared_ptr<mirel2d::hal::Shader> ZuboMirelRenderer::createShader(mirel2d::hal::ShaderKind kind) {
    return std::make_shared<ZuboMirelShader>(kind, link->device.GetDeviceType(), link->device.GetShaderDefines(),
                                             pipelines);
}

// Finds the pipeline of a shader pair, compiling it on first use. It returns null for a foreign or
// empty shader and for a pair that failed to compile, so each caller has to test the result. It
// leaves the current program alone; useProgram is what sets that.
std::shared_ptr<CompiledPipeline> ZuboMirelRenderer::pipelineOf(
    const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
    const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) {
    ZuboMirelShader* vertex = Ours(vertexShader);
    ZuboMirelShader* pixel = Ours(pixelShader);
    if (vertex == nullptr || pixel == nullptr) {
        return nullptr;
    }
    // The key holds identities rather than pointers or texts. A changed shader carries a new
    // identity, so the pair misses here and is compiled again.
    const PipelineCache::Key key{vertex->GetIdentity(), pixel->GetIdentity()};
    std::shared_ptr<CompiledPipeline> compiled;
    // A hit can carry null, which is the record of an earlier failure. It is returned as it is,
    // and the pair is not compiled or logged again on each draw.
    if (pipelines->Lookup(key, &compiled)) {
        return compiled;
    }
    // Both sources are copies made for this call, so the shaders keep their own descriptions
    // whatever the compile does with these.
    std::shared_ptr<fx::IPipeline> pipeline =
        link->device.CreatePipelineFromSource(vertex->MakeSource(), pixel->MakeSource(), attributes);
    if (pipeline == nullptr) {
        // Once per pair: the failure stays in the cache until a shader changes.
        common::LogError("ZuboMirelRenderer::queryShaderConstantInfo: Failed to compile shader!");
        pipelines->Insert(key, nullptr);
        return nullptr;
    }
    std::shared_ptr<fx::Effect> constants = fx::Effect::CreateSimple(&link->device, pipeline);
    // The pipeline is linked to the constants' parameter list before the next line moves both
    // pointers away; afterwards the two locals are empty.
    pipeline->LinkParams(constants->GetParams());
    compiled = std::make_shared<CompiledPipeline>(std::move(pipeline), std::move(constants));
    pipelines->Insert(key, compiled);
    return compiled;
}

// Replaces the current program even when the pair has no pipeline. Current is then null, and the
// uniform methods do nothing rather than write into the program used before.
void ZuboMirelRenderer::useProgram(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                   const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) {
    current = pipelineOf(vertexShader, pixelShader);
}

// Appends to the list without clearing it, so entries already there stay. The pair is looked up,
// and compiled if need be, before the list pointer is tested; the current program does not change.
void ZuboMirelRenderer::queryShaderConstantInfo(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                                const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                                std::vector<Uniform>* out) {
    std::shared_ptr<CompiledPipeline> compiled = pipelineOf(vertexShader, pixelShader);
    if (compiled == nullptr || out == nullptr) {
        return;
    }
    const fx::ParamList& constants = compiled->GetConstants();
    for (size_t i = 0; i < constants.size(); ++i) {
        // The index is the position plus one: the third constant gets 3. That keeps 0 free to mean
        // no constant, which the setters and the getter refuse.
        out->push_back(Uniform{constants[i]->name, 1, UniformTypeOf(*constants[i]), static_cast<int32_t>(i + 1)});
    }
}

// Makes the pair current first, and this stays so even when the texture or uniform is then
// refused. A null texture fails the cast too, so it leaves the previous binding of the constant as
// it was.
void ZuboMirelRenderer::setUniformTexture(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                          const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                          const Uniform* uniform, mirel2d::hal::Texture2D* texture) {
    useProgram(vertexShader, pixelShader);
    const auto* ours = dynamic_cast<const ZuboMirelTexture2D*>(texture);
    if (uniform == nullptr || uniform->index == 0 || ours == nullptr || current == nullptr) {
        return;
    }
    // Passes on the device texture held at this moment, which is empty for a compressed texture
    // before its first upload.
    current->SetTexture(uniform->index, ours->GetDeviceTexture());
}

// Shared front half of setUniformValue and getUniformValue: it makes the pair current, finds the
// constant and works out how many bytes may be copied. The byte count is written just when a
// constant is found, so callers start it at 0 and look at the returned pointer first.
fx::Param* ZuboMirelRenderer::valueConstantOf(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                              const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                              const Uniform* uniform, uint32_t* bytes) {
    useProgram(vertexShader, pixelShader);
    if (uniform == nullptr || uniform->index == 0 || current == nullptr) {
        return nullptr;
    }
    fx::Param* constant = current->GetConstant(uniform->index);
    // Samplers carry a texture instead of value bytes and go through setUniformTexture.
    if (constant == nullptr || constant->kind == fx::ParamKind::Sampler) {
        return nullptr;
    }
    *bytes = CopyBytes(*uniform, *constant);
    // A copy of no bytes counts as no constant, so a non-null result means there is something to
    // move.
    return *bytes != 0 ? constant : nullptr;
}

// Writes into the constant that belongs to the cached pipeline, so the value stays for later uses
// of the same pair until it is set again. Bytes of the constant beyond the copied count keep their
// old content.
void ZuboMirelRenderer::setUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                        const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                        const Uniform* uniform, const void* data) {
    uint32_t bytes = 0;
    fx::Param* constant = valueConstantOf(vertexShader, pixelShader, uniform, &bytes);
    if (constant != nullptr && data != nullptr) {
        std::memcpy(constant->value.data(), data, bytes);
    }
}

// The caller's buffer stays untouched when no constant is found, so it should hold a sensible
// value beforehand. Reading also makes the pair current, just as writing does.
void ZuboMirelRenderer::getUniformValue(const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                        const std::shared_ptr<mirel2d::hal::Shader>& pixelShader,
                                        const Uniform* uniform, void* data) {
    uint32_t bytes = 0;
    fx::Param* constant = valueConstantOf(vertexShader, pixelShader, uniform, &bytes);
    if (constant != nullptr && data != nullptr) {
        std::memcpy(data, constant->value.data(), bytes);
    }
}

// Compiles an effect file, copies the two stages of its pass into the given shaders and files the
// pass's pipeline under their new identities. The current program is not changed; a later
// useProgram with the same pair finds the entry in the cache.
bool ZuboMirelRenderer::createShaderWithEffectFile(const std::string& effectFile,
                                                   const std::shared_ptr<mirel2d::hal::Shader>& vertexShader,
                                                   const std::shared_ptr<mirel2d::hal::Shader>& pixelShader) {
    ZuboMirelShader* vertex = Ours(vertexShader);
    ZuboMirelShader* pixel = Ours(pixelShader);
    if (vertex == nullptr || pixel == nullptr) {
        return false;
    }
    render::ShaderMacro* macros = render::ShaderMacro::Create();
    if (macros != nullptr) {
        // The macros come from the vertex shader's defines; the pixel shader's are not consulted.
        // Values are written as signed decimals, so 1 becomes "1".
        for (const auto& [name, value] : vertex->GetDefines().GetValues()) {
            macros->DeclareMacro(name.c_str(), std::to_string(static_cast<int32_t>(value)).c_str());
        }
    }
    render::Effect* effect = effects != nullptr ? effects->CreateObj(effectFile.c_str(), macros, nullptr) : nullptr;
    if (macros != nullptr) {
        macros->Release();
    }
    if (effect == nullptr) {
        common::LogError("ZuboMirelRenderer::createShaderWithEffectFile: Failed to compile shader!");
        return false;
    }
    // The shared pointer is taken before the effect is released, so the compiled effect lives on
    // without the object that delivered it.
    const std::shared_ptr<fx::Effect> compiled = effect->GetFxEffect();
    effect->Release();
    const fx::Technique* technique = compiled != nullptr ? compiled->GetTechnique(1) : nullptr;
    if (technique == nullptr) {
        common::LogError("ZuboMirelRenderer::createShaderWithEffectFile: No technique exist in quorlin effect file!");
        return false;
    }
    auto* pass = static_cast<fx::Pass*>(technique->GetChild(1));
    if (pass == nullptr || pass->shaderSources[0] == nullptr || pass->shaderSources[1] == nullptr) {
        common::LogError("ZuboMirelRenderer::createShaderWithEffectFile: No pass exist in quorlin effect file!");
        return false;
    }
    // The pass lets go of its texts once it has a pipeline.
    vertex->SetDescription(*pass->shaderSources[0]);
    // Both shaders have new descriptions and identities from here on, and they keep them even if
    // the pipeline below fails.
    pixel->SetDescription(*pass->shaderSources[1]);
    // A failure here puts nothing in the cache, so the next use of the pair goes through
    // pipelineOf and compiles from the sources just taken over.
    if (!pass->TestPipeline(compiled->GetParams(), &link->device) || pass->pipeline == nullptr) {
        common::LogError("ZuboMirelRenderer::createShaderWithEffectFile: Failed to compile shader!");
        return false;
    }
    // The key must be built after both SetDescription calls, since each of them changes an
    // identity; a key made earlier would name a pair that no longer exists.
    const PipelineCache::Key key{vertex->GetIdentity(), pixel->GetIdentity()};
    std::shared_ptr<CompiledPipeline> known;
    if (!pipelines->Lookup(key, &known)) {
        // The effect goes in beside the pipeline because its parameters are the ones the pipeline
        // was tested with, and they serve as the pair's constants.
        pipelines->Insert(key, std::make_shared<CompiledPipeline>(pass->pipeline, compiled));
    }
    return true;
}

}  // namespace zubo::mirelui
