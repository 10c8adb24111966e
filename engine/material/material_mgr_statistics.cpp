/*
 * Writes the material manager's memory and object figures into an XML tree, either as one total or
 * as a record per object. Both reports add their node first and stop when that fails, then hold
 * the manager's lock while they walk the file materials, the in-memory materials and the
 * free-standing instances. The detailed report passes its objects through one shared record writer
 * and sums the sizes it returns into a total for each of its two lists.
 */
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_mgr.h"
#include "engine/material/material_pools.h"
#include "engine/material/param_table.h"
#include "engine/render/i_technique.h"
#include "engine/utils/i_xml_doc.h"

namespace zubo::render {
namespace {

constexpr float kKilobyte = 1024.0f;
constexpr float kMegabyte = 1048576.0f;

// One "MaterialFile" or "MaterialObject" record; answers its size in kilobytes.
float WriteRecord(utils::IXmlDoc& parent, const char* element, const char* fileName, const char* name,
                  MaterialInstance& state, int32_t references, uint32_t bytes) {
    utils::IXmlDoc* record = parent.AddChild(element);
    // Fractions are kept: 2560 bytes give 2.5.
    const float kilobytes = static_cast<float>(bytes) / kKilobyte;
    // The size is answered even without a record, so the list's total still counts an object whose
    // element could not be added.
    if (record == nullptr) {
        return kilobytes;
    }
    ITechnique* technique = state.GetTechnique();
    const char* techniqueName = technique != nullptr ? technique->GetName() : nullptr;
    const uint32_t parameters = state.GetParamTable() != nullptr ? state.GetParamTable()->GetCount() : 0;
    // In-memory objects pass null and get no such attribute, whereas a missing name or technique
    // is written as an empty string.
    if (fileName != nullptr) {
        record->SetAttrString(nullptr, "filename", fileName);
    }
    record->SetAttrString(nullptr, "name", name != nullptr ? name : "");
    record->SetAttrString(nullptr, "technique", techniqueName != nullptr ? techniqueName : "");
    record->SetAttrInt(nullptr, "ref_count", &references);
    record->SetAttrFloat(nullptr, "mem_size", &kilobytes);
    record->SetAttrUInt(nullptr, "param_count", &parameters);
    record->Release();
    return kilobytes;
}

}  // namespace

void MaterialMgr::ReportMemory(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("MaterialMgr");
    if (node == nullptr) {
        return;
    }
    common::ScopedLock guard(&lock);
    // Summed as double because a float holds whole bytes exactly only up to 16777216; beyond that,
    // small objects would be rounded away.
    double bytes = static_cast<double>(MaterialPool::Instance().GetCore().GetTotalBytes()) +
                   static_cast<double>(MaterialGroupDataMgr::Instance().GetPoolBytes());
    for (const auto& [key, material] : files) {
        bytes += material->GetMemSize();
    }
    for (Material* material : memoryMaterials) {
        bytes += material->GetMemSize();
    }
    for (MaterialInstance* instance : instances) {
        bytes += instance->GetMemSize();
    }
    // For example, 3145728 bytes give 3.0.
    const float megabytes = static_cast<float>(bytes / kMegabyte);
    node->SetAttrFloat(nullptr, "mem_size", &megabytes);
    node->Release();
}

void MaterialMgr::DumpStatistics(utils::IXmlDoc& parent) {
    utils::IXmlDoc* node = parent.AddChild("MaterialMgr");
    if (node == nullptr) {
        return;
    }
    common::ScopedLock guard(&lock);
    float fileKilobytes = 0.0f;
    // When the list node cannot be added, the walk is skipped: the size stays 0 while the count
    // below still gives the real number.
    if (utils::IXmlDoc* list = node->AddChild("Files")) {
        for (const auto& [key, material] : files) {
            fileKilobytes +=
                WriteRecord(*list, "MaterialFile", material->GetResName().c_str(), material->GetName(),
                            material->GetDefaultInstance(), material->GetReferenceCount(), material->GetMemSize());
        }
        list->Release();
    }
    const uint32_t fileCount = static_cast<uint32_t>(files.size());
    node->SetAttrUInt(nullptr, "file_count", &fileCount);
    node->SetAttrFloat(nullptr, "file_mem_size", &fileKilobytes);
    float objectKilobytes = 0.0f;
    if (utils::IXmlDoc* list = node->AddChild("Objects")) {
        for (Material* material : memoryMaterials) {
            objectKilobytes +=
                WriteRecord(*list, "MaterialObject", nullptr, material->GetName(), material->GetDefaultInstance(),
                            material->GetReferenceCount(), material->GetMemSize());
        }
        for (MaterialInstance* instance : instances) {
            // An instance is described by its own state, a material above by that of its default
            // instance.
            objectKilobytes += WriteRecord(*list, "MaterialObject", nullptr, instance->GetName(), *instance,
                                           instance->GetReferenceCount(), instance->GetMemSize());
        }
        list->Release();
    }
    // Both kinds share one count: 2 materials and 3 instances give 5.
    const uint32_t objectCount = static_cast<uint32_t>(memoryMaterials.size() + instances.size());
    node->SetAttrUInt(nullptr, "object_count", &objectCount);
    node->SetAttrFloat(nullptr, "object_mem_size", &objectKilobytes);
    node->Release();
}

}  // namespace zubo::render
