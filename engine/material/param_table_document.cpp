/*
 * Saves a parameter table into a serializer node and loads it back, touching only user-editable
 * parameters on the way out and only parameters the table already declares on the way in. Write
 * adds one named child for each value that differs from the defaults table. Read matches children
 * to entries by name, hands each to ReadValue, then fills texture slots still empty and marks both
 * cached hashes stale. For values other than textures, both directions choose the serializer kind
 * through the same two helpers, so a value is read in the form it was written.
 */
#include <algorithm>
#include <cstring>

#include "engine/material/param_table.h"
#include "engine/material/param_texture_source.h"
#include "engine/material/param_types.h"
#include "engine/render/i_serializer.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/render/texture/virtual_texture_mgr.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
namespace {

constexpr const char* kNodeName = "ParamTable";
constexpr const char* kValueName = "Value";
constexpr uint32_t kChildNameSize = 256;
constexpr uint32_t kDiffuseColorOpRetired = 4;
constexpr uint32_t kDiffuseColorOpReplacement = 3;

bool IsTypedInDocument(uint32_t type) {
    return type == kParamFloat3 || type == kParamFloat4 || type == kParamFloat2 || type == kParamMatrix;
}

// The serializer kind of a value kept as one 4-byte scalar. The opaque type is a plain word: its storage
// is too small for the text the text kind would read into it.
int32_t ScalarKind(uint32_t type) {
    // Codes 1 to 5 pass through unchanged as serializer kinds, so the two numberings must agree
    // there. The float array types, 11 and 12, end up with the float kind for their first element.
    if (type >= kParamBool && type <= kParamFloat) {
        return static_cast<int32_t>(type);
    }
    return type == kParamOpaque ? kValueUInt : kValueFloat;
}

}  // namespace

void ParamTable::Write(ISerializer& serializer, const IParamTable* defaults) {
    const auto* defaultTable = dynamic_cast<const ParamTable*>(defaults);
    if (serializer.EnterOrAddChild(kNodeName)) {
        for (const Entry& entry : entries) {
            const ParamItem& item = *entry.item;
            const ParamValue* standard =
                defaultTable != nullptr ? defaultTable->FindValue(item.GetNameHash()) : nullptr;
            // Values equal to their default are left out, so a reader has to start from the same
            // defaults. Equals is false for matrices and float4 arrays, so editable ones are
            // written each time. Without a defaults table, or with one of another class, standard
            // stays null and no editable value is skipped.
            if (!item.IsUserEditable() || (standard != nullptr && entry.value.Equals(*standard))) {
                continue;
            }
            if (serializer.EnterOrAddChild(item.GetName())) {
                const uint32_t type = item.GetType();
                if (IsTypedInDocument(type)) {
                    serializer.SetValue(static_cast<int32_t>(type), kValueName, entry.value.GetData());
                } else if (type == kParamTexture) {
                    IVirtualTexture* reference = entry.value.GetTextureReference();
                    ITexture* texture = reference != nullptr ? reference->GetTexture() : nullptr;
                    serializer.SetValue(kValueNamedObject, kValueName, &texture);
                } else if (entry.value.GetSize() >= 4) {
                    uint32_t word = 0;
                    std::memcpy(&word, entry.value.GetData(), sizeof(word));
                    serializer.SetBasicValue(ScalarKind(type), kValueName, word);
                }
            }
            serializer.LeaveChild();
        }
    }
    serializer.LeaveChild();
}

void ParamTable::Read(ISerializer& serializer) {
    if (serializer.HasChild(kNodeName)) {
        if (serializer.EnterOrAddChild(kNodeName)) {
            const uint32_t children = serializer.GetChildCount();
            for (uint32_t child = 0; child < children; ++child) {
                char name[kChildNameSize] = {};
                serializer.GetChildName(child, name, sizeof(name));
                const uint16_t index = FindIndex(common::HashString(name));
                // The hash only narrows the search. The full name is compared too, so a child
                // whose name merely collides with a parameter's hash is skipped instead of
                // overwriting that parameter.
                if (index == kNoIndex || std::strcmp(entries[index].item->GetName(), name) != 0) {
                    continue;
                }
                if (serializer.EnterChild(child) && serializer.HasAttribute(kValueName)) {
                    ReadValue(serializer, entries[index]);
                }
                serializer.LeaveChild();
            }
        }
        serializer.LeaveChild();
    }
    // Runs even when the node is absent, and the flags below are set even if no child matched, so
    // the next hash request computes afresh.
    FillEmptyTextures();
    valuesDirty = true;
    texturesDirty = true;
}

void ParamTable::ReadValue(ISerializer& serializer, Entry& entry) {
    const ParamItem& item = *entry.item;
    const uint32_t type = item.GetType();
    if (type == kParamTexture) {
        char path[kSerializerTextSize] = {};
        serializer.GetString(kValueName, path, sizeof(path));
        const TextureLoadFlags& flags = item.GetTextureFlags();
        // The value takes over the new reference and releases the one it held.
        entry.value.SetTextureReference(
            GetParamTextureSource().CreateVirtualTexture(path, flags.atlas, flags.thumbnail, flags.levelOfDetail));
        return;
    }
    const uint32_t size = entry.value.GetSize();
    if (IsTypedInDocument(type)) {
        // The serializer writes the type's whole fixed size, so the buffer must hold a matrix even when
        // the value's storage could not be had.
        float typed[16] = {};
        std::memcpy(typed, entry.value.GetData(), std::min<size_t>(size, sizeof(typed)));
        serializer.GetValue(static_cast<int32_t>(type), kValueName, typed);
        // Stores back only as many bytes as the value has: 12 of the 64 for a float3, none if it
        // has no storage.
        entry.value.SetBytes(typed, std::min<uint32_t>(size, sizeof(typed)));
    } else if (size >= 4) {
        // Only the leading word is read: an array keeps the rest without being copied per child.
        uint32_t word = 0;
        std::memcpy(&word, entry.value.GetData(), sizeof(word));
        serializer.GetBasicValue(ScalarKind(type), kValueName, &word);
        // A saved DiffuseColorOp of 4 becomes 3 in the table; the document itself changes only
        // when it is written again.
        if (word == kDiffuseColorOpRetired && std::strcmp(item.GetName(), "DiffuseColorOp") == 0) {
            word = kDiffuseColorOpReplacement;
        }
        entry.value.SetBytes(&word, sizeof(word));
    }
}

// Gives editable texture parameters that hold no reference one made from an empty path. Parameters
// that are not editable may stay null, so code using the references still has to allow for that.
void ParamTable::FillEmptyTextures() {
    for (Entry& entry : entries) {
        if (entry.item->GetType() == kParamTexture && entry.item->IsUserEditable() &&
            entry.value.GetTextureReference() == nullptr) {
            entry.value.SetTextureReference(GetParamTextureSource().CreateVirtualTexture("", false, false, false));
        }
    }
}

}  // namespace zubo::render
