/*
 * Obtains the shader pipeline of an effect pass, from the cache or by compiling, and applies the
 * pass for drawing. TestPipeline comes first: it creates the pipeline if there is none, links the
 * parameters and sets up the buffers for uniform expressions. Apply then sends the chosen states
 * to the device, evaluates the expressions into those buffers and commits them with the
 * parameters. SetPipeline puts in another pipeline and undoes the link, so TestPipeline has to run
 * again before the next Apply.
 */
#include "engine/fx/pass.h"

#include <algorithm>
#include <cstring>

#include "engine/fx/annotation.h"
#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/i_applied.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/param.h"
#include "engine/fx/pipeline_context.h"
#include "engine/fx/quorline_material_render_context.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/states.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_uniform_expression_set.h"

namespace zubo::fx {

namespace {

// Where a pass's pipeline is kept in the cache: the source's template and key, and the pass's place.
struct CachePlace {
    // Null means that the pass has no place in the cache; TestPipeline then neither loads nor
    // saves.
    std::shared_ptr<DefineTemplate> defineTemplate;
    uint64_t key = 0;
    uint32_t technique = 0;
    uint32_t pass = 0;
};

CachePlace FindCachePlace(const Effect& effect, const Pass& pass, const ShaderSource* vertex) {
    CachePlace place;
    place.defineTemplate = EffectStore::Instance().FindDefineTemplate(effect.GetSourcePath());
    if (place.defineTemplate == nullptr) {
        return place;
    }
    // The key follows the defines the vertex source was compiled with, so each set of values gets
    // its own entry. Without a define map the template's default code stands in.
    place.key = vertex != nullptr && vertex->defineMap ? place.defineTemplate->HashDefines(*vertex->defineMap)
                                                       : place.defineTemplate->DefaultCode();
    // Techniques and passes count from 1, and the pass is recognized by its address. Both numbers
    // stay 0 if the effect does not contain it.
    for (uint32_t t = 1; t <= effect.GetChildCount(); ++t) {
        const BaseEffect* candidate = effect.GetChild(t);
        for (uint32_t p = 1; p <= candidate->GetChildCount(); ++p) {
            if (candidate->GetChild(p) == &pass) {
                place.technique = t;
                place.pass = p;
            }
        }
    }
    return place;
}

// Each element is four floats, zeroed by Init.
std::shared_ptr<Param> ExpressionParam(size_t elements) {
    auto param = std::make_shared<Param>();
    param->Init(ParamKind::Float, 4, static_cast<uint32_t>(elements));
    return param;
}

// The block only points into the parameter's buffer, so the parameter has to outlive its use.
UniformBlock BlockOf(const std::shared_ptr<Param>& param) {
    return param != nullptr ? UniformBlock{param->value.data(), param->size} : UniformBlock{};
}

// Gives each parameter expression of the wanted kind the position of the parameter with the same
// name. Positions count from 0, unlike the identifiers of ParamCollection. An expression without a
// match keeps the index it had.
void BindParameters(Vespra::UniformExpressionList& expressions, Vespra::ExpressionId kind, const ParamList& params) {
    for (const Vespra::ExpressionRef& expression : expressions) {
        if (!expression || expression->GetType().id != static_cast<uint32_t>(kind)) {
            continue;
        }
        // The cast relies on the type id tested just above.
        auto& parameter = static_cast<Vespra::ParameterExpression&>(*expression);
        const auto found = std::find_if(params.begin(), params.end(),
                                        [&parameter](const auto& param) { return param->name == parameter.name; });
        if (found != params.end()) {
            parameter.index = static_cast<int32_t>(found - params.begin());
        }
    }
}

// The device's compilers see the compile's macro values, the source's own definitions included, as
// "name=decimal" macros; read now, once the definitions left waiting by the parse are resolved.
void GiveMacroValues(const std::array<std::shared_ptr<ShaderSource>, 2>& sources) {
    for (const auto& source : sources) {
        // Macros that are already there are kept, so a repeated call changes nothing.
        if (source != nullptr && source->defineMap != nullptr && source->macros.empty()) {
            source->macros = source->defineMap->ToMacros();
        }
    }
}

// A pass hangs below a technique and the technique below the effect. The result can be null, and
// callers check for it.
Effect* EffectOf(const Pass& pass) {
    BaseEffect* technique = pass.GetParent();
    return technique != nullptr ? static_cast<Effect*>(technique->GetParent()) : nullptr;
}

}  // namespace

void Pass::SetAnnotation(std::shared_ptr<Annotation> annotation) {
    BaseEffect::SetAnnotation(std::move(annotation));
    const Param* stage = GetAnnotationEntry(FindAnnotation("RenderStage"));
    // Worked out anew for each annotation, so a replacement without this entry clears the flag.
    preZ = stage != nullptr && stage->kind == ParamKind::String && stage->text == "PRE_Z";
}

// Creation and linking are separate steps: an existing pipeline skips the first, and a linked one
// skips both, which makes repeated calls cheap.
bool Pass::TestPipeline(const ParamList& params, IApplied* device) {
    if (pipeline == nullptr) {
        Effect* effect = EffectOf(*this);
        EffectStore& store = EffectStore::Instance();
        const CacheBehavior bits = store.GetBehavior();
        CachePlace place;
        // The search walks through all techniques and passes, so it is done only when the cache is
        // to be read or written.
        if (effect != nullptr && (bits & (kCacheReadPipelines | kCacheWritePipelines)) != 0) {
            place = FindCachePlace(*effect, *this, shaderSources[0].get());
        }
        const bool cached = place.defineTemplate != nullptr;
        if (cached && (bits & kCacheReadPipelines) != 0) {
            pipeline = store.LoadCachedPipeline(effect->GetSourcePath(), place.key, place.technique, place.pass, device,
                                                pipelineContext);
            // A cached program whose identity differs from the effect's check code belongs to
            // other content. It is dropped, and the code below compiles a new one.
            if (pipeline != nullptr && pipeline->identity != effect->checkCode) {
                pipeline = nullptr;
            }
        }
        // Without a device only a cached pipeline can help; otherwise the call fails below.
        if (pipeline == nullptr && device != nullptr) {
            GiveMacroValues(shaderSources);
            // Stands in for a missing context, since the device takes a reference.
            static const PipelineContext noContext;
            pipeline = device->CreatePipelineFromSource(shaderSources[0], shaderSources[1],
                                                        pipelineContext != nullptr ? *pipelineContext : noContext);
        }
        // Taken for cached pipelines too, since the expressions come from the source object and
        // not from the program.
        if (shaderSources[0] != nullptr) {
            uniformExpressions = shaderSources[0]->uniformInfo;
        }
        if (pipeline == nullptr) {
            LogError("[Pass::TestPipeline]Failed to comiple pipeline");
            return false;
        }
        if (effect != nullptr) {
            // Has to happen before the save below, or the stored image would not pass the identity
            // test when it is loaded again.
            pipeline->identity = effect->checkCode;
        }
        // Once a pipeline exists the pass keeps no shader text.
        for (const auto& source : shaderSources) {
            if (source != nullptr) {
                // Swapping with an empty string gives the memory back, which clear() need not do.
                // The source objects themselves stay.
                std::string().swap(source->text);
            }
        }
        pipelineContext = nullptr;
        if (cached && (bits & kCacheWritePipelines) != 0) {
            store.SaveCachedPipeline(pipeline.get(), effect->GetSourcePath(), place.key, place.technique, place.pass);
        }
    }
    // Also reached for a pipeline handed in through SetPipeline, which has not seen the parameters
    // yet.
    if (!linked) {
        pipeline->LinkParams(params);
        BindUniformExpressions(params);
        linked = true;
    }
    return true;
}

void Pass::SetPipeline(std::shared_ptr<IPipeline> given) {
    pipeline = std::move(given);
    linked = false;
}

// The flags let a caller leave out states that need no change. Expressions and parameters are
// handled on every call, whatever the flags say.
void Pass::Apply(const ParamList& params, IApplied& device, bool applyPipeline, bool applyRenderStates,
                 bool applySamplerStates) {
    if (applyPipeline) {
        device.ApplyPipeline(pipeline);
    }
    if (applyRenderStates && GetRenderStates() != nullptr) {
        device.ApplyRenderStateBlock(*GetRenderStates());
    }
    if (applySamplerStates) {
        for (uint32_t sampler = 0; sampler < GetSamplerStatesCount(); ++sampler) {
            // A sampler without a block is passed over, and its current states stay in force.
            if (const States* block = GetSamplerStates(sampler)) {
                device.ApplySamplerStateBlock(sampler, block);
            }
        }
    }
    // Must precede the commit, which reads the buffers filled here.
    EvaluateUniformExpressions(params);
    if (pipeline != nullptr) {
        pipeline->CommitParams(params, GetSamplerBindings(), BlockOf(scalarParamsA), BlockOf(vectorParamsA),
                               BlockOf(scalarParamsB), BlockOf(vectorParamsB));
    }
}

void Pass::BindUniformExpressions(const ParamList& params) {
    if (uniformExpressions == nullptr) {
        return;
    }
    Vespra::UniformExpressionSet& set = *uniformExpressions;
    if (!set.scalars.empty()) {
        // Scalars are packed four to an element, rounded up: 5 scalars take 2 elements, or 32
        // bytes.
        scalarParamsA = ExpressionParam((set.scalars.size() + 3) / 4);
        scalarParamsB = ExpressionParam((set.scalars.size() + 3) / 4);
    }
    if (!set.vectors.empty()) {
        vectorParamsA = ExpressionParam(set.vectors.size());
        vectorParamsB = ExpressionParam(set.vectors.size());
    }
    BindParameters(set.scalars, Vespra::ExpressionId::ScalarParameter, params);
    BindParameters(set.vectors, Vespra::ExpressionId::VectorParameter, params);
}

void Pass::EvaluateUniformExpressions(const ParamList& params) {
    if (uniformExpressions == nullptr) {
        return;
    }
    static const std::vector<RefPtr<Vespra::CurveAnimation>> noAnimations;
    Effect* effect = EffectOf(*this);
    QuorlineMaterialRenderContext context(params, effect != nullptr ? effect->GetCurveAnimations() : noAnimations);
    const Vespra::UniformExpressionSet& set = *uniformExpressions;
    if (scalarParamsA != nullptr) {
        auto* results = reinterpret_cast<float*>(scalarParamsA->value.data());
        // The smaller of the two counts keeps the writes inside the buffer even if the set and the
        // buffer disagree. The padding after the last scalar stays 0.
        const size_t count = std::min<size_t>(set.scalars.size(), scalarParamsA->size / sizeof(float));
        for (size_t i = 0; i < count; ++i) {
            // Evaluate gets room for four components, of which only the first is kept. An empty
            // entry gives 0.
            float value[4] = {};
            if (set.scalars[i]) {
                set.scalars[i]->Evaluate(context, value);
            }
            results[i] = value[0];
        }
        // The second block carries the same values as the first; the commit passes both.
        scalarParamsB->value = scalarParamsA->value;
    }
    if (vectorParamsA != nullptr) {
        auto* results = reinterpret_cast<float*>(vectorParamsA->value.data());
        const size_t count = std::min<size_t>(set.vectors.size(), vectorParamsA->size / (4 * sizeof(float)));
        for (size_t i = 0; i < count; ++i) {
            float* element = results + 4 * i;
            // Cleared first because the buffer still holds the previous draw's values, which an
            // empty entry would otherwise leave in place.
            std::fill_n(element, 4, 0.0f);
            if (set.vectors[i]) {
                set.vectors[i]->Evaluate(context, element);
            }
        }
        vectorParamsB->value = vectorParamsA->value;
    }
}

}  // namespace zubo::fx
