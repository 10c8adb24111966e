/*
 * Turns a scene file into a parsed document and built content, and hands the content's root node
 * over once. ScnFileDataMgr creates the resource under its normalised path, and loading runs then
 * or later. Load parses first, builds from the document second and publishes the results last.
 * TakeRootNode gives a node only after that has succeeded.
 */
#include "engine/world/scene/scn_file_data.h"

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/scene/world_content_makers.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

ScnFileData::ScnFileData() : SharedObject(kResType) {}

// The reader releases a root no scene took.
ScnFileData::~ScnFileData() = default;

int32_t ScnFileData::Load() {
    game::IResFileSystem* files = GetWorldServices().resFileSystem;
    game::IFile* file = files != nullptr ? files->Open(GetName().c_str(), false) : nullptr;
    if (file == nullptr) {
        common::LogError("Can't open scene file %s", GetName().c_str());
        progress.store(0);
        return -1;
    }
    auto parsed = std::make_unique<utils::XmlDocHandle>();
    // The file may be released only after this, since the parser reads from its buffer.
    const bool read = file->GetBuffer() != nullptr && parsed->LoadBuffer(file->GetBuffer(), file->GetSize());
    file->Release();
    if (!read || parsed->Get() == nullptr) {
        common::LogError("Can't parse scene file %s", GetName().c_str());
        progress.store(0);
        return -1;
    }
    // The document is stored before the build and the reader only after it succeeds. If the build
    // fails, TakeRootNode therefore still finds no reader and returns null.
    document = std::move(parsed);
    auto content = std::make_unique<SceneUnserializer>(WorldContentMakers::Instance());
    if (!content->LoadDocument(*document->Get(), GetName().c_str(), nullptr, &progress, nullptr))
        return -1;
    contentPath = content->GetContentPath();
    reader = std::move(content);
    // Completion is reported last, once the content path and the reader are in place.
    progress.store(kProgressComplete);
    return 0;
}

utils::IXmlDoc* ScnFileData::GetDocument() const { return document != nullptr ? document->Get() : nullptr; }

SpaceNode* ScnFileData::TakeRootNode() {
    if (rootTaken || reader == nullptr)
        return nullptr;
    // Set on the first call, so a second one gets null and two callers never own the same node.
    rootTaken = true;
    return reader->TakeRoot();
}

ScnFileDataMgr& ScnFileDataMgr::Instance() {
    static ScnFileDataMgr manager;
    return manager;
}

ScnFileData* ScnFileDataMgr::CreateRes(const char* path, bool loadNow) {
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    // The raw path serves as the name when there is no resource file system to normalise it.
    std::string normal = path;
    if (game::IResFileSystem* files = GetWorldServices().resFileSystem)
        files->NormalizePath(normal, path);
    auto* data = new ScnFileData;
    // Name and hash come from the same normalised text and so always agree. No existing resource
    // is looked up: two calls with one path give two objects.
    data->SetName(common::SharedString(normal.c_str()), common::HashString(normal.c_str()));
    data->AddRef();
    // The caller's reference is already taken here and a failed load gives it back, so only a
    // non-null result needs releasing.
    if (loadNow && !data->SyncLoad()) {
        data->Release();
        return nullptr;
    }
    return data;
}

}  // namespace zubo::world
