/*
 * Loads a compiled effect and answers for the one technique of it that is drawn. Load obtains the
 * effect, collects the candidate techniques in order of preference, then InitParams reads the
 * annotations, indexes parameters by semantic, records the first pass's sampler slots and looks up
 * the value buffers that the semantic writers copy into. Afterwards the pass and annotation calls
 * ask SelectVariant again each time, so a change of a variant's condition takes effect without
 * loading anew. Indices from the compiled effect are 1-based with 0 for none, while callers count
 * passes from 0.
 */
#include "engine/material/effect_technique.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/device/zubo_device.h"
#include "engine/fx/annotation.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/states.h"
#include "engine/fx/technique.h"
#include "engine/material/i_technique_host.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/render_effect.h"
#include "engine/material/supported_macros.h"
#include "engine/render/alpha_test_pre_depth.h"
#include "engine/render/i_post_process_target.h"
#include "engine/render/i_technique_listener.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint32_t kSemanticDiffuseMap = 1;
constexpr uint32_t kSemanticShadowAlpha = 108;
constexpr uint32_t kSemanticSunPosition = 124;
// Semantics 38 to 52 count as transforms and 53 onwards do not; from 38 up to the table's end a
// texture counts as bound by the engine.
constexpr uint32_t kFirstEngineSemantic = 38;
constexpr uint32_t kFirstNonTransformSemantic = 53;
constexpr unsigned kStateDepthWrite = 2;
constexpr unsigned kStateAlphaBlend = 21;

bool Always() { return true; }
// Read anew on each selection. Relaxed order is enough, since the flag is used alone and publishes
// no other data.
bool AlphaTestPreDepthOn() { return AlphaTestPreDepthEnabled.load(std::memory_order_relaxed); }

struct VariantEntry {
    const char* name;
    bool (*condition)();
};
// The order is the priority: Load pushes these before the requested technique, and SelectVariant
// stops at the first whose condition holds.
constexpr VariantEntry kVariantTable[] = {{"_TPRE_PASS", Always}, {"_TALPHA_TEST_PRE_DEPTH", AlphaTestPreDepthOn}};

// The entry's text; empty for entries of other kinds.
std::string EntryText(const fx::Annotation& annotation, const char* name, bool* present) {
    // Presence is reported apart from the text, because an entry of another kind and an entry with
    // empty text both come back as an empty string.
    const fx::Param* entry = annotation.Get(annotation.Find(name));
    *present = entry != nullptr;
    return entry != nullptr && entry->kind == fx::ParamKind::String ? entry->text : std::string();
}

// Only entries that hold numbers have a value word.
bool EntryWord(const fx::Param* entry, uint32_t* out) {
    // The size test keeps the four-byte copy inside the value; out is left untouched on failure.
    if (entry == nullptr || entry->kind == fx::ParamKind::String || entry->kind == fx::ParamKind::Sampler ||
        entry->value.size() < sizeof(uint32_t)) {
        return false;
    }
    std::memcpy(out, entry->value.data(), sizeof(uint32_t));
    return true;
}

template <size_t N>
void CopyCut(char (&out)[N], const char* begin, size_t length) {
    // One byte stays reserved for the terminator: with N = 64, a text of 70 characters keeps its
    // first 63. The source needs no terminator of its own, so slices of a longer string can be
    // passed.
    const size_t kept = std::min(length, N - 1);
    std::memcpy(out, begin, kept);
    out[kept] = '\0';
}

}  // namespace

// The host is held by reference and has to outlive the technique.
EffectTechnique::EffectTechnique(ITechniqueHost& host) : Technique(1), host(host) {}

EffectTechnique::~EffectTechnique() {
    // Gives back the reference that Load took; it is null when nothing was loaded or the load
    // failed.
    if (renderEffect != nullptr) {
        renderEffect->Release();
    }
}

// Expects a fresh technique, since variants are appended without clearing. The order inside
// matters: the variants must be known before InitParams, which works on the selected one, and the
// macros are settled last.
int32_t EffectTechnique::Load(const char* file, const char* requested, ShaderMacro* requestedMacros,
                              const char* extra) {
    frameStamp = ~0U;
    renderEffect = host.GetEffectMgr().CreateObj(file, requestedMacros, extra);
    if (renderEffect == nullptr) {
        return -1;
    }
    compiled = renderEffect->GetFxEffect();
    CopyCut(techniqueName, requested, std::strlen(requested));
    // The name is looked up as stored, cut to 63 characters. A result of 0 is not an error yet,
    // because a variant from the table may still apply.
    const uint32_t mainIndex = compiled->FindChild(techniqueName);
    for (const VariantEntry& entry : kVariantTable) {
        if (const uint32_t index = compiled->FindChild(entry.name)) {
            variants.push_back({entry.condition, index});
        }
    }
    // The requested technique goes last with a condition that holds at all times, so it is the
    // fallback. If it was not found, its index 0 makes SelectVariant report none.
    variants.push_back({Always, mainIndex});
    if (SelectVariant() == 0) {
        // The released pointer is cleared so that the destructor does not release it a second
        // time, and so that GetParamTable answers null.
        renderEffect->Release();
        renderEffect = nullptr;
        compiled.reset();
        return -1;
    }
    resourceName = file;
    char fullName[256];
    std::snprintf(fullName, sizeof fullName, "%s::%s", file, techniqueName);
    // The name is set before InitParams, which logs it when the effect's attributes are malformed.
    SetName(fullName);
    // Has to run before the macros below are chosen: it reads the supported macro text that the
    // default set is built from.
    InitParams();
    if (requestedMacros != nullptr) {
        *macros = *requestedMacros;
    } else {
        // A technique asked for without macros declares those its effect supports, at their defaults:
        // the materials made of it clone this set, and can switch only what it declares.
        AddSupportedMacros(supportedMacros, *macros);
    }
    return 0;
}

uint32_t EffectTechnique::SelectVariant() const {
    // Conditions are evaluated on every call, so two calls may differ. With both table entries
    // present the first one wins, whatever the state of the pre-depth flag.
    for (const Variant& variant : variants) {
        if (variant.condition()) {
            return variant.techniqueIndex;
        }
    }
    return 0;
}

fx::BaseEffect* EffectTechnique::SelectedTechnique() const {
    return compiled != nullptr ? compiled->GetTechnique(SelectVariant()) : nullptr;
}

void EffectTechnique::InitParams() {
    // The effect manager's lock is held through the whole indexing, which reads the shared
    // compiled effect and may change a semantic in its parameter table.
    std::lock_guard guard(host.GetEffectMgr().GetLock());
    // Emptied first, because the annotation texts below are appended to it.
    SetDescription("");
    ReadGlobalAnnotations();
    if (const fx::Annotation* annotation = SelectedTechnique()->GetAnnotation().get()) {
        bool present = false;
        const std::string text = EntryText(*annotation, "Description", &present);
        if (present) {
            AppendDescription(text);
        }
        const std::string target = EntryText(*annotation, "RenderTarget", &present);
        IPostProcessTargetLookup* targets = host.GetPostProcessTargets();
        if (present && targets != nullptr) {
            renderTarget = targets->FindTarget(target.c_str());
        }
    }
    // Fills semanticTable, which the loop below turns into value buffers; the buffers must
    // therefore be looked up after it.
    IndexSemantics();
    SetupSamplers();
    usedSemantics.clear();
    for (uint32_t id = 0; id < kSemanticCount; ++id) {
        // Undeclared semantics get a null buffer, which WriteSemantic takes as nothing to write.
        semanticBuffers[id] = {};
        if (semanticTable[id] != nullptr) {
            usedSemantics.push_back(id);
            semanticBuffers[id].data = ItemBuffer(semanticTable[id], &semanticBuffers[id].size);
        }
    }
}

void EffectTechnique::ReadGlobalAnnotations() {
    const fx::Param* global = compiled->GetParam(compiled->FindParam(common::HashString("GlobalParameter")));
    if (global == nullptr) {
        // Leaves before the macro records are filled too, so an effect without this parameter
        // lists no supported macros.
        return;
    }
    if (const fx::Annotation* annotation = global->annotation.get()) {
        bool present = false;
        const std::string description = EntryText(*annotation, "SasEffectDescription", &present);
        if (present) {
            AppendDescription(description);
            AppendDescription("    ");
        }
        const std::string supported = EntryText(*annotation, "SasSuportedMacros", &present);
        if (present) {
            supportedMacros = supported;
        }
        const std::string attributes = EntryText(*annotation, "SasEffectAttr", &present);
        // A malformed text is only logged: loading goes on with the attributes read before the bad
        // pair.
        if (present && !ParseSasAttributes(attributes.c_str(), sasAttributes)) {
            common::LogError("effect sasattr format error: %s", GetName());
        }
    }
    host.GetEffectMgr().FillSupportedMacros(supportedMacros, macros, supportedMacroRecords);
}

void EffectTechnique::IndexSemantics() {
    ParamTable& table = renderEffect->GetParamTable();
    for (uint32_t position = 0; position < table.GetCount(); ++position) {
        ParamItem* item = table.GetItem(static_cast<uint16_t>(position));
        uint32_t semantic = item->GetSemantic();
        // Tested on the semantic as declared, before the replacement by name below.
        usesTransform = usesTransform || (semantic >= kFirstEngineSemantic && semantic < kFirstNonTransformSemantic);
        usesSunPosition = usesSunPosition || semantic == kSemanticSunPosition;
        // A parameter of this name is indexed as shadow alpha whatever semantic it declares. Only
        // the local copy changes; the item keeps its own.
        if (std::strcmp(item->GetName(), "ShadowAlpha") == 0) {
            semantic = kSemanticShadowAlpha;
        }
        if (semantic >= 1 && semantic < kSemanticCount) {
            // When several parameters share a semantic, the last one in the table is the one
            // written.
            semanticTable[semantic] = item;
        }
    }
    // An effect that declares no diffuse map gets its "Tex0" in that role. Here the item itself is
    // changed, so later readers of its semantic see the diffuse map as well.
    if (semanticTable[kSemanticDiffuseMap] == nullptr) {
        if (ParamItem* tex0 = table.GetItemByHash(common::HashString("Tex0"))) {
            tex0->SetSemantic(kSemanticDiffuseMap);
            semanticTable[kSemanticDiffuseMap] = tex0;
        }
    }
}

void EffectTechnique::SetupSamplers() {
    ParamTable& table = renderEffect->GetParamTable();
    // Passes name textures by compiled index, while the bindings are kept by position in the
    // parameter table; this map leads from one to the other.
    std::map<uint32_t, uint16_t> positionByIndex;
    for (uint32_t position = 0; position < table.GetCount(); ++position) {
        const ParamItem* item = table.GetItem(static_cast<uint16_t>(position));
        if (item->GetType() == kParamTexture && item->GetEffectIndex() != 0) {
            positionByIndex[item->GetEffectIndex()] = static_cast<uint16_t>(position);
        }
    }
    // Child 1 is the first pass. Slots, blending and depth writing are all taken from it alone,
    // and from the variant selected at this moment.
    const fx::BaseEffect* pass = SelectedTechnique()->GetChild(1);
    if (pass == nullptr) {
        return;
    }
    const std::vector<uint32_t>& bindings = pass->GetSamplerBindings();
    for (uint32_t slot = 0; slot < bindings.size(); ++slot) {
        if (slot >= kMaxSamplers) {
            common::LogError("[shader] Texture sampler idx: %d exceeds max count: %d.", static_cast<int>(slot),
                             static_cast<int>(kMaxSamplers));
            break;
        }
        const auto found = positionByIndex.find(bindings[slot]);
        // Unbound slots are passed over without renumbering the rest: for bindings {7, 0, 9} with
        // 7 and 9 both textures of the table, the slots recorded are 0 and 2.
        if (bindings[slot] == 0 || found == positionByIndex.end()) {
            continue;
        }
        const uint32_t semantic = table.GetItem(found->second)->GetSemantic();
        samplerBindings.push_back(
            {found->second, static_cast<uint8_t>(slot),
             static_cast<uint8_t>(semantic >= kFirstEngineSemantic && semantic < kSemanticCount)});
    }
    const fx::States* states = pass->GetRenderStates();
    uint32_t value = 0;
    const bool blend = states != nullptr && states->Get(kStateAlphaBlend, &value) && value != 0;
    if (blend != alphaBlend) {
        // Stored before the listeners are called, so one that asks IsAlphaBlend gets the new
        // value.
        alphaBlend = blend;
        // Held shared during the callbacks. A listener must not add or remove listeners from
        // there, as both take this lock exclusively.
        std::shared_lock guard(listenerLock);
        for (ITechniqueListener* listener : listeners) {
            listener->OnAlphaBlendChanged(this);
        }
    }
    // A state the pass does not set counts as off.
    depthWrite = states != nullptr && states->Get(kStateDepthWrite, &value) && value != 0;
}

bool EffectTechnique::ParseSasAttributes(const char* text, std::vector<SasAttribute>& out) {
    const char* cursor = text;
    // Only text closed by ';' is read: "a=1;b=2;" gives two records, while "a=1;b" gives one and
    // still succeeds. Empty text succeeds with none.
    while (const char* end = std::strchr(cursor, ';')) {
        // The search stops at the pair's end, so a '=' of the next pair is not taken for this one.
        // The first '=' splits: "k=a=b;" has the value "a=b".
        const char* equals = static_cast<const char*>(std::memchr(cursor, '=', static_cast<size_t>(end - cursor)));
        if (equals == nullptr) {
            return false;
        }
        SasAttribute attribute;
        CopyCut(attribute.key, cursor, static_cast<size_t>(equals - cursor));
        CopyCut(attribute.value, equals + 1, static_cast<size_t>(end - equals - 1));
        out.push_back(attribute);
        cursor = end + 1;
    }
    return true;
}

ParamTable* EffectTechnique::GetParamTable() {
    return renderEffect != nullptr ? &renderEffect->GetParamTable() : nullptr;
}

bool EffectTechnique::GetPassCount(uint32_t* count) {
    const fx::BaseEffect* technique = SelectedTechnique();
    *count = technique != nullptr ? technique->GetChildCount() : 0;
    // Succeeds even when no technique is selected; the count is then 0.
    return true;
}

bool EffectTechnique::ApplyPass(uint32_t pass, uint32_t applyPipeline, uint32_t applyRenderStates,
                                uint32_t applySamplerStates) {
    return ApplyPass(pass, applyPipeline, applyRenderStates, applySamplerStates, host.GetDevice());
}

bool EffectTechnique::ApplyPass(uint32_t pass, uint32_t applyPipeline, uint32_t applyRenderStates,
                                uint32_t applySamplerStates, fx::IApplied& through) {
    const fx::BaseEffect* technique = SelectedTechnique();
    // The pass is checked before anything is applied, so a false result leaves the device
    // untouched. Pass 0 is child 1.
    if (technique == nullptr || technique->GetChild(pass + 1) == nullptr) {
        return false;
    }
    compiled->ApplyPass(SelectVariant(), pass + 1, through, applyPipeline != 0, applyRenderStates != 0,
                        applySamplerStates != 0);
    return true;
}

uint16_t EffectTechnique::GetSamplerIndex(uint32_t param) {
    // The argument is a position in the parameter table. A texture bound to slots 2 and 5 answers
    // 2, because bindings are kept in slot order.
    for (const SamplerBinding& binding : samplerBindings) {
        if (binding.position == param) {
            return binding.slot;
        }
    }
    // The largest 16-bit value means that no slot samples the parameter.
    return 65535;
}

bool EffectTechnique::GetAnnotationInt(const char* name, int32_t* out) {
    const fx::BaseEffect* technique = SelectedTechnique();
    uint32_t word = 0;
    // The value's first four bytes are handed over unconverted: those of a float 1.0 would read as
    // 1065353216. On failure out keeps what it held.
    if (technique == nullptr || !EntryWord(technique->GetAnnotationEntry(technique->FindAnnotation(name)), &word)) {
        return false;
    }
    *out = static_cast<int32_t>(word);
    return true;
}

bool EffectTechnique::GetAnnotationBool(const char* name, bool* out) {
    int32_t word = 0;
    if (!GetAnnotationInt(name, &word)) {
        return false;
    }
    *out = word != 0;
    return true;
}

bool EffectTechnique::GetParamAnnotation(uint32_t paramNameHash, const char* name, uint32_t* out) {
    ParamTable* table = GetParamTable();
    // The hash is resolved through the parameter table, whose item names the compiled parameter
    // that carries the annotation.
    const ParamItem* item = table != nullptr ? table->GetItemByHash(paramNameHash) : nullptr;
    const fx::Param* param = item != nullptr ? compiled->GetParam(item->GetEffectIndex()) : nullptr;
    if (param == nullptr || param->annotation == nullptr) {
        return false;
    }
    return EntryWord(param->annotation->Get(param->annotation->Find(name)), out);
}

bool EffectTechnique::GetSupportedMacro(uint32_t index, SupportedMacroRecord* out) {
    if (index >= supportedMacroRecords.size()) {
        return false;
    }
    *out = supportedMacroRecords[index];
    return true;
}

bool EffectTechnique::FindSupportedMacro(const char* name, SupportedMacroRecord* out) {
    for (const SupportedMacroRecord& record : supportedMacroRecords) {
        // A null name matches no record.
        if (name != nullptr && std::strcmp(record.name, name) == 0) {
            *out = record;
            return true;
        }
    }
    return false;
}

void EffectTechnique::AddListener(ITechniqueListener* listener) {
    // Both registry changes take the two locks in this order; reversing it in one of them could
    // deadlock against the other. Listeners are not owned, and one added twice is called twice.
    std::lock_guard guard(lock);
    std::unique_lock registry(listenerLock);
    listeners.push_back(listener);
}

void EffectTechnique::RemoveListener(ITechniqueListener* listener) {
    std::lock_guard guard(lock);
    std::unique_lock registry(listenerLock);
    // Drops every entry of the listener, including repeated ones.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

uint8_t EffectTechnique::GetPassFlag(uint32_t pass) const {
    constexpr uint8_t kPreZFlag = 16;
    const uint32_t technique = SelectVariant();
    // The index is tested first, as compiled is still null before Load.
    return technique != 0 && compiled->IsPreZPass(technique, pass + 1) ? kPreZFlag : 0;
}

// Needs a loaded technique. The attribute bytes are rounded down to a multiple of 128, so 300
// bytes count as 256.
uint32_t EffectTechnique::GetMemSize() const {
    constexpr uint32_t kRecordBytes = 240;
    constexpr uint32_t kMacroSetBytes = 80;
    const auto attributeBytes = static_cast<uint32_t>(sasAttributes.size() * sizeof(SasAttribute));
    return static_cast<uint32_t>(sizeof(*this)) + renderEffect->GetMemSize() + compiled->GetMemSize() +
           kRecordBytes * static_cast<uint32_t>(supportedMacroRecords.size()) + attributeBytes / 128 * 128 +
           (macros != nullptr ? kMacroSetBytes : 0);
}

void EffectTechnique::OnKeptUnreferenced() {
    // Null when no effect was loaded, in which case there are no texture parameters to reset.
    if (compiled != nullptr) {
        compiled->ResetTextureParams();
    }
}

}  // namespace zubo::render
