/*
 * Reads a material-group document into lists of materials, identifiers and slots, and writes the
 * materials back in the current form. A read takes the root's attributes, then the materials, then
 * the slots of versions below 0x103. Each element entered is left again, also after a failed
 * material, so the serializer ends where it began. Counts given by the document are held to the
 * children present before a list is sized by them. The target is passed in, so one reader serves
 * the live content and a fresh one alike.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/material/material_group_data.h"
#include "engine/material/material_id_text.h"
#include "engine/render/i_material_mgr.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_serializer.h"
#include "engine/utils/log_front.h"

// The material-group document: root "MaterialGroup" with Version (0,0,1,3 as written), Name,
// MaterialCount and one element per material; documents before version 0x103 follow their
// materials with slot elements of level elements.
namespace zubo::render {
namespace {

constexpr char kRootName[] = "MaterialGroup";
constexpr uint32_t kVersionFirst = 0x100;
constexpr uint32_t kVersionSlotIds = 0x102;
constexpr uint32_t kVersionCurrent = 0x103;
// The text of an identifier has 35 characters, four words of eight digits and three dashes, so it
// fits with its terminator.
constexpr size_t kIdTextSize = 37;
constexpr size_t kFileNameSize = 260;

uint32_t ReadCount(ISerializer& serializer, const char* attribute, uint32_t limit) {
    int32_t value = 0;
    serializer.GetBasicValue(kValueInt, attribute, &value);
    // Negative values become 0 and large ones the limit: with a limit of 5, -2 gives 0, 3 stays 3
    // and 9 gives 5.
    return std::min(static_cast<uint32_t>(std::max(value, 0)), limit);
}

// Where each child is entered: at the first child of its name, as the format asks. The names are
// gathered in one pass, so a group of many materials loads in time linear in its size; a name too
// long to take whole is entered at its own place, so nothing is ever added.
std::vector<uint32_t> EntryPlaces(ISerializer& serializer) {
    const uint32_t count = serializer.GetChildCount();
    std::vector<uint32_t> places(count);
    std::unordered_map<std::string, uint32_t> firstOfName;
    char childName[kSerializerTextSize + 1];
    for (uint32_t i = 0; i < count; ++i) {
        serializer.GetChildName(i, childName, sizeof(childName));
        const size_t length = std::strlen(childName);
        // Children named A, B, A get the places 0, 1, 0, because try_emplace keeps the index filed
        // first. A name that fills the buffer may have been cut, and two long names with the same
        // start would be taken for one.
        places[i] =
            length == 0 || length >= kSerializerTextSize ? i : firstOfName.try_emplace(childName, i).first->second;
    }
    return places;
}

void EnterPlace(ISerializer& serializer, const std::vector<uint32_t>& places, uint32_t index) {
    serializer.EnterChild(index < places.size() ? places[index] : index);
}

}  // namespace

bool MaterialGroupData::Load(ISerializer& serializer) {
    Clear();
    return ReadDocument(serializer, content, name);
}

bool MaterialGroupData::ReadDocument(ISerializer& serializer, Content& into, char (&nameInto)[kNameSize]) {
    if (!serializer.EnterOrAddChild(kRootName)) {
        serializer.LeaveChild();
        common::LogError("MaterialGroup document %s has no %s element", resource.GetName().c_str(), kRootName);
        return false;
    }
    const uint32_t childCount = serializer.GetChildCount();
    uint32_t version = kVersionFirst;
    // A document without a version gives no counts, so every child is a material with a slot of
    // its own. Three children give the slots {0}, {1}, {2}.
    uint32_t materialCount = childCount;
    uint32_t slotCount = childCount;
    uint32_t levelCount = 1;
    if (serializer.HasAttribute("Version")) {
        // The version is stored as four bytes, highest first, and read as one number: 0,0,1,3
        // gives 0x103.
        serializer.GetBasicValue(kValueColor, "Version", &version);
        serializer.GetString("Name", nameInto, kNameSize);
        materialCount = ReadCount(serializer, "MaterialCount", childCount);
        if (version < kVersionCurrent) {
            // The material count is at most the child count, so the subtraction cannot wrap: 5
            // children with 3 materials leave room for 2 slots.
            slotCount = ReadCount(serializer, "SlotCount", childCount - materialCount);
            // Not bounded here; ReadSlots holds it to the children each slot really has.
            levelCount = ReadCount(serializer, "LevelCount", UINT32_MAX);
        }
    }
    into.ids.assign(materialCount, kUnsetMaterialId);
    // Gathered while the root is the current element, since the places are indices among its
    // children.
    const std::vector<uint32_t> places = EntryPlaces(serializer);
    const bool read = ReadMaterials(serializer, places, version, materialCount, into);
    if (read && version < kVersionCurrent) {
        ReadSlots(serializer, places, version, materialCount, slotCount, levelCount, into);
    }
    serializer.LeaveChild();
    return read;
}

bool MaterialGroupData::ReadMaterials(ISerializer& serializer, const std::vector<uint32_t>& places, uint32_t version,
                                      uint32_t count, Content& into) {
    IMaterialMgr* materials = renderer.GetMaterialMgr();
    for (uint32_t i = 0; i < count; ++i) {
        EnterPlace(serializer, places, i);
        uint32_t type = 0;
        serializer.GetBasicValue(kValueInt, "Type", &type);
        IMaterial* material = nullptr;
        bool failed = false;
        if (type == 0) {
            material = materials != nullptr ? materials->CreateMaterial() : nullptr;
            if (material != nullptr) {
                // Handed over before Read, so the parameters are in place while the material reads
                // itself.
                material->SetQueryParameters(&queryParameters);
            }
            if (material == nullptr || !material->Read(serializer)) {
                failed = true;
            }
        } else if ((type & IMaterial::kTypeOwnFile) != 0) {
            char fileName[kFileNameSize];
            serializer.GetString("FileName", fileName, sizeof(fileName));
            if ((type & ~IMaterial::kTypeOwnFile) == 0) {
                material = materials != nullptr ? materials->LoadMaterialFile(fileName) : nullptr;
                failed = material == nullptr;
            }
        }
        if (failed) {
            if (material != nullptr) {
                // The material that failed is not in the list yet, so its reference is dropped
                // here. Those read before it stay in the content, which owns them.
                material->Release();
            }
            // The element is left on this way out too, so that the one LeaveChild in ReadDocument
            // steps out of the root.
            serializer.LeaveChild();
            return false;
        }
        if (material != nullptr) {
            into.materials.push_back(material);
        }
        // From 0x103 on the identifier stands in the material's element; older documents get
        // theirs from the slots.
        if (version > kVersionSlotIds) {
            char idText[kIdTextSize];
            serializer.GetString("Id", idText, sizeof(idText));
            into.ids[i] = ParseMaterialId(idText);
        }
        serializer.LeaveChild();
    }
    return true;
}

void MaterialGroupData::ReadSlots(ISerializer& serializer, const std::vector<uint32_t>& places, uint32_t version,
                                  uint32_t materialCount, uint32_t slotCount, uint32_t levelCount, Content& into) {
    std::vector<MaterialId> slotIds(slotCount);
    into.slots.assign(slotCount, {});
    for (uint32_t s = 0; s < slotCount; ++s) {
        slotIds[s] = {{s, 0, 0, 0}};
        // Version 0x100 has no slot elements to enter: slot s uses material s, and its identifier
        // is s followed by three zero words.
        if (version == kVersionFirst) {
            into.slots[s] = {s};
            continue;
        }
        EnterPlace(serializer, places, materialCount + s);
        if (version == kVersionSlotIds) {
            char idText[kIdTextSize];
            serializer.GetString("Id", idText, sizeof(idText));
            slotIds[s] = ParseMaterialId(idText);
        }
        // With a level count of 4 and two children the slot gets two levels, each starting at
        // material 0.
        into.slots[s].assign(std::min(levelCount, serializer.GetChildCount()), 0);
        for (uint32_t l = 0; l < into.slots[s].size(); ++l) {
            serializer.EnterChild(l);
            serializer.GetBasicValue(kValueInt, "Material", &into.slots[s][l]);
            serializer.LeaveChild();
        }
        serializer.LeaveChild();
    }
    // Identifiers pass from the slots to the materials they use at level 0. When two slots name
    // the same material, the later slot's identifier stays.
    for (uint32_t s = 0; s < slotCount; ++s) {
        // A slot whose level-0 material is out of range gives its identifier to no material.
        if (!into.slots[s].empty() && into.slots[s][0] < into.ids.size()) {
            into.ids[into.slots[s][0]] = slotIds[s];
        }
    }
}

void MaterialGroupData::Save(ISerializer& serializer) {
    serializer.EnterOrAddChild(kRootName);
    serializer.SetBasicValue(kValueColor, "Version", kVersionCurrent);
    serializer.SetValue(kValueText, "Name", name);
    serializer.SetBasicValue(kValueInt, "MaterialCount", static_cast<uint32_t>(content.materials.size()));
    for (uint32_t i = 0; i < content.materials.size(); ++i) {
        char childName[32];
        // The index keeps the names apart. The reader enters the first child of a name, so two
        // materials sharing one would both be read from the first.
        std::snprintf(childName, sizeof(childName), "Material_%u", i);
        serializer.EnterOrAddChild(childName);
        IMaterial* material = content.materials[i];
        // Without the own-file bit, a material that had no other type bit is written as type 0,
        // which the reader takes from this element and not from a file.
        serializer.SetBasicValue(kValueInt, "Type", material->GetType() & ~IMaterial::kTypeOwnFile);
        // The identifier list may be shorter than the material list; materials past its end are
        // written as unset.
        const MaterialId id = i < content.ids.size() ? content.ids[i] : kUnsetMaterialId;
        serializer.SetValue(kValueText, "Id", FormatMaterialId(id).c_str());
        material->Write(serializer);
        serializer.LeaveChild();
    }
    serializer.LeaveChild();
}

}  // namespace zubo::render
