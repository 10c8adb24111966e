/*
 * Keeps parameters as a list of entries, each pairing a description with a value, and finds them
 * by index, name hash or semantic. The typed accessors look up a value and pass the call on to it.
 * A table filled by AddParam owns its descriptions, one filled by CopyFrom borrows them, and the
 * editable flag tells which. Values bound from outside form a second list that only the Bound
 * lookups consult. Changes raise one of two dirty flags, for textures or for other values, and a
 * new layout stamp marks a changed entry list.
 */
#include "engine/material/param_table.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/material/material_curve_animation.h"
#include "engine/material/param_types.h"
#include "engine/math3d/math_text.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/block_pool.h"

namespace zubo::render {
namespace {

// Stamps are unique across tables, so a table made again at a freed one's address never repeats its stamp.
uint32_t NextLayoutStamp() {
    static std::atomic<uint32_t> last{0};
    // Relaxed order is enough, as only the uniqueness of the number matters. The first stamp is 1.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

constexpr uint32_t kTablesPerBlock = 256;
using TablePool = BlockPool<ParamTable, kTablesPerBlock>;

// Light-map parameters, which CopyValuesFrom leaves alone unless asked.
constexpr uint32_t kFirstLightMapSemantic = 5;
constexpr uint32_t kLastLightMapSemantic = 12;

// One maker serves all tables and can be swapped while others copy, hence the atomic.
std::atomic<Vespra::CurveAnimationMaker> curveAnimationMaker{&MaterialCurveAnimation::Make};

// Gives a copied table an animation object of its own with the source's current state. Without a
// maker, or when the maker returns null, the source itself is shared; a null source comes back as
// null.
RefPtr<Vespra::CurveAnimation> CopyAnimation(const RefPtr<Vespra::CurveAnimation>& source) {
    const Vespra::CurveAnimationMaker make = curveAnimationMaker.load(std::memory_order_acquire);
    RefPtr<Vespra::CurveAnimation> copy = make != nullptr && source ? make() : nullptr;
    if (!copy) {
        return source;
    }
    std::copy(std::begin(source->value), std::end(source->value), std::begin(copy->value));
    copy->flags = source->flags;
    copy->time = source->time;
    copy->lastTime = source->lastTime;
    copy->data = source->data;
    return copy;
}

// The texture reference a value holds; false (out untouched) when there is none.
bool HeldTexture(const ParamValue* source, IVirtualTexture*& out) {
    IVirtualTexture* reference = source != nullptr ? source->GetTextureReference() : nullptr;
    if (reference == nullptr) {
        return false;
    }
    out = reference;
    return true;
}

}  // namespace

// Tables come from a block pool, so they must end through Destroy or Release, not through delete.
ParamTable* ParamTable::Create() { return TablePool::Instance().New(); }

void ParamTable::SetCurveAnimationMaker(Vespra::CurveAnimationMaker make) {
    curveAnimationMaker.store(make, std::memory_order_release);
}

// The slots need an explicit "none" mark, because 0 would name the first entry.
ParamTable::ParamTable() : layoutStamp(NextLayoutStamp()) { semanticIndex.fill(kNoIndex); }

// Bound values belong to someone else and hold a pointer to a flag inside this table, so that
// pointer is cut before the flags disappear.
ParamTable::~ParamTable() {
    for (RuntimeParamValue* value : boundValues) {
        value->SetDirtyFlag(nullptr);
    }
    DeleteOwnedItems();
}

void ParamTable::Destroy(ParamTable* table) { TablePool::Instance().Delete(table); }

// There is no count behind this: one call ends the table.
void ParamTable::Release() { Destroy(this); }

// The clone borrows this table's descriptions, so whichever table owns them must outlive it. Null
// when the pool gives no table.
ParamTable* ParamTable::Clone() {
    ParamTable* copy = Create();
    if (copy != nullptr) {
        copy->CopyFrom(*this);
    }
    return copy;
}

// A borrowing table leaves the descriptions to their owner; deleting them here too would free them
// twice.
void ParamTable::DeleteOwnedItems() {
    if (editable) {
        for (Entry& entry : entries) {
            delete entry.item;
        }
    }
}

// Adds a parameter at the end and returns its index, or kNoIndex when the table borrows its
// descriptions, is full, the name is null or already taken, or the type and count cannot be
// stored.
uint16_t ParamTable::AddParam(const char* name, uint32_t semantic, uint32_t type, uint32_t count) {
    if (!editable || name == nullptr || entries.size() >= kNoIndex || !IsStorableParam(type, count)) {
        return kNoIndex;
    }
    auto* item = new ParamItem(name, semantic, type, ParamCountFor(type, count));
    // Names are compared by hash only, so a different name with the same hash is refused too. The
    // item is built first because its hash is that of the name as stored.
    if (nameMap.count(item->GetNameHash()) != 0) {
        delete item;
        return kNoIndex;
    }
    const auto index = static_cast<uint16_t>(entries.size());
    // Growing the list may move the entries, so pointers from GetValue must not be kept across
    // this call.
    entries.push_back(Entry{item, ParamValue(type, count)});
    layoutStamp = NextLayoutStamp();
    IndexEntry(index);
    (type == kParamTexture ? texturesDirty : valuesDirty) = true;
    return index;
}

// Points the value's dirty flag at this table and enters it in both lookups. When two entries
// share a semantic, the later one takes the slot and the earlier stays reachable by name: with
// entries 0 and 3 on one semantic, the lookup gives 3.
void ParamTable::IndexEntry(uint16_t index) {
    Entry& entry = entries[index];
    entry.value.SetDirtyFlag(entry.item->GetType() == kParamTexture ? &texturesDirty : &valuesDirty);
    nameMap[entry.item->GetNameHash()] = index;
    if (entry.item->GetSemantic() < kIndexedSemantics) {
        semanticIndex[entry.item->GetSemantic()] = index;
    }
}

void ParamTable::Clear() {
    // Must come first: it needs the entries for their pointers and the old editable flag to know
    // who owns them.
    DeleteOwnedItems();
    // Emptied, the table borrows nothing and may take parameters of its own again.
    editable = true;
    entries.clear();
    layoutStamp = NextLayoutStamp();
    nameMap.clear();
    for (RuntimeParamValue* value : boundValues) {
        value->SetDirtyFlag(nullptr);
    }
    boundValues.clear();
    semanticIndex.fill(kNoIndex);
    valuesDirty = true;
    texturesDirty = true;
}

// An unknown hash gives kNoIndex. AddParam stops before the list has an entry of that index, so
// GetItem and GetValue turn it into null and callers can chain the lookups unchecked.
uint16_t ParamTable::FindIndex(uint32_t hash) const {
    const auto found = nameMap.find(hash);
    return found != nameMap.end() ? found->second : kNoIndex;
}

ParamItem* ParamTable::GetItem(uint16_t index) { return index < entries.size() ? entries[index].item : nullptr; }

const ParamItem* ParamTable::GetItem(uint16_t index) const {
    return index < entries.size() ? entries[index].item : nullptr;
}

ParamItem* ParamTable::GetItemByHash(uint32_t hash) { return GetItem(FindIndex(hash)); }

ParamItem* ParamTable::GetItemBySemantic(uint32_t semantic) {
    // Only the first semantics are indexed; later ones are never found this way.
    return semantic < kIndexedSemantics ? GetItem(semanticIndex[semantic]) : nullptr;
}

ParamValue* ParamTable::GetValue(uint16_t index) { return index < entries.size() ? &entries[index].value : nullptr; }

const ParamValue* ParamTable::GetValue(uint16_t index) const {
    return index < entries.size() ? &entries[index].value : nullptr;
}

ParamValue* ParamTable::FindValue(uint32_t hash) { return GetValue(FindIndex(hash)); }

const ParamValue* ParamTable::FindValue(uint32_t hash) const { return GetValue(FindIndex(hash)); }

RuntimeParamValue* ParamTable::FindBoundValue(uint32_t hash) { return BoundValueOf(hash); }

// Searches in binding order, and the first match wins; BindValue refuses only the same pointer
// twice, not two values of one name.
RuntimeParamValue* ParamTable::BoundValueOf(uint32_t hash) const {
    for (RuntimeParamValue* value : boundValues) {
        if (value->GetNameHash() == hash) {
            return value;
        }
    }
    return nullptr;
}

// Null both for a semantic past the indexed range and for one that no entry has.
ParamValue* ParamTable::ValueBySemantic(uint32_t semantic) {
    return semantic < kIndexedSemantics ? GetValue(semanticIndex[semantic]) : nullptr;
}

// A bound value hides the table's own value of the same name.
ParamValue* ParamTable::BoundOrOwnValue(uint32_t hash) {
    ParamValue* bound = FindBoundValue(hash);
    return bound != nullptr ? bound : FindValue(hash);
}

// The accessors from here on work alike: a missing parameter gives false, otherwise the value's
// own answer is returned. Except for the two Bound getters, they reach the table's own value even
// while a bound one hides it.
bool ParamTable::SetBool(uint32_t hash, bool value) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetBool(value);
}

bool ParamTable::GetBool(uint32_t hash, bool& out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetBool(out);
}

bool ParamTable::SetInt(uint32_t hash, int32_t value) {
    ParamValue* target = FindValue(hash);
    if (target == nullptr) {
        return false;
    }
    // This type is written as four raw bytes, past SetInt; GetInt reads it back the same way.
    return target->GetType() == kParamInt3 ? target->SetBytes(&value, sizeof(value)) : target->SetInt(value);
}

bool ParamTable::GetInt(uint32_t hash, int32_t& out) {
    const ParamValue* source = FindValue(hash);
    if (source == nullptr) {
        return false;
    }
    // The raw copy needs exactly four stored bytes; at any other size the value's own GetInt
    // decides.
    if (source->GetType() == kParamInt3 && source->GetSize() == sizeof(out)) {
        std::memcpy(&out, source->GetData(), sizeof(out));
        return true;
    }
    return source->GetInt(out);
}

bool ParamTable::SetFloatBySemantic(uint32_t semantic, float value) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetFloatIfChanged(value);
}

bool ParamTable::SetFloat(uint32_t hash, float value) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetFloatIfChanged(value);
}

bool ParamTable::GetFloatBySemantic(uint32_t semantic, float& out) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetFloat(out);
}

bool ParamTable::GetFloat(uint32_t hash, float& out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetFloat(out);
}

// Once a bound value has the name, its answer is final: if it fails, the table's own value is not
// tried.
bool ParamTable::GetFloatBound(uint32_t hash, float& out) {
    const ParamValue* source = BoundOrOwnValue(hash);
    return source != nullptr && source->GetFloat(out);
}

bool ParamTable::SetVector3(uint32_t hash, const float* value) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetVector3(value);
}

bool ParamTable::GetVector3(uint32_t hash, float* out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetVector3(out);
}

bool ParamTable::SetVector4BySemantic(uint32_t semantic, const float* value) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetVector4(value);
}

bool ParamTable::SetVector4(uint32_t hash, const float* value) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetVector4(value);
}

bool ParamTable::GetVector4BySemantic(uint32_t semantic, float* out) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetVector4(out);
}

bool ParamTable::GetVector4(uint32_t hash, float* out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetVector4(out);
}

bool ParamTable::GetVector4Bound(uint32_t hash, float* out) {
    const ParamValue* source = BoundOrOwnValue(hash);
    return source != nullptr && source->GetVector4(out);
}

bool ParamTable::SetFloatsBySemantic(uint32_t semantic, const float* values, uint32_t n) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetFloats(values, n);
}

bool ParamTable::SetFloats(uint32_t hash, const float* values, uint32_t n) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetFloats(values, n);
}

bool ParamTable::GetFloatsBySemantic(uint32_t semantic, float* out, uint32_t n) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetFloats(out, n);
}

bool ParamTable::GetFloats(uint32_t hash, float* out, uint32_t n) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetFloats(out, n);
}

bool ParamTable::SetFloatsRaw(uint32_t hash, const float* values, uint32_t n) {
    ParamValue* target = FindValue(hash);
    if (target == nullptr) {
        return false;
    }
    // The result tells only that the parameter exists, not what the value made of the floats.
    target->SetFloatsRaw(values, n);
    return true;
}

bool ParamTable::SetMatrixBySemantic(uint32_t semantic, const float* value) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetMatrix(value);
}

bool ParamTable::SetMatrix(uint32_t hash, const float* value) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetMatrix(value);
}

bool ParamTable::GetMatrixBySemantic(uint32_t semantic, float* out) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetMatrix(out);
}

bool ParamTable::GetMatrix(uint32_t hash, float* out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetMatrix(out);
}

bool ParamTable::SetTextureBySemantic(uint32_t semantic, ITexture* texture) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetTexture(texture);
}

bool ParamTable::SetTexture(uint32_t hash, ITexture* texture) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetTexture(texture);
}

bool ParamTable::GetTextureIdBySemantic(uint32_t semantic, uint32_t& out) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetTexture(out);
}

bool ParamTable::GetTextureId(uint32_t hash, uint32_t& out) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetTexture(out);
}

bool ParamTable::GetTextureBySemantic(uint32_t semantic, IVirtualTexture*& out) {
    return HeldTexture(ValueBySemantic(semantic), out);
}

bool ParamTable::GetTexture(uint32_t hash, IVirtualTexture*& out) { return HeldTexture(FindValue(hash), out); }

bool ParamTable::GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) {
    if (index >= curveAnimations.size()) {
        return false;
    }
    // Lends a plain pointer while the table keeps its reference. True means that the index exists.
    out = curveAnimations[index].Get();
    return true;
}

// An animation's index is its place in the order of adding.
void ParamTable::AddCurveAnimation(RefPtr<Vespra::CurveAnimation> animation) {
    curveAnimations.push_back(std::move(animation));
}

bool ParamTable::SetVectorArrayBySemantic(uint32_t semantic, const float* vectors, uint32_t n) {
    ParamValue* target = ValueBySemantic(semantic);
    return target != nullptr && target->SetVectorArray(vectors, n);
}

bool ParamTable::SetVectorArray(uint32_t hash, const float* vectors, uint32_t n) {
    ParamValue* target = FindValue(hash);
    return target != nullptr && target->SetVectorArray(vectors, n);
}

bool ParamTable::GetVectorArrayBySemantic(uint32_t semantic, float* out, uint32_t n) {
    const ParamValue* source = ValueBySemantic(semantic);
    return source != nullptr && source->GetVectorArray(out, n);
}

bool ParamTable::GetVectorArray(uint32_t hash, float* out, uint32_t n) {
    const ParamValue* source = FindValue(hash);
    return source != nullptr && source->GetVectorArray(out, n);
}

// Makes this table a borrowing copy of the other. Its former entries and bound values are dropped,
// and the other's bound values are not taken over.
void ParamTable::CopyFrom(const ParamTable& other) {
    // Clearing first would empty the very table to be copied.
    if (&other == this) {
        return;
    }
    Clear();
    // Clear has just made the table editable. The items pushed below belong elsewhere, so this
    // must be false before the table can be cleared or destroyed again.
    editable = false;
    entries.reserve(other.entries.size());
    for (const Entry& entry : other.entries) {
        const uint32_t semantic = entry.item->GetSemantic();
        // Per-draw parameters are left out only when copying from an owning table; a copy of a
        // copy takes the entries as they are. Indices can therefore differ between source and
        // copy: with a per-draw parameter at index 1, the source's entry 2 becomes entry 1 here.
        // Look parameters up again rather than reuse an index.
        if (other.editable && semantic >= kFirstPerDrawSemantic && semantic <= kLastPerDrawSemantic) {
            continue;
        }
        entries.push_back(Entry{entry.item, entry.value});
        // The entry must already be in the list, since IndexEntry works on it by index.
        IndexEntry(static_cast<uint16_t>(entries.size() - 1));
    }
    // Clear renewed the stamp for the empty list; this one stands for the filled list.
    layoutStamp = NextLayoutStamp();
    // Clear leaves the animations alone, so the old ones are dropped here.
    curveAnimations.clear();
    for (const RefPtr<Vespra::CurveAnimation>& animation : other.curveAnimations) {
        curveAnimations.push_back(CopyAnimation(animation));
    }
    valuesDirty = true;
    texturesDirty = true;
}

// Adds a value that the caller keeps owning; only its pointer is stored, so it must be unbound
// before it goes away. False for null and for a value already bound, though the latter still has
// its flag pointed here and raised.
bool ParamTable::BindValue(RuntimeParamValue* value) {
    if (value == nullptr) {
        return false;
    }
    const bool added = std::find(boundValues.begin(), boundValues.end(), value) == boundValues.end();
    if (added) {
        boundValues.push_back(value);
    }
    bool& flag = value->GetType() == kParamTexture ? texturesDirty : valuesDirty;
    value->SetDirtyFlag(&flag);
    flag = true;
    return added;
}

// Raises the dirty flag as well, since the Bound getters may now fall back to the table's own
// value of that name. False for null or a value not bound here.
bool ParamTable::UnbindValue(RuntimeParamValue* value) {
    const auto found = std::find(boundValues.begin(), boundValues.end(), value);
    if (value == nullptr || found == boundValues.end()) {
        return false;
    }
    (value->GetType() == kParamTexture ? texturesDirty : valuesDirty) = true;
    value->SetDirtyFlag(nullptr);
    boundValues.erase(found);
    return true;
}

void ParamTable::SetTextureLodBias(int32_t bias, uint32_t semantic) {
    for (Entry& entry : entries) {
        // Semantic 0 stands for all entries, so parameters of semantic 0 cannot be picked out
        // alone.
        if (semantic != 0 && entry.item->GetSemantic() != semantic) {
            continue;
        }
        // The cast gives null for other kinds of texture and for values holding none, which are
        // passed over.
        if (auto* levels = dynamic_cast<LODVirtualTexture*>(entry.value.GetTextureReference())) {
            levels->SetQuality(bias);
        }
    }
}

void ParamTable::AddTextureUseWeight(float weight) {
    for (Entry& entry : entries) {
        if (auto* thumbnail = dynamic_cast<ThumbnailVirtualTexture*>(entry.value.GetTextureReference())) {
            thumbnail->AddWeight(weight);
        }
    }
}

// Estimates from fixed sizes per part, not from sizeof. With room for 4 entries, 3 in use without
// heap bytes and nothing bound, it gives 144 + 192 + 84 + 24 = 444.
uint32_t ParamTable::GetMemSize() const {
    constexpr uint32_t kTableBytes = 144;
    constexpr uint32_t kEntryBytes = 48;
    constexpr uint32_t kValueBytes = 28;
    constexpr uint32_t kNameMapEntryBytes = 8;
    constexpr uint32_t kBoundSlotBytes = 4;
    uint64_t bytes = kTableBytes + uint64_t{kEntryBytes} * entries.capacity();
    for (const Entry& entry : entries) {
        bytes += kValueBytes + entry.value.GetHeapBytes();
    }
    bytes += uint64_t{kNameMapEntryBytes} * nameMap.size();
    bytes += uint64_t{kBoundSlotBytes} * (boundValues.size() + boundValues.capacity());
    // The sum is kept in 64 bits and capped, so a huge table reports the largest 32-bit value
    // instead of wrapping.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

// Copies values by name into entries that already exist here. A parameter that the other table
// lacks, or has with another type or count, keeps its value, and none is added.
void ParamTable::CopyMatchingValues(const ParamTable& other, bool withLightMaps, bool texturesOnly) {
    for (Entry& entry : entries) {
        const uint32_t semantic = entry.item->GetSemantic();
        // Both ends belong to the range, so semantics 5 to 12 are skipped.
        if (!withLightMaps && semantic >= kFirstLightMapSemantic && semantic <= kLastLightMapSemantic) {
            continue;
        }
        if (texturesOnly && entry.value.GetType() != kParamTexture) {
            continue;
        }
        const ParamValue* source = other.FindValue(entry.item->GetNameHash());
        if (source != nullptr && source->GetType() == entry.value.GetType() &&
            source->GetCount() == entry.value.GetCount()) {
            // Each entry went through IndexEntry and got its flag there, which is why the flag
            // pointer below is used without a null test.
            entry.value = *source;
            *entry.value.GetDirtyFlag() = true;
        }
    }
}

void ParamTable::CopyTexturesFrom(const ParamTable& other) {
    if (&other != this) {
        // Light maps are included here, unlike in CopyValuesFrom, where the caller chooses.
        CopyMatchingValues(other, true, true);
    }
}

void ParamTable::CopyValuesFrom(const ParamTable& other, bool withBound, bool withLightMaps) {
    if (&other == this) {
        return;
    }
    CopyMatchingValues(other, withLightMaps, false);
    if (withBound) {
        // Walks a copy of the list, because UnbindValue erases from the original and would
        // invalidate the loop's iterators.
        for (RuntimeParamValue* value : std::vector<RuntimeParamValue*>(boundValues)) {
            UnbindValue(value);
        }
        // The other's bindings replace the former ones instead of joining them; both tables then
        // point to the same values.
        for (RuntimeParamValue* value : other.boundValues) {
            BindValue(value);
        }
    }
}

// Reads two floats in a row, so the pointer must have both behind it.
std::string FormatFloatPair(const float* pair) { return math3d::FloatsToString(pair, 2); }

}  // namespace zubo::render
