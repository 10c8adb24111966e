/*
 * Keeps the changeable state of a material: technique, parameter table, macros, transparent mode
 * and texture animation. It serves either as the default instance of an owning material or as an
 * instance with a parent material. Writes go to the own table, which first takes over the
 * declaration of a parameter it lacks; reads fall back along the parent chain. A successful write
 * marks the sort keys stale, and the next request computes them. A new mode is stored first, then
 * alpha values and macro follow, then the technique is rebuilt. The lock is recursive because
 * these methods call each other while holding it.
 */
#include "engine/material/material_instance.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <shared_mutex>
#include <string>

#include "engine/material/i_material_host.h"
#include "engine/material/i_material_mode_observer.h"
#include "engine/material/material.h"
#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/material/param_value.h"
#include "engine/material/technique.h"
#include "engine/render/hash_to_byte.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/shader_macro.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr uint16_t kNoIndex = IParamTable::kNoIndex;
constexpr uint32_t kThumbnailTexture = 2;

bool ModeIn(uint8_t mode, std::initializer_list<uint8_t> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

const char* TechniqueMacro(ITechnique* technique, const char* key) {
    ShaderMacro* macros = technique != nullptr ? technique->GetMacros() : nullptr;
    return macros != nullptr ? macros->GetMacro(key) : nullptr;
}

// Only the exact text TRUE counts; null, "true" and "1" are all false.
bool IsTrue(const char* value) { return value != nullptr && std::strcmp(value, "TRUE") == 0; }

// The first table along the parent chain that holds the parameter, else the last table reached.
template <typename Holds>
ParamTable* FirstTableHolding(MaterialInstance* start, Holds holds) {
    ParamTable* last = nullptr;
    // A parent is a material, so the walk goes on with its default instance. Falling back to the
    // last table lets the caller's own look-up report the miss; null comes back only when no
    // instance on the chain has a table.
    for (MaterialInstance* at = start; at != nullptr;
         at = at->GetParent() != nullptr ? &at->GetParent()->GetDefaultInstance() : nullptr) {
        if (ParamTable* table = at->GetParamTable(); table != nullptr) {
            last = table;
            if (holds(*table)) {
                return table;
            }
        }
    }
    return last;
}

}  // namespace

MaterialInstance::MaterialInstance(IRenderer& renderer, IMaterialHost* host, Material* owner)
    : renderer(renderer), host(host), owner(owner), texTrans(host) {}

MaterialInstance::~MaterialInstance() {
    // Reset gives up the table and the technique. It leaves macros and parent alone, so those are
    // released here.
    Reset(true);
    if (macros != nullptr) {
        macros->Release();
    }
    if (parent != nullptr) {
        parent->Release();
    }
}

// A default instance has no count of its own in use: references go to the owning material, so
// holding either one keeps both alive.
void MaterialInstance::AddRef() {
    if (owner != nullptr) {
        owner->AddRef();
    } else {
        references.fetch_add(1, std::memory_order_acq_rel);
    }
}

void MaterialInstance::Release() {
    if (owner != nullptr) {
        owner->Release();
        return;
    }
    // fetch_sub answers the count before the decrement, so 1 means the last reference has just
    // gone.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (host != nullptr) {
        host->DestroyInstance(this);
    } else {
        delete this;
    }
}

bool MaterialInstance::TryAddRef() {
    if (owner != nullptr) {
        return owner->TryAddRef();
    }
    int32_t count = references.load(std::memory_order_acquire);
    // A count of 0 is never raised again, so an object on its way out is not revived. A failed
    // exchange loads the current count and the loop tests it anew: if 1 was read and another
    // thread released meanwhile, the next test sees 0 and the answer is false.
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

void MaterialInstance::CopyFrom(Material* material) {
    // A default instance holds its material's state already; the reset would free what it copies.
    if (material == nullptr || &material->GetDefaultInstance() == this) {
        return;
    }
    // This reference keeps the material alive during the copy and is given back at the end.
    if (!material->TryAddRef()) {
        common::LogError("access a released Material object, please report this error");
        return;
    }
    Guard guard(lock);
    MaterialInstance& source = material->GetDefaultInstance();
    // Read before Reset, which clears the active stages; the comparison after the copy needs the
    // state from before.
    const bool wasAnimated = texTrans.IsEnabled();
    Reset(true);
    {
        Guard sourceGuard(source.lock);
        technique = source.technique;
        // The technique is shared and needs a reference. Table and macros are cloned below, so
        // later writes here do not reach the material.
        if (technique != nullptr) {
            technique->AddRef();
        }
        alphaRef.store(source.alphaRef.load(std::memory_order_relaxed), std::memory_order_relaxed);
        alphaVal.store(source.alphaVal.load(std::memory_order_relaxed), std::memory_order_relaxed);
        StoreMode(source.mode.load(std::memory_order_acquire));
        extraState.store(source.extraState.load(std::memory_order_relaxed), std::memory_order_relaxed);
        features.store(source.features.load(std::memory_order_acquire), std::memory_order_release);
        if (source.table != nullptr) {
            table = source.table->Clone();
        }
        if (macros != nullptr) {
            macros->Release();
        }
        macros = source.macros != nullptr ? source.macros->Clone() : nullptr;
        texTrans.CopyFrom(source.texTrans);
    }
    NotifyAnimatedListIfChanged(wasAnimated);
    // This comes before the flags because it may select another technique, and the flags are read
    // from the technique.
    UpdateSeparateAlphaTex();
    UpdateFeatureFlags();
    material->Release();
}

void MaterialInstance::SetParent(Material* material) {
    // The new reference is taken before the old one is dropped: if both are the same material, the
    // other order could free it in between.
    if (material != nullptr) {
        material->AddRef();
    }
    if (parent != nullptr) {
        parent->Release();
    }
    parent = material;
}

bool MaterialInstance::InitFromTechnique(ITechnique* from) {
    if (from == nullptr) {
        return false;
    }
    Guard guard(lock);
    // The count can be read only from the engine's own Technique type. For another implementation
    // the cast gives null and this test does not apply.
    if (const auto* counted = dynamic_cast<Technique*>(from); counted != nullptr && counted->GetReferenceCount() == 0) {
        common::LogError("access a released Technique object, please report this error");
        return false;
    }
    // Held before the old one is let go, so handing in the technique already in use does not free
    // it halfway.
    from->AddRef();
    if (technique != nullptr) {
        technique->Release();
    }
    technique = from;
    if (table != nullptr) {
        table->Release();
    }
    // A fresh table drops all earlier values, and the instance starts again from the technique's
    // defaults.
    table = ParamTable::Create();
    if (ParamTable* defaults = from->GetParamTable(); defaults != nullptr && table != nullptr) {
        table->CopyFrom(*defaults);
    }
    if (macros != nullptr) {
        macros->Release();
    }
    ShaderMacro* own = from->GetMacros();
    // A clone, so that macro changes made on this instance do not reach others using the
    // technique.
    macros = own != nullptr ? own->Clone() : nullptr;
    UpdateSeparateAlphaTex();
    UpdateFeatureFlags();
    return true;
}

void MaterialInstance::CopyStatesFrom(Material& source, bool withBound) {
    CopyStatesFrom(source.GetDefaultInstance(), withBound);
}

// Copies alpha values, culling, parameter values and texture animation, but leaves technique, mode
// and macros as they are; CopyFrom takes those as well.
void MaterialInstance::CopyStatesFrom(MaterialInstance& source, bool withBound) {
    if (&source == this) {
        return;
    }
    Guard guard(lock);
    const bool wasAnimated = texTrans.IsEnabled();
    // False keeps the own table, which has to exist for the values to be copied into it below.
    Reset(false);
    {
        Guard sourceGuard(source.lock);
        alphaRef.store(source.alphaRef.load(std::memory_order_relaxed), std::memory_order_relaxed);
        alphaVal.store(source.alphaVal.load(std::memory_order_relaxed), std::memory_order_relaxed);
        SetFeature(kCullBack, source.HasFeature(kCullBack));
        if (table != nullptr && source.table != nullptr) {
            table->CopyValuesFrom(*source.table, withBound, true);
        }
        texTrans.CopyFrom(source.texTrans);
    }
    NotifyAnimatedListIfChanged(wasAnimated);
    SetFeature(kSortKeyDirty, true);
    InvalidateStateBlocks();
}

void MaterialInstance::CopyParamsFrom(ParamTable* from, bool withBound) {
    Guard guard(lock);
    if (table == nullptr || from == nullptr) {
        return;
    }
    table->CopyValuesFrom(*from, withBound, true);
    InvalidateStateBlocks();
}

// Both forms stop the texture animation; only true gives up table and technique. A caller that
// must tell the host about the animation has to read its state before this call.
void MaterialInstance::Reset(bool releaseAll) {
    Guard guard(lock);
    if (releaseAll) {
        if (table != nullptr) {
            table->Release();
            table = nullptr;
        }
        if (technique != nullptr) {
            technique->Release();
            technique = nullptr;
        }
    }
    texTrans.ClearActiveStages();
}

// Only a switch between animated and not animated makes the host's list stale. Going from one
// animated state to another reports nothing.
void MaterialInstance::NotifyAnimatedListIfChanged(bool wasAnimated) {
    if (texTrans.IsEnabled() != wasAnimated && host != nullptr) {
        host->MarkAnimatedListStale();
    }
}

// Parameter look-ups: own table first, then the parent chain.

ParamTable* MaterialInstance::TableHoldingKey(uint32_t key) {
    return FirstTableHolding(this, [key](ParamTable& t) { return t.FindIndex(key) != kNoIndex; });
}

ParamTable* MaterialInstance::TableHoldingSlot(uint32_t slot) {
    return FirstTableHolding(this, [slot](ParamTable& t) { return t.GetItemBySemantic(slot) != nullptr; });
}

// Follows the parents to the top of the chain, where parameters are declared; null when that top
// instance has no table.
ParamTable* MaterialInstance::RootTable() {
    MaterialInstance* at = this;
    while (at->parent != nullptr) {
        at = &at->parent->GetDefaultInstance();
    }
    return at->table;
}

// Makes sure that the own table has an entry to write. Without a parent the write goes ahead as it
// is and the table itself answers for a missing key. With a parent, a missing entry is added from
// the root's declaration, or from the given name, type and count when the root knows none. So the
// first SetFloat on an instance adds the entry here and writes it, while the parent's value stays
// as it was.
bool MaterialInstance::PrepareWriteByKey(uint32_t key, uint32_t type, uint32_t count, const char* name) {
    if (table == nullptr) {
        return false;
    }
    if (parent == nullptr || table->FindIndex(key) != kNoIndex) {
        return true;
    }
    ParamTable* root = RootTable();
    const ParamItem* declared = root != nullptr ? root->GetItemByHash(key) : nullptr;
    // A new parameter is filed under its name's hash: one that the key does not find would stay
    // behind unwritten.
    if (declared == nullptr && (name == nullptr || common::HashString(name) != key)) {
        return false;
    }
    const uint16_t index = declared != nullptr ? table->AddParam(declared->GetName(), declared->GetSemantic(),
                                                                 declared->GetType(), declared->GetCount())
                                               : table->AddParam(name, 0, type, count);
    if (index == kNoIndex) {
        return false;
    }
    if (declared != nullptr) {
        // AddParam takes no texture flags, so they are carried over separately.
        table->GetItem(index)->SetTextureFlags(declared->GetTextureFlags());
    }
    // A new entry empties the cached state blocks; writing a value to an existing entry does not.
    InvalidateStateBlocks();
    return true;
}

bool MaterialInstance::PrepareWriteBySlot(uint32_t slot) {
    if (table == nullptr) {
        return false;
    }
    if (parent == nullptr || table->GetItemBySemantic(slot) != nullptr) {
        return true;
    }
    // The search covers the whole chain above and not just the root. It may end at a table without
    // the slot, which is why the item is looked up once more. A slot no ancestor declares is
    // refused, since a slot number gives no name to file a parameter under.
    ParamTable* holder = parent->GetDefaultInstance().TableHoldingSlot(slot);
    const ParamItem* declared = holder != nullptr ? holder->GetItemBySemantic(slot) : nullptr;
    if (declared == nullptr) {
        return false;
    }
    const uint16_t index =
        table->AddParam(declared->GetName(), declared->GetSemantic(), declared->GetType(), declared->GetCount());
    if (index == kNoIndex) {
        return false;
    }
    table->GetItem(index)->SetTextureFlags(declared->GetTextureFlags());
    InvalidateStateBlocks();
    return true;
}

// A failed write passes through without making the sort keys stale.
bool MaterialInstance::Written(bool done) {
    if (done) {
        SetFeature(kSortKeyDirty, true);
    }
    return done;
}

// One lock covers preparation and write, so no other holder of it can change the table between
// them. The first step that fails ends the chain.
template <typename Writer>
bool MaterialInstance::WriteKey(uint32_t key, uint32_t type, uint32_t count, const char* name, Writer write) {
    Guard guard(lock);
    return PrepareWriteByKey(key, type, count, name) && Written(write(*table));
}

template <typename Writer>
bool MaterialInstance::WriteSlot(uint32_t slot, Writer write) {
    Guard guard(lock);
    return PrepareWriteBySlot(slot) && Written(write(*table));
}

// When no table holds the key, the reader runs on the last table of the chain and its answer is
// the result.
template <typename Reader>
bool MaterialInstance::ReadKey(uint32_t key, Reader read) {
    Guard guard(lock);
    ParamTable* holder = TableHoldingKey(key);
    return holder != nullptr && read(*holder);
}

template <typename Reader>
bool MaterialInstance::ReadSlot(uint32_t slot, Reader read) {
    Guard guard(lock);
    ParamTable* holder = TableHoldingSlot(slot);
    return holder != nullptr && read(*holder);
}

// Textures.

bool MaterialInstance::SetTextureAt(uint32_t slot, ITexture* texture) {
    const bool done = WriteSlot(slot, [&](ParamTable& t) { return t.SetTextureBySemantic(slot, texture); });
    // The main texture may be another one now, so the separate-alpha macro is compared with it
    // again. The check returns early when the two agree.
    UpdateSeparateAlphaTex();
    return done;
}

bool MaterialInstance::SetTextureByKey(uint32_t key, ITexture* texture, const char* name) {
    const bool done = WriteKey(key, kParamTexture, 1, name, [&](ParamTable& t) { return t.SetTexture(key, texture); });
    UpdateSeparateAlphaTex();
    return done;
}

void MaterialInstance::SetTextureFile(uint32_t key, const char* path, const char* name) {
    ITexture* loaded = renderer.LoadTexture(path, -3, 0, 0, nullptr, 0);
    // A failed load leaves the texture set before in place.
    if (loaded == nullptr) {
        return;
    }
    SetTextureByKey(key, loaded, name);
    // The load gave this method a reference of its own; it is dropped whether or not the write
    // succeeded.
    loaded->Release();
}

bool MaterialInstance::GetTextureAt(uint32_t slot, uint32_t& identity) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetTextureIdBySemantic(slot, identity); });
}

bool MaterialInstance::GetTextureId(uint32_t key, uint32_t& identity) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetTextureId(key, identity); });
}

bool MaterialInstance::GetTextureBindingAt(uint32_t slot, IVirtualTexture*& out) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetTextureBySemantic(slot, out); });
}

bool MaterialInstance::GetTextureBinding(uint32_t key, IVirtualTexture*& out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetTexture(key, out); });
}

ITexture* MaterialInstance::GetTexture(uint32_t key) {
    IVirtualTexture* binding = nullptr;
    return GetTextureBinding(key, binding) ? binding->GetTexture() : nullptr;
}

// Values.

bool MaterialInstance::SetFloatAt(uint32_t slot, float value) {
    return WriteSlot(slot, [&](ParamTable& t) { return t.SetFloatBySemantic(slot, value); });
}
// In the setters by key, the type and count passed on matter only for a new parameter that the
// root does not declare; otherwise the root's declaration is used.
bool MaterialInstance::SetFloat(uint32_t key, float value, const char* name) {
    return WriteKey(key, kParamFloat, 1, name, [&](ParamTable& t) { return t.SetFloat(key, value); });
}
bool MaterialInstance::GetFloatAt(uint32_t slot, float& out) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetFloatBySemantic(slot, out); });
}
bool MaterialInstance::GetFloat(uint32_t key, float& out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetFloat(key, out); });
}
bool MaterialInstance::SetFloatArrayAt(uint32_t slot, const float* values, uint32_t count) {
    return WriteSlot(slot, [&](ParamTable& t) { return t.SetFloatsBySemantic(slot, values, count); });
}
bool MaterialInstance::SetFloatArrayByKey(uint32_t key, const float* values, uint32_t count, const char* name) {
    return WriteKey(key, kParamFloatArray, count, name, [&](ParamTable& t) { return t.SetFloats(key, values, count); });
}
bool MaterialInstance::GetFloatArrayAt(uint32_t slot, float* out, uint32_t count) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetFloatsBySemantic(slot, out, count); });
}
bool MaterialInstance::GetFloatArray(uint32_t key, float* out, uint32_t count) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetFloats(key, out, count); });
}
bool MaterialInstance::SetMatrixAt(uint32_t slot, const float* value) {
    return WriteSlot(slot, [&](ParamTable& t) { return t.SetMatrixBySemantic(slot, value); });
}
bool MaterialInstance::SetMatrix(uint32_t key, const float* value, const char* name) {
    return WriteKey(key, kParamMatrix, 1, name, [&](ParamTable& t) { return t.SetMatrix(key, value); });
}
bool MaterialInstance::GetMatrixAt(uint32_t slot, float* out) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetMatrixBySemantic(slot, out); });
}
bool MaterialInstance::GetMatrix(uint32_t key, float* out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetMatrix(key, out); });
}
bool MaterialInstance::SetVector4At(uint32_t slot, const float* value) {
    return WriteSlot(slot, [&](ParamTable& t) { return t.SetVector4BySemantic(slot, value); });
}
bool MaterialInstance::SetVector4(uint32_t key, const float* value, const char* name) {
    return WriteKey(key, kParamFloat4, 1, name, [&](ParamTable& t) { return t.SetVector4(key, value); });
}
bool MaterialInstance::GetVector4At(uint32_t slot, float* out) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetVector4BySemantic(slot, out); });
}
bool MaterialInstance::GetVector4(uint32_t key, float* out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetVector4(key, out); });
}
bool MaterialInstance::SetVector3(uint32_t key, const float* value, const char* name) {
    return WriteKey(key, kParamFloat3, 1, name, [&](ParamTable& t) { return t.SetVector3(key, value); });
}
bool MaterialInstance::GetVector3(uint32_t key, float* out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetVector3(key, out); });
}
bool MaterialInstance::SetVector4ArrayAt(uint32_t slot, const float* vectors, uint32_t count) {
    return WriteSlot(slot, [&](ParamTable& t) { return t.SetVectorArrayBySemantic(slot, vectors, count); });
}
bool MaterialInstance::SetVector4Array(uint32_t key, const float* vectors, uint32_t count, const char* name) {
    // Tables count the floats of a four-float array; a count past what a table holds is refused there.
    const uint64_t floats = uint64_t{count} * 4;
    // The product is formed in 64 bits. Three vectors give 12 floats, but 0x40000000 vectors would
    // wrap to 0 in 32 bits and pass as an empty array; here they become UINT32_MAX.
    const uint32_t declared = floats <= UINT32_MAX ? static_cast<uint32_t>(floats) : UINT32_MAX;
    return WriteKey(key, kParamFloat4Array, declared, name,
                    [&](ParamTable& t) { return t.SetVectorArray(key, vectors, count); });
}
bool MaterialInstance::GetVector4ArrayAt(uint32_t slot, float* out, uint32_t count) {
    return ReadSlot(slot, [&](ParamTable& t) { return t.GetVectorArrayBySemantic(slot, out, count); });
}
bool MaterialInstance::GetVector4Array(uint32_t key, float* out, uint32_t count) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetVectorArray(key, out, count); });
}
bool MaterialInstance::SetInt(uint32_t key, int32_t value, const char* name) {
    return WriteKey(key, kParamInt, 1, name, [&](ParamTable& t) { return t.SetInt(key, value); });
}
bool MaterialInstance::GetInt(uint32_t key, int32_t& out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetInt(key, out); });
}
bool MaterialInstance::SetBool(uint32_t key, bool value, const char* name) {
    return WriteKey(key, kParamBool, 1, name, [&](ParamTable& t) { return t.SetBool(key, value); });
}
bool MaterialInstance::GetBool(uint32_t key, bool& out) {
    return ReadKey(key, [&](ParamTable& t) { return t.GetBool(key, out); });
}

// Descriptions come from the root material.

uint32_t MaterialInstance::GetParamType(uint32_t key) {
    const ParamItem* item = FindParam(key);
    return item != nullptr ? item->GetType() : 0;
}

ParamItem* MaterialInstance::GetParamAt(uint16_t index) {
    ParamTable* root = RootTable();
    return root != nullptr && index < root->GetCount() ? root->GetItem(index) : nullptr;
}

// Looks only at the root. A parameter added to this instance alone is not described here, although
// the getters find its value.
ParamItem* MaterialInstance::FindParam(uint32_t key) {
    ParamTable* root = RootTable();
    return root != nullptr ? root->GetItemByHash(key) : nullptr;
}

bool MaterialInstance::HasParams() { return RootTable() != nullptr; }

uint32_t MaterialInstance::GetParamCount() {
    ParamTable* root = RootTable();
    return root != nullptr ? root->GetCount() : 0;
}

std::vector<TextureParamInfo> MaterialInstance::GetTextureParams() {
    std::vector<TextureParamInfo> params;
    const uint32_t count = GetParamCount();
    for (uint32_t index = 0; index < count; ++index) {
        const ParamItem* item = GetParamAt(static_cast<uint16_t>(index));
        if (item == nullptr || item->GetType() != kParamTexture) {
            continue;
        }
        TextureParamInfo info;
        info.name = item->GetName() != nullptr ? item->GetName() : "";
        info.key = item->GetNameHash();
        // Name and key come from the root, while the identity comes from the nearest table holding
        // the key, so an instance's own texture shows under the root's name. A miss does not drop
        // the entry.
        GetTextureId(info.key, info.identity);
        params.push_back(std::move(info));
    }
    return params;
}

// Table upkeep.

bool MaterialInstance::AddRuntimeParam(RuntimeParamValue* value) {
    Guard guard(lock);
    const bool changed = table != nullptr && table->BindValue(value);
    if (changed) {
        InvalidateStateBlocks();
    }
    return changed;
}

bool MaterialInstance::RemoveRuntimeParam(RuntimeParamValue* value) {
    Guard guard(lock);
    const bool changed = table != nullptr && table->UnbindValue(value);
    if (changed) {
        InvalidateStateBlocks();
    }
    return changed;
}

void MaterialInstance::AddTextureUseWeight(float amount) {
    Guard guard(lock);
    // The own table may hold only some of the parameters, so with a parent its table gives the
    // list of textures to visit.
    ParamTable* walked = parent != nullptr ? parent->GetDefaultInstance().table : table;
    if (walked == nullptr) {
        return;
    }
    for (uint16_t index = 0; index < walked->GetCount(); ++index) {
        const ParamItem* item = walked->GetItem(index);
        if (item == nullptr || item->GetType() != kParamTexture) {
            continue;
        }
        IVirtualTexture* reference = nullptr;
        // The instance's own binding comes first, and the parent's stands in when there is none.
        // Without a parent both tables are the same and one look-up is enough.
        if (walked == table || table == nullptr || !table->GetTexture(item->GetNameHash(), reference)) {
            walked->GetTexture(item->GetNameHash(), reference);
        }
        // The cast below rests on this type check; bindings of another kind take no weight and are
        // passed over.
        if (reference != nullptr && reference->GetVirtualType() == kThumbnailTexture) {
            static_cast<ThumbnailVirtualTexture*>(reference)->AddWeight(amount);
        }
    }
}

// Level 0 sets a bias of 2 and level 1 a bias of 0; another level changes nothing.
void MaterialInstance::SetTextureLodBias(int32_t level) {
    Guard guard(lock);
    if (table == nullptr || (level != 0 && level != 1)) {
        return;
    }
    // Every semantic: the level-of-detail textures take the bias.
    table->SetTextureLodBias(level == 0 ? 2 : 0, 0);
}

// Render states.

void MaterialInstance::SetFeature(uint16_t bit, bool on) {
    // Each change is one atomic step on the shared word, so threads changing different bits do not
    // undo each other, as a separate load and store could.
    if (on) {
        features.fetch_or(bit, std::memory_order_acq_rel);
    } else {
        // The ~ works on int, so the cast cuts the mask back to 16 bits: clearing bit 0x0004 uses
        // 0xFFFB.
        features.fetch_and(static_cast<uint16_t>(~bit), std::memory_order_acq_rel);
    }
}

void MaterialInstance::StoreMode(uint8_t value) {
    // exchange stores the mode and answers the old one in one step. Storing the same mode again
    // tells nobody, and of two threads bringing the same new mode only one calls the observers.
    if (mode.exchange(value, std::memory_order_acq_rel) == value) {
        return;
    }
    // An observer must not add or remove observers from inside its call: both take this lock
    // exclusively while the calling thread still holds it shared.
    std::shared_lock<std::shared_mutex> observersGuard(modeObserversLock);
    for (IMaterialModeObserver* observer : modeObservers) {
        observer->OnTransparentModeChanged(*this, value);
    }
}

// An observer added twice is kept once, so one removal is enough.
void MaterialInstance::AddModeObserver(IMaterialModeObserver* observer) {
    std::unique_lock<std::shared_mutex> observersGuard(modeObserversLock);
    if (std::find(modeObservers.begin(), modeObservers.end(), observer) == modeObservers.end()) {
        modeObservers.push_back(observer);
    }
}

void MaterialInstance::RemoveModeObserver(IMaterialModeObserver* observer) {
    std::unique_lock<std::shared_mutex> observersGuard(modeObserversLock);
    modeObservers.erase(std::remove(modeObservers.begin(), modeObservers.end(), observer), modeObservers.end());
}

// The value is written out in either case; the answer tells only whether the set flag is on.
bool MaterialInstance::GetAlphaRef(uint8_t& out) const {
    out = alphaRef.load(std::memory_order_relaxed);
    return HasFeature(kAlphaRefSet);
}

bool MaterialInstance::GetAlphaVal(uint8_t& out) const {
    out = alphaVal.load(std::memory_order_relaxed);
    return HasFeature(kAlphaValSet);
}

// The value is kept in every mode but reaches the shader parameter only in modes 3 and 6. A later
// change to one of these applies it then.
void MaterialInstance::SetAlphaRef(uint8_t value) {
    alphaRef.store(value, std::memory_order_relaxed);
    SetFeature(kAlphaRefSet, true);
    ApplyAlphaRef();
}

void MaterialInstance::SetAlphaVal(uint8_t value) {
    alphaVal.store(value, std::memory_order_relaxed);
    SetFeature(kAlphaValSet, true);
    ApplyAlphaVal();
}

void MaterialInstance::SetCullBack(bool on) { SetFeature(kCullBack, on); }

bool MaterialInstance::GetCullBack(bool* out) {
    *out = HasFeature(kCullBack);
    return true;
}

void MaterialInstance::ApplyAlphaRef() {
    if (ModeIn(GetTransparentMode(), {3, 6})) {
        // The byte becomes a fraction of 255: 128 gives about 0.502.
        SetFloatAt(kSlotAlphaRef, static_cast<float>(alphaRef.load(std::memory_order_relaxed)) / 255.0f);
    }
}

// Modes 2, 4, 5 and 6 get the stored alpha as a fraction, 51 giving 0.2. Modes 1, 7 and 8 get 1.0,
// so an alpha left by a blended mode does not linger. Other modes, such as 0 and 3, leave the
// parameter alone.
void MaterialInstance::ApplyAlphaVal() {
    const uint8_t current = GetTransparentMode();
    if (ModeIn(current, {2, 4, 5, 6})) {
        SetFloatAt(kSlotAlpha, static_cast<float>(alphaVal.load(std::memory_order_relaxed)) / 255.0f);
    } else if (ModeIn(current, {1, 7, 8})) {
        // Straight into the own table: the parent's value is not copied.
        Guard guard(lock);
        if (table != nullptr) {
            table->SetFloatBySemantic(kSlotAlpha, 1.0f);
        }
    }
}

void MaterialInstance::SetTransparentMode(uint8_t value) {
    // During a blend override the request is only remembered; EndBlendOverride carries it out.
    if (HasFeature(kBlendOverride)) {
        savedMode.store(value, std::memory_order_relaxed);
        return;
    }
    if (value == GetTransparentMode()) {
        return;
    }
    StoreMode(value);
    // Both steps look at the current mode, so they have to follow StoreMode.
    ApplyAlphaRef();
    ApplyAlphaVal();
    {
        Guard guard(lock);
        if (macros != nullptr) {
            // Set before the rebuild below, so that the rebuild finds the macro already matching
            // the new mode.
            macros->SetMacro("ALPHA_TEST_ENABLE", value == Material::kModeAlphaTest ? "TRUE" : "FALSE");
        }
    }
    // The host decides whether the rebuild may be asynchronous; without a host it is done at once.
    if (host != nullptr && host->IsRebuildTechAsync()) {
        RebuildTechAsync(nullptr, false);
    } else {
        RebuildTech(false);
    }
}

bool MaterialInstance::InBlendGroup() const { return ModeIn(mode.load(std::memory_order_acquire), {2, 4, 5, 6, 7}); }

bool MaterialInstance::InDepthGroup() const { return ModeIn(mode.load(std::memory_order_acquire), {0, 1, 3, 4, 6, 7}); }

bool MaterialInstance::IsOpaqueOrAlphaTest() const { return ModeIn(mode.load(std::memory_order_acquire), {1, 3}); }

void MaterialInstance::BeginBlendOverride() {
    // A second begin would save mode 2 over the mode the end must bring back.
    if (HasFeature(kBlendOverride)) {
        return;
    }
    savedMode.store(GetTransparentMode(), std::memory_order_relaxed);
    // The flag goes up only after this call. With it set, SetTransparentMode would just save the 2
    // and leave the mode unchanged.
    SetTransparentMode(2);
    SetFeature(kBlendOverride, true);
}

void MaterialInstance::EndBlendOverride() {
    // Without a begin there is no saved mode to go back to.
    if (!HasFeature(kBlendOverride)) {
        return;
    }
    // Cleared first for the same reason, or the call below would only save. If the mode was 3 at
    // the begin and 4 was asked for in between, the end goes to 4.
    SetFeature(kBlendOverride, false);
    SetTransparentMode(savedMode.load(std::memory_order_relaxed));
}

void MaterialInstance::SetTransparentOverride(uint8_t value, uint8_t alpha) {
    // Only the first override in a row saves the state. Mode 1 with alpha 255, overridden to mode
    // 2 with 128 and then mode 4 with 64, is still restored to mode 1 with 255.
    if (overrideSaved.load(std::memory_order_relaxed) == 0) {
        overrideMode.store(GetTransparentMode(), std::memory_order_relaxed);
        overrideAlpha.store(alphaVal.load(std::memory_order_relaxed), std::memory_order_relaxed);
        overrideSaved.store(1, std::memory_order_relaxed);
    }
    if (value != GetTransparentMode() || alpha != alphaVal.load(std::memory_order_relaxed)) {
        // Alpha goes first, because the mode change applies whatever alpha is stored. When only
        // the alpha differs, this call has already applied it and the next one returns at once.
        SetAlphaVal(alpha);
        SetTransparentMode(value);
    }
}

void MaterialInstance::RestoreTransparentOverride() {
    if (overrideSaved.load(std::memory_order_relaxed) != 0) {
        const uint8_t savedValue = overrideMode.load(std::memory_order_relaxed);
        const uint8_t savedAlpha = overrideAlpha.load(std::memory_order_relaxed);
        // Nothing is written when mode and alpha already match, which spares a rebuild of the
        // technique.
        if (savedValue != GetTransparentMode() || savedAlpha != alphaVal.load(std::memory_order_relaxed)) {
            SetAlphaVal(savedAlpha);
            SetTransparentMode(savedValue);
        }
    }
    // Cleared also when nothing had to change, so that the next override saves the state afresh.
    overrideSaved.store(0, std::memory_order_relaxed);
}

bool MaterialInstance::OverrideTransparentMode(uint8_t value, bool) {
    // The current alpha is passed on, so only the mode changes, and the saved state is shared with
    // SetTransparentOverride.
    SetTransparentOverride(value, alphaVal.load(std::memory_order_relaxed));
    return true;
}

// Feature bits, separate alpha and sort keys.

bool MaterialInstance::IsInstancingTechnique(ITechnique* candidate) {
    return candidate != nullptr && IsTrue(candidate->GetSasAttribute("INSTANCE_SUPPORTED"));
}

void MaterialInstance::UpdateFeatureFlags() {
    Guard guard(lock);
    const char* blendBuffer = technique != nullptr ? technique->GetSasAttribute("BLEND_BUFFER_SUPPORTED") : nullptr;
    SetFeature(kInstanceSupported, IsInstancingTechnique(technique));
    SetFeature(kDynamicGi, IsTrue(TechniqueMacro(technique, "DYNAMIC_GI_ENABLE")));
    SetFeature(kCubeLight, IsTrue(TechniqueMacro(technique, "CUBELIGHT_ENABLE")));
    // This flag works the other way round from the rest: it is on unless the attribute says FALSE,
    // so a missing attribute or technique counts as support. The others need an explicit TRUE.
    SetFeature(kBlendBufferSupported, blendBuffer == nullptr || std::strcmp(blendBuffer, "FALSE") != 0);
    SetFeature(kTodProbeGi, IsTrue(TechniqueMacro(technique, "TOD_PROBE_GI_ENABLE")));
    SetFeature(kSortKeyDirty, true);
    // Stored last with release order, so a thread that sees the 1 through an acquire read sees the
    // flags set above as well.
    stateChanged.store(1, std::memory_order_release);
}

void MaterialInstance::UpdateSeparateAlphaTex() {
    Guard guard(lock);
    const char* current = macros != nullptr ? macros->GetMacro("SEPARATE_ALPHA_TEX") : nullptr;
    // Only a macro set that already knows this macro, together with an own entry for the main
    // texture, takes part; the parent's texture is not consulted.
    if (current == nullptr || table == nullptr || table->GetItemBySemantic(kSlotMainTexture) == nullptr) {
        return;
    }
    IVirtualTexture* reference = nullptr;
    table->GetTextureBySemantic(kSlotMainTexture, reference);
    const bool wanted = reference != nullptr && reference->HasSeparateAlpha();
    // When macro and texture agree there is nothing to select, so ordinary texture changes do not
    // cost a technique look-up.
    if (wanted == IsTrue(current)) {
        return;
    }
    macros->SetMacro("SEPARATE_ALPHA_TEX", wanted ? "TRUE" : "FALSE");
    if (technique != nullptr) {
        // The name is copied, so that it outlasts the technique it came from if that one is
        // replaced.
        const std::string name = technique->GetName();
        SetTechniqueByName(name.c_str(), macros, nullptr, false);
    }
}

uint8_t MaterialInstance::TechniqueSortByte(ITechnique* candidate) {
    if (candidate == nullptr) {
        return 0;
    }
    if (auto* counted = dynamic_cast<Technique*>(candidate)) {
        return counted->GetSortKey();
    }
    // Another implementation has no key of its own, so one is made from the low 32 bits of its
    // address. It holds for this run of the program only.
    return Technique::SortKeyOf(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(candidate)));
}

void MaterialInstance::ComputeSortKeys() {
    Guard guard(lock);
    const uint8_t current = GetTransparentMode();
    const uint32_t t = TechniqueSortByte(technique);
    uint32_t i5 = 0;
    uint32_t i1 = 0;
    GetTextureAt(kSlotSortTexture, i5);
    GetTextureAt(kSlotMainTexture, i1);
    const uint32_t a = current == Material::kModeAlphaTest ? alphaRef.load(std::memory_order_relaxed) : 0;
    uint32_t h1 = HashToByte(i1);
    // The lowest bit of the texture byte is given up for the mode: 0 for alpha test, 1 for the
    // others. With equal technique and textures, the alpha-tested key is therefore the smaller
    // one.
    h1 = current == Material::kModeAlphaTest ? (h1 & ~1u) : (h1 | 1u);
    // From the top: technique, sort texture, main texture, alpha reference. The bytes 0x12, 0x34
    // and 0x56 with reference 0x80 give 0x12345680 in alpha test; in another mode they give
    // 0x12345700, as the lowest texture bit is set and the reference counts as 0.
    sortKey = t << 24 | static_cast<uint32_t>(HashToByte(i5)) << 16 | h1 << 8 | a;
    // The top 16 bits hold alpha reference and technique, 0x80 and 0x12 giving 0x8012. The main
    // texture's identity covers bits 16 to 47 and the sort texture's bits 0 to 31; where they
    // overlap, both are mixed by XOR.
    sortKey128[1] = (static_cast<uint64_t>((a << 8) ^ t) << 48) ^ (static_cast<uint64_t>(i1) << 16) ^ uint64_t { i5 };
    ParamTable* source = parent != nullptr ? parent->GetDefaultInstance().table : nullptr;
    // The parent's table goes into the hash as well, since the own table may lack parameters that
    // are read from the parent.
    const uint64_t tableHash = table != nullptr ? table->GetHash(source) : 0;
    sortKey128[0] = tableHash ^ HashToByte(HasFeature(kCullBack) ? 1 : 0);
}

uint32_t MaterialInstance::GetSortKey() {
    Guard guard(lock);
    // One flag serves both getters because ComputeSortKeys fills both keys in one run; clearing it
    // after filling only one would leave the other stale.
    if (HasFeature(kSortKeyDirty)) {
        ComputeSortKeys();
        SetFeature(kSortKeyDirty, false);
    }
    return sortKey;
}

void MaterialInstance::GetSortKey128(uint64_t out[2]) {
    Guard guard(lock);
    if (HasFeature(kSortKeyDirty)) {
        ComputeSortKeys();
        SetFeature(kSortKeyDirty, false);
    }
    out[0] = sortKey128[0];
    out[1] = sortKey128[1];
}

// State blocks.

void MaterialInstance::ResetStateBlock(StateBlock& block) {
    // A key of 0 marks the block as free for AcquireStateBlock. The block itself stays in the
    // list.
    block.key = 0;
    block.stamp = 0;
    block.list.clear();
    block.ready = 0;
}

// Looks for the block with this key, then a free one, then the one longest unused if it is old
// enough, and adds a block only when all three fail. A block that is not a hit comes back without
// its key, so the caller has to enter it or the next call will not find it. The key must not be 0,
// which stands for a free block.
MaterialInstance::StateBlock* MaterialInstance::AcquireStateBlock(uintptr_t key) {
    StateBlock* unused = nullptr;
    StateBlock* oldest = nullptr;
    const auto frame = static_cast<uint32_t>(renderer.GetFrameValue());
    for (const std::unique_ptr<StateBlock>& block : stateBlocks) {
        if (block->key == key) {
            // The stamp is renewed at every hit, so a block in use does not age out.
            block->stamp = frame;
            return block.get();
        }
        if (unused == nullptr && block->key == 0) {
            unused = block.get();
        }
        if (oldest == nullptr || block->stamp < oldest->stamp) {
            oldest = block.get();
        }
    }
    StateBlock* reused = unused;
    // The unsigned difference gives the right age even across a wrap of the frame number: frame 5
    // and stamp 0xFFFFFFFE are 7 apart.
    if (reused == nullptr && oldest != nullptr && frame - oldest->stamp > kStateBlockAge) {
        reused = oldest;
    }
    if (reused != nullptr) {
        ResetStateBlock(*reused);
        reused->stamp = frame;
        return reused;
    }
    // The blocks are allocated one by one, so pointers handed out earlier stay valid when the list
    // grows.
    stateBlocks.push_back(std::make_unique<StateBlock>());
    return stateBlocks.back().get();
}

// Empties the blocks without freeing them. A pointer from AcquireStateBlock still points to a
// block afterwards, but its key is 0 and its list is empty.
void MaterialInstance::InvalidateStateBlocks() {
    for (const std::unique_ptr<StateBlock>& block : stateBlocks) {
        ResetStateBlock(*block);
    }
}

uint32_t MaterialInstance::GetMemSize() {
    Guard guard(lock);
    uint64_t bytes = sizeof(MaterialInstance);
    // Table and macros belong to this instance and are counted; the technique is shared by
    // reference and left out.
    if (table != nullptr) {
        bytes += table->GetMemSize();
    }
    if (macros != nullptr) {
        bytes += macros->GetMemSize();
    }
    return static_cast<uint32_t>(bytes);
}

// What material groups and scripts call.

const char* MaterialInstance::GetName() {
    // A default instance answers with its owner's name, another instance with its parent's;
    // without either the name is empty.
    if (owner != nullptr) {
        return owner->GetName();
    }
    return parent != nullptr ? parent->GetName() : "";
}

uint32_t MaterialInstance::GetType() {
    if (owner != nullptr) {
        return owner->GetResFlags();
    }
    return parent != nullptr ? parent->GetResFlags() : 0;
}

// Changes the macro set only; the technique is not rebuilt here. Without a macro set the answer is
// false.
bool MaterialInstance::SetMacro(const char* name, const char* value) {
    Guard guard(lock);
    return macros != nullptr && macros->SetMacro(name, value);
}

const char* MaterialInstance::GetMacro(const char* name) {
    Guard guard(lock);
    return macros != nullptr ? macros->GetMacro(name) : nullptr;
}

bool MaterialInstance::HasMacro(const char* name) { return GetMacro(name) != nullptr; }

void MaterialInstance::UndoMacro(const char* name) {
    Guard guard(lock);
    // An instance goes back to its parent's value, a material without a parent to its technique's.
    // A name the source lacks keeps its present value.
    ShaderMacro* source = parent != nullptr ? parent->GetMacros() : TechniqueMacrosOf(technique);
    const char* value = source != nullptr ? source->GetMacro(name) : nullptr;
    if (macros != nullptr && value != nullptr) {
        // Copied, so that the text does not depend on the source set while the own set is written.
        const std::string kept = value;
        macros->SetMacro(name, kept.c_str());
    }
}

ShaderMacro* MaterialInstance::TechniqueMacrosOf(ITechnique* candidate) {
    return candidate != nullptr ? candidate->GetMacros() : nullptr;
}

void MaterialInstance::RefreshFromSource() {
    Material* source = parent;
    if (source == nullptr) {
        return;
    }
    // Held over the copy and the clearing, so others waiting for this lock do not see the cloned
    // values in between; CopyFrom takes it a second time.
    Guard guard(lock);
    CopyFrom(source);
    // As a new instance: every answer comes from the material again.
    if (table != nullptr) {
        // The copy brought technique, mode, macros and a cloned table. With the clone emptied,
        // reads fall through to the parent, and values written to this instance earlier are gone.
        table->Clear();
    }
}

// Only a default instance can be read or written, through its owner; an instance without one
// answers false.
bool MaterialInstance::Read(ISerializer& serializer) { return owner != nullptr && owner->Read(serializer); }

bool MaterialInstance::Write(ISerializer& serializer) { return owner != nullptr && owner->Write(serializer); }

void MaterialInstance::SetQueryParameters(const QueryParameters* parameters) {
    if (owner != nullptr) {
        owner->SetQueryParameters(parameters);
    }
}

}  // namespace zubo::render
