/*
 * Builds an effect's tree from its XML file and adds the children of an optional side file. The
 * new tree is stored only when complete, so a failed load leaves the root as it was.
 */
#include "engine/world/sfx/sfx_file_data.h"

#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/i_sfx_settings.h"

namespace zubo::world {
namespace {

// Parses the file of that name; false when it cannot be opened or read.
bool LoadDocument(const char* path, utils::XmlDocHandle& doc) {
    ResFile file = OpenResFile(path);
    return file != nullptr && doc.LoadBuffer(file->GetBuffer(), file->GetSize()) && doc.Get() != nullptr;
}

// Asked first because the side file is optional; without a file system the answer is no.
bool SideFileExists(const std::string& path) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    return files != nullptr && files->Exists(path.c_str());
}

}  // namespace

int32_t SfxFileData::Load() {
    const std::string path = GetName().c_str();
    ResFile file = OpenResFile(path.c_str());
    if (file == nullptr) {
        common::LogError("Sfx file %s is not found!", path.c_str());
        // Only a file that cannot be opened leads here; one that opens but does not parse fails
        // the load.
        file = OpenResFile(GetSfxSettings().GetFallbackSfxPath().c_str());
        if (file == nullptr)
            return -1;
    }
    utils::XmlDocHandle doc;
    const bool parsed = doc.LoadBuffer(file->GetBuffer(), file->GetSize()) && doc.Get() != nullptr;
    // Released before the tree is built, which reads from the parsed document alone.
    file.reset();
    if (!parsed)
        return -1;
    auto tree = std::make_unique<FxGroupData>();
    tree->ReadNode(doc.Get());
    // Appended to the whole name, even when the fallback was opened: "a.sfx" gives "a.sfxmusic". A
    // side file that cannot be parsed is ignored.
    const std::string sidePath = path + "music";
    utils::XmlDocHandle side;
    if (SideFileExists(sidePath) && LoadDocument(sidePath.c_str(), side))
        tree->ReadChildren(*side.Get());
    root = std::move(tree);
    lastMemorySize.store(root->GetMemSize());
    return 0;
}

}  // namespace zubo::world
