/*
 * Turns the configuration into working file systems and finds the folder the scripts run from.
 * Publish registers the manager and the two facades; Build then renews what stands behind those
 * same facades, so the registered addresses stay good across a rebuild. Build reads each
 * configured entry into loader descriptions, initialises the matching file system with them, and
 * last searches the script loaders for the script root.
 */
#include "engine/game/game_file_systems.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zpk_file_list.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_mgr.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/game/res_list_file_reader.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::game {
namespace {

constexpr const char* kFileSystems = "filesystems";

// The searched text must not be empty, since an empty string is found at every position and the
// loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not expanded again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void EnsureFolder(const std::string& folder) {
    if (!common::PathExists(folder))
        common::CreateDirectories(folder);
}

// A loader entry that leaves attributes out becomes a "discrete" loader with the "os" opener,
// depth 0 and the work folder as root. With work "C:\game", the root "%DOC_DIR%\res" becomes
// "C:\game\Documents\res".
std::vector<filesystem::ZBFileLoaderDesc> ReadLoaders(utils::IXmlDoc* element, const std::string& work,
                                                      const std::string& documents, const std::string& app) {
    std::vector<filesystem::ZBFileLoaderDesc> descs;
    int count = element->GetChildCount(nullptr);
    for (int i = 0; i < count; ++i) {
        filesystem::ZBFileLoaderDesc desc;
        element->GetChildAttrString(nullptr, i, "name", &desc.loaderTag, "discrete");
        element->GetChildAttrString(nullptr, i, "opener", &desc.openerTag, "os");
        element->GetChildAttrInt(nullptr, i, "depth", &desc.depth, 0);
        element->GetChildAttrString(nullptr, i, "root", &desc.root, "%WORK_DIR%");
        ReplaceAll(desc.root, "%WORK_DIR%", work);
        ReplaceAll(desc.root, "%DOC_DIR%", documents);
        ReplaceAll(desc.root, "%APP_DIR%", app);
        descs.push_back(std::move(desc));
    }
    return descs;
}

// The first script loader whose root holds "init.py" gives the script root, as a system path.
std::string FindScriptRoot(const filesystem::ZBFileSystem& script) {
    // Loader order decides: when two roots hold the file, the earlier one wins.
    for (const auto& loader : script.GetLoaders()) {
        std::string probe = common::ToSystemPath(loader->GetRoot() + "\\init.py");
        // The probe uses the C library, so only a real, readable file on disk counts, not one that
        // just a loader could deliver.
        if (std::FILE* file = std::fopen(probe.c_str(), "r")) {
            std::fclose(file);
            return common::ToSystemPath(loader->GetRoot());
        }
    }
    return std::string();
}

}  // namespace

std::string GameFileSystems::DocumentsFolder(const std::string& work) { return work + "\\Documents"; }

void GameFileSystems::Publish(IInterfaceMgr& registry) {
    FileSystemMgr& manager = FileSystemMgr::Instance();
    registry.RegisterInterface("IFileSystemMgr", static_cast<IFileSystemMgr*>(&manager));
    registry.RegisterInterface("IFileSystem_1.8", static_cast<IFileSystem*>(&FileSystem::Res()));
    registry.RegisterInterface("IScriptFileSystem_1.3", static_cast<IFileSystem*>(&FileSystem::Script()));
    filesystem::ZpkFileList::SetReader(std::make_shared<ResListFileReader>(ResFileSystem::Instance()));
}

std::string GameFileSystems::Build(const utils::XmlDocHandle& config, const Folders& folders,
                                   const std::string& currentScriptRoot) {
    FileSystemMgr& manager = FileSystemMgr::Instance();
    std::shared_ptr<filesystem::ZBFileSystem> res = FileSystem::Res().Renew();
    std::shared_ptr<filesystem::ZBFileSystem> script = FileSystem::Script().Renew();
    // Both names are registered before the configuration is read, so they exist in the manager
    // even when no entry mentions them.
    manager.Register("res", res);
    manager.Register("script", script);

    utils::IXmlDoc* doc = config.Get();
    // Without a document the count is 0, the loop below does not run, and neither file system gets
    // its Init call.
    int count = doc != nullptr ? doc->GetChildCount(kFileSystems) : 0;
    const std::string documents = DocumentsFolder(folders.work);
    EnsureFolder(documents);
    EnsureFolder(documents + "\\res");
    std::string listFile;
    if (doc != nullptr)
        doc->GetAttrString(kFileSystems, "all_zpk_list_file", &listFile, "");

    for (int i = 0; i < count; ++i) {
        std::string name;
        doc->GetChildAttrString(kFileSystems, i, "name", &name, "");
        utils::IXmlDoc* element = doc->GetChild(kFileSystems, i);
        if (element == nullptr)
            continue;
        std::vector<filesystem::ZBFileLoaderDesc> descs = ReadLoaders(element, folders.work, documents, folders.app);
        // The descriptions hold their own copies of the strings, so the element can be released
        // before Init uses them.
        element->Release();
        if (name == "res") {
            res->Init(listFile, descs);
        } else if (name == "script") {
            script->Init(listFile, descs);
        } else {
            auto other = std::make_shared<filesystem::ZBFileSystem>();
            other->Init(listFile, descs);
            manager.Register(name, std::move(other));
        }
    }

    // A missing resource file system is only logged and the build goes on. A missing script one
    // ends it, as there are no loaders to search.
    if (!res->IsInitialised())
        common::LogError("Res FileSystem is not initialized!");
    if (!script->IsInitialised()) {
        common::LogError("Script FileSystem is not initialized!");
        return currentScriptRoot;
    }
    std::string found = FindScriptRoot(*script);
    if (!found.empty())
        return found;
    return currentScriptRoot.empty() ? std::string("script") : currentScriptRoot;
}

}  // namespace zubo::game
