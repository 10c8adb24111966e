/*
 * Holds the materials, ids and slot lists read from a material group file, and replaces them when
 * the file or the render quality changes. The resource name carries the path and, after a question
 * mark, query parameters; LoadFile splits it, opens the file and hands its buffer to the
 * serializer. Reloads and copies build a separate Content and move it in once complete, so a
 * failure leaves the present materials in place. A quality change loads a second data object
 * asynchronously and copies its materials when the load finishes.
 */
#include "engine/material/material_group_data.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "engine/game/async_event.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_event_sink.h"
#include "engine/game/i_res_file_system.h"
#include "engine/game/res_task.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// The quality reload loads with the loader's type lookup (0) at priority 4.
constexpr int32_t kReloadPriority = 4;

template <size_t N>
void CopyCut(char (&into)[N], std::string_view text) {
    // One byte is kept for the terminator: "abcdef" into a char[4] gives "abc".
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

}  // namespace

// The exchange leaves the other list empty, so its destructor does not release materials that now
// belong here.
MaterialGroupData::Content::Content(Content&& other) noexcept
    : materials(std::exchange(other.materials, {})), ids(std::move(other.ids)), slots(std::move(other.slots)) {}

MaterialGroupData::Content& MaterialGroupData::Content::operator=(Content&& other) noexcept {
    if (this != &other) {
        // The old references go before the list is overwritten; without the self test above, an
        // object assigned to itself would lose its materials.
        ReleaseMaterials();
        materials = std::exchange(other.materials, {});
        ids = std::move(other.ids);
        slots = std::move(other.slots);
    }
    return *this;
}

MaterialGroupData::Content::~Content() { ReleaseMaterials(); }

void MaterialGroupData::Content::ReleaseMaterials() {
    for (IMaterial* material : materials) {
        material->Release();
    }
    materials.clear();
}

// Holds both data objects while the reload runs; the event hands it the finished load.
class MaterialGroupData::UpdateCallback {
public:
    UpdateCallback(MaterialGroupData* target, MaterialGroupData* fresh) : target(target), fresh(fresh) {
        target->AddRef();
    }
    // The moved-from callback holds nulls, so each reference is released once, by the last holder.
    UpdateCallback(UpdateCallback&& other) noexcept
        : target(std::exchange(other.target, nullptr)), fresh(std::exchange(other.fresh, nullptr)) {}
    UpdateCallback& operator=(UpdateCallback&&) = delete;
    ~UpdateCallback() {
        if (target != nullptr) {
            target->Release();
        }
        if (fresh != nullptr) {
            fresh->Release();
        }
    }

    void operator()() {
        // A load that did not succeed changes nothing; the destructor still releases both objects.
        if (fresh->resource.GetState() == common::AsyncData::kLoaded) {
            target->AdoptReloaded(*fresh);
        }
    }

private:
    MaterialGroupData* target;
    // Its reference came with the load request.
    MaterialGroupData* fresh;
};

MaterialGroupData::MaterialGroupData(const char* resourceName, IRenderer& renderer)
    : renderer(renderer), resource(*this, resourceName != nullptr ? resourceName : "") {}

MaterialGroupData::~MaterialGroupData() = default;

MaterialGroupData* MaterialGroupData::FromResource(common::AsyncData* loaded) { return Resource::OwnerOf(loaded); }

void MaterialGroupData::AddRef() { references.fetch_add(1, std::memory_order_relaxed); }

void MaterialGroupData::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    if (orphaned) {
        MaterialGroupDataMgr::Instance().Destroy(this);
    } else {
        renderer.DestroyMaterialGroupData(this);
    }
}

void MaterialGroupData::SetName(const char* text) { CopyCut(name, text != nullptr ? text : ""); }

int32_t MaterialGroupData::IndexOfMaterial(IMaterial* material) {
    for (size_t i = 0; i < content.materials.size(); ++i) {
        if (content.materials[i] == material) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t MaterialGroupData::IndexOfMaterialName(const char* materialName) {
    // A null name matches nothing, and unnamed materials are passed over; of duplicates the first
    // wins.
    for (size_t i = 0; materialName != nullptr && i < content.materials.size(); ++i) {
        const char* own = content.materials[i]->GetName();
        if (own != nullptr && std::strcmp(own, materialName) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

IMaterial* MaterialGroupData::GetMaterial(uint32_t index) {
    return index < content.materials.size() ? content.materials[index] : nullptr;
}

IMaterial* MaterialGroupData::GetMaterialByName(const char* materialName) {
    const int32_t index = IndexOfMaterialName(materialName);
    return index >= 0 ? content.materials[index] : nullptr;
}

void MaterialGroupData::SetMaterial(uint32_t index, IMaterial* material) {
    if (index >= content.materials.size() || material == nullptr) {
        return;
    }
    // Add before release: when the same material is set again, its last reference must not go
    // first.
    material->AddRef();
    content.materials[index]->Release();
    content.materials[index] = material;
}

void MaterialGroupData::SetMaterialByName(const char* materialName, IMaterial* material) {
    const int32_t index = IndexOfMaterialName(materialName);
    if (index >= 0) {
        SetMaterial(static_cast<uint32_t>(index), material);
    }
}

uint32_t MaterialGroupData::AddMaterial(IMaterial* material) {
    if (material == nullptr) {
        return kNoIndex;
    }
    material->AddRef();
    content.materials.push_back(material);
    return static_cast<uint32_t>(content.materials.size() - 1);
}

void MaterialGroupData::RemoveMaterial(uint32_t index) {
    if (index >= content.materials.size()) {
        return;
    }
    content.materials[index]->Release();
    // Later materials move down one index, so indexes held by callers must be looked up again.
    content.materials.erase(content.materials.begin() + index);
}

// Assigning an empty Content releases the materials and empties ids and slots together.
void MaterialGroupData::Clear() { content = Content(); }

void MaterialGroupData::ResetIds(uint32_t count) { content.ids.assign(count, kUnsetMaterialId); }

uint32_t MaterialGroupData::GetSlotMaterial(uint32_t slot) {
    // A slot without a list stands for itself: with slots {{4, 5}, {}}, slot 0 gives 4, slot 1
    // gives 1 and slot 7 gives 7.
    return slot < content.slots.size() && !content.slots[slot].empty() ? content.slots[slot][0] : slot;
}

void MaterialGroupData::SetId(uint32_t index, const MaterialId& id) {
    if (index < content.ids.size()) {
        content.ids[index] = id;
    }
}

MaterialId MaterialGroupData::GetId(uint32_t index) {
    if (index < content.ids.size()) {
        return content.ids[index];
    }
    common::LogError("mtl_id out of range!");
    // An index out of range yields the first id, or the unset id when there are none.
    return content.ids.empty() ? kUnsetMaterialId : content.ids.front();
}

void MaterialGroupData::SetFilePathFromName() {
    const std::string_view resourceName = resource.GetName().c_str();
    CopyCut(filePath, resourceName.substr(0, resourceName.find('?')));
}

void MaterialGroupData::ParseQueryParameters() {
    queryParameters.clear();
    const std::string_view resourceName = resource.GetName().c_str();
    const size_t mark = resourceName.find('?');
    if (mark == std::string_view::npos) {
        return;
    }
    std::string_view rest = resourceName.substr(mark + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        const size_t equals = piece.find('=');
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
        // For "a?lod=2&hd&lod=3" the map ends with lod = 3 and hd empty: a later duplicate
        // replaces an earlier one, and a piece without an equals sign gets an empty value.
        queryParameters[std::string(piece.substr(0, equals))] = std::string(value);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
}

bool MaterialGroupData::LoadFile(bool isReload) {
    ParseQueryParameters();
    SetFilePathFromName();
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    game::IFile* file = files != nullptr ? files->Open(filePath, false) : nullptr;
    if (files != nullptr) {
        // The time is stored even when opening or parsing fails, so ReloadIfChanged does not try
        // again until the file's time changes.
        fileTime = static_cast<uint64_t>(files->GetLastWriteTime(filePath));
    }
    if (file == nullptr) {
        common::LogError("MaterialGroup file %s is not found!", resource.GetName().c_str());
        return false;
    }
    XmlSerializer serializer;
    bool loaded = false;
    if (serializer.Open(file->GetBuffer(), file->GetSize())) {
        if (isReload) {
            Content fresh;
            char freshName[kNameSize];
            // The working name starts as the present one, and both name and content are replaced
            // only after ReadDocument has succeeded.
            std::memcpy(freshName, name, sizeof(name));
            loaded = ReadDocument(serializer, fresh, freshName);
            if (loaded) {
                content = std::move(fresh);
                std::memcpy(name, freshName, sizeof(name));
            }
        } else {
            loaded = Load(serializer);
        }
        // Closed before the file is released, because it was opened on the file's buffer.
        serializer.Close();
    }
    file->Release();
    return loaded;
}

bool MaterialGroupData::ReloadIfChanged() {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    if (resource.GetName().c_str()[0] == '\0' || files == nullptr) {
        return false;
    }
    SetFilePathFromName();
    if (static_cast<uint64_t>(files->GetLastWriteTime(filePath)) == fileTime) {
        return false;
    }
    LoadFile(true);
    // True means that the time had changed; it does not say that the reload succeeded.
    return true;
}

void MaterialGroupData::OnRenderQualityChanged(char) {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    common::IEventSink* events = MaterialGroupDataMgr::Instance().GetEventSink();
    if (resource.GetName().c_str()[0] == '\0' || loader == nullptr || events == nullptr) {
        return;
    }
    SetFilePathFromName();
    game::ResTask* task = nullptr;
    common::AsyncData* loaded = loader->LoadRes(filePath, 0, kReloadPriority, &task, false);
    MaterialGroupData* fresh = FromResource(loaded);
    if (fresh == nullptr || task == nullptr) {
        // Either part may be missing, so whichever came is released; otherwise its reference would
        // leak.
        if (loaded != nullptr) {
            loaded->Release();
        }
        if (task != nullptr) {
            task->Release();
        }
        return;
    }
    // The load carries this data's extra words.
    fresh->SetExtraWords(extraWords);
    // The event is posted before the task starts, so the callback is in place before the load can
    // finish. The callback holds a reference to this object and takes over the one on fresh.
    events->PostEvent(new common::AsyncEvent<UpdateCallback>(task, UpdateCallback(this, fresh), true));
    task->Start();
}

bool MaterialGroupData::CopyFrom(MaterialGroupData& source) {
    Content copied;
    // On failure the copies made so far are released when copied goes out of scope.
    if (!CopyMaterials(source, copied)) {
        return false;
    }
    copied.ids = source.content.ids;
    copied.slots = source.content.slots;
    content = std::move(copied);
    std::memcpy(name, source.name, sizeof(name));
    extraWords = source.extraWords;
    return true;
}

bool MaterialGroupData::CopyMaterials(MaterialGroupData& source, Content& into) {
    for (IMaterial* material : source.content.materials) {
        IMaterial* copy = renderer.CopyMaterial(material);
        if (copy == nullptr) {
            common::LogError("MaterialGroup %s: a material could not be copied", resource.GetName().c_str());
            return false;
        }
        // The reference that came with the copy passes to the list, so there is no AddRef.
        into.materials.push_back(copy);
    }
    return true;
}

void MaterialGroupData::AdoptReloaded(MaterialGroupData& fresh) {
    Content copied;
    // The fresh object keeps its own materials; this one takes copies, and keeps its present
    // content if a copy fails.
    if (!CopyMaterials(fresh, copied)) {
        return;
    }
    copied.ids = fresh.content.ids;
    content = std::move(copied);
}

}  // namespace zubo::render
