// A recording stand-in for the material instance's definitions, built only while the instance's own
// source is not in the tree: it keeps technique, macro set, table, parent and count as the managers
// see them and answers the rest with nothing.
#include <map>
#include <mutex>
#include <string>

#include "engine/material/i_material_host.h"
#include "engine/material/material.h"
#include "engine/material/param_table.h"
#include "engine/render/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {
namespace {

// The macro hash each instance's technique was made with.
std::mutex builtLock;
// Keyed by address, so the destructor must erase its entry, or a later instance at the same
// address would inherit the old hash.
std::map<const MaterialInstance*, uint32_t> builtHashes;

// An instance without macros is recorded as 0, the same value RebuildTech computes for it, so the
// two compare equal.
void RecordBuilt(const MaterialInstance* instance, ShaderMacro* macros) {
    std::lock_guard guard(builtLock);
    builtHashes[instance] = macros != nullptr ? macros->GetHash() : 0;
}

}  // namespace

MaterialInstance::MaterialInstance(IRenderer& renderer, IMaterialHost* host, Material* owner)
    : renderer(renderer), host(host), owner(owner), texTrans(host) {}

MaterialInstance::~MaterialInstance() {
    // Reset drops the table and the technique but not the macros or the parent, which are released
    // separately below.
    Reset(true);
    if (macros != nullptr) {
        macros->Release();
    }
    SetParent(nullptr);
    std::lock_guard guard(builtLock);
    builtHashes.erase(this);
}

void MaterialInstance::AddRef() { references.fetch_add(1, std::memory_order_acq_rel); }

void MaterialInstance::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // An instance with a host is handed back to it for destruction.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (host != nullptr) {
        host->DestroyInstance(this);
    } else {
        delete this;
    }
}

// Takes a reference only while the count is above zero, so an instance whose last reference has
// gone is not revived. A failed exchange reloads count, and the loop tests for zero again before
// retrying.
bool MaterialInstance::TryAddRef() {
    int32_t count = references.load(std::memory_order_acquire);
    while (count != 0) {
        if (references.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

void MaterialInstance::InitFrom(Material* material) {
    CopyFrom(material);
    SetParent(material);
}

// Shares the source's technique by reference but clones its table and macros, so later changes
// here do not reach the source. The source must be a different instance, because Reset empties
// this one before the source is read.
void MaterialInstance::CopyFrom(Material* material) {
    MaterialInstance& source = material->GetDefaultInstance();
    Reset(true);
    technique = source.technique;
    if (technique != nullptr) {
        technique->AddRef();
    }
    table = source.table != nullptr ? source.table->Clone() : nullptr;
    if (macros != nullptr) {
        macros->Release();
    }
    macros = source.macros != nullptr ? source.macros->Clone() : nullptr;
    RecordBuilt(this, macros);
}

void MaterialInstance::SetParent(Material* material) {
    // The new parent is referenced before the old one is released, so setting the same parent
    // again cannot drop its count to zero on the way.
    if (material != nullptr) {
        material->AddRef();
    }
    if (parent != nullptr) {
        parent->Release();
    }
    parent = material;
}

// Expects a technique that is not null and an instance that holds no technique, table or macros
// yet, since nothing is released here. The caller keeps its own reference to the technique.
bool MaterialInstance::InitFromTechnique(ITechnique* made) {
    technique = made;
    technique->AddRef();
    table = made->GetParamTable() != nullptr ? made->GetParamTable()->Clone() : ParamTable::Create();
    macros = made->GetMacros() != nullptr ? made->GetMacros()->Clone() : nullptr;
    RecordBuilt(this, macros);
    return true;
}

// With false this does nothing. With true the macros, the parent and the recorded hash still stay.
void MaterialInstance::Reset(bool releaseAll) {
    if (!releaseAll) {
        return;
    }
    if (table != nullptr) {
        table->Release();
        table = nullptr;
    }
    if (technique != nullptr) {
        technique->Release();
        technique = nullptr;
    }
}

ITechnique* MaterialInstance::RequestTechnique(const char* fullName, ShaderMacro* with, bool cachedOnly) {
    const std::string name = fullName;
    // "gl/cube.zfx::Main" splits at index 11 into the file "gl/cube.zfx" and the technique "Main".
    // The second part points into fullName and is valid only as long as that string.
    const size_t separator = name.find("::");
    if (separator == std::string::npos) {
        return nullptr;
    }
    const std::string file = name.substr(0, separator);
    const char* techniqueName = fullName + separator + 2;
    // A cached request never creates a technique, and without a host it finds none.
    if (cachedOnly) {
        return host != nullptr ? host->FindCachedTechnique(file.c_str(), techniqueName, with) : nullptr;
    }
    return renderer.CreateTechnique(file.c_str(), techniqueName, with, false, "");
}

// Builds the technique again under its own name when forced or when the macro hash has changed
// since the last build. If the request fails, the old technique and hash stay, so the next call
// tries again.
void MaterialInstance::RebuildTech(bool force) {
    if (technique == nullptr) {
        return;
    }
    const uint32_t hash = macros != nullptr ? macros->GetHash() : 0;
    {
        // The lock is held for the comparison only: RecordBuilt takes the same mutex, which is not
        // recursive.
        std::lock_guard guard(builtLock);
        if (!force && builtHashes[this] == hash) {
            return;
        }
    }
    if (ITechnique* made = RequestTechnique(technique->GetName(), macros, false)) {
        technique->Release();
        // The new technique's reference is taken over as it comes, with no AddRef, unlike in
        // InitFromTechnique.
        technique = made;
        RecordBuilt(this, macros);
    }
}

ITechnique* MaterialInstance::GetTechnique() { return technique; }

const char* MaterialInstance::GetName() {
    // An owner's name comes before the parent's, and with neither the name is empty rather than
    // null.
    Material* named = owner != nullptr ? owner : parent;
    return named != nullptr ? named->GetName() : "";
}

uint32_t MaterialInstance::GetMemSize() { return static_cast<uint32_t>(sizeof(MaterialInstance)); }

// Takes ownership of the callback and deletes it without calling it; no rebuild happens.
void MaterialInstance::RebuildTechAsync(MatICallBack* callback, bool) { delete callback; }
void MaterialInstance::SetFeature(uint16_t bit, bool on) {
    if (on) {
        features.fetch_or(bit);
    } else {
        // Inverting promotes to int, so the mask is cut back to 16 bits: 0x0004 gives 0xFFFB. The
        // atomic operations keep concurrent changes to other bits.
        features.fetch_and(static_cast<uint16_t>(~bit));
    }
}
void MaterialInstance::UpdateFeatureFlags() {}
void MaterialInstance::UpdateSeparateAlphaTex() {}
void MaterialInstance::ApplyAlphaRef() {}
void MaterialInstance::BeginBlendOverride() {}
void MaterialInstance::EndBlendOverride() {}
void MaterialInstance::RestoreTransparentOverride() {}
// Writes the stored value but returns false even after SetAlphaRef; GetAlphaVal does the same.
bool MaterialInstance::GetAlphaRef(uint8_t& out) const {
    out = alphaRef.load();
    return false;
}
bool MaterialInstance::GetAlphaVal(uint8_t& out) const {
    out = alphaVal.load();
    return false;
}
void MaterialInstance::SetAlphaRef(uint8_t value) { alphaRef.store(value); }
void MaterialInstance::SetAlphaVal(uint8_t value) { alphaVal.store(value); }
void MaterialInstance::SetCullBack(bool on) { SetFeature(kCullBack, on); }
bool MaterialInstance::GetCullBack(bool* out) {
    *out = HasFeature(kCullBack);
    return true;
}
void MaterialInstance::SetTransparentMode(uint8_t value) { mode.store(value); }
bool MaterialInstance::OverrideTransparentMode(uint8_t, bool) { return false; }
bool MaterialInstance::IsOpaqueOrAlphaTest() const { return mode.load() == 1 || mode.load() == 3; }
// This getter and the next two return false and leave the caller's output untouched.
bool MaterialInstance::GetBool(uint32_t, bool&) { return false; }
bool MaterialInstance::GetFloat(uint32_t, float&) { return false; }
bool MaterialInstance::GetVector4(uint32_t, float*) { return false; }
bool MaterialInstance::SetBool(uint32_t, bool, const char*) { return false; }
bool MaterialInstance::SetFloat(uint32_t, float, const char*) { return false; }
bool MaterialInstance::SetInt(uint32_t, int32_t, const char*) { return false; }
bool MaterialInstance::SetFloatArrayByKey(uint32_t, const float*, uint32_t, const char*) { return false; }
bool MaterialInstance::SetTextureByKey(uint32_t, ITexture*, const char*) { return false; }
void MaterialInstance::SetTextureFile(uint32_t, const char*, const char*) {}
uint32_t MaterialInstance::GetParamType(uint32_t) { return 0; }
uint32_t MaterialInstance::GetSortKey() { return 0; }
ITexture* MaterialInstance::GetTexture(uint32_t) { return nullptr; }
const char* MaterialInstance::GetMacro(const char* name) {
    return macros != nullptr ? macros->GetMacro(name) : nullptr;
}
// Fails without a macro set. A change takes effect at the next RebuildTech, which sees a different
// hash.
bool MaterialInstance::SetMacro(const char* name, const char* value) {
    return macros != nullptr && macros->SetMacro(name, value);
}
bool MaterialInstance::HasMacro(const char* name) { return GetMacro(name) != nullptr; }
void MaterialInstance::UndoMacro(const char*) {}
void MaterialInstance::SetParam(IShaderParam*) {}
void MaterialInstance::RestoreParam(IShaderParam*) {}
// Ignored, so the technique changes only through InitFromTechnique, CopyFrom, RebuildTech and
// Reset.
void MaterialInstance::SetTechnique(ITechnique*, uint32_t) {}
bool MaterialInstance::SetTechniqueByType(int32_t, const char*) { return false; }
void MaterialInstance::RefreshFromSource() {}
uint32_t MaterialInstance::GetType() { return 0; }
bool MaterialInstance::Read(ISerializer&) { return false; }
bool MaterialInstance::Write(ISerializer&) { return false; }
void MaterialInstance::SetQueryParameters(const QueryParameters*) {}

}  // namespace zubo::render
