#pragma once

#include <string>

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::utils {
class XmlDocHandle;
}

namespace zubo::game {

// Builds the game's named file systems from the configuration's "filesystems" element: "res"
// and "script" behind their facades, any other name in the file-system manager.
class GameFileSystems {
public:
    struct Folders {
        // Engine paths ('\' separators).
        std::string work;
        std::string app;
    };

    // Makes the manager and the two facades, publishes "IFileSystemMgr", "IFileSystem_1.8" and
    // "IScriptFileSystem_1.3", and has the list of packed files read through the resource facade.
    static void Publish(IInterfaceMgr& registry);
    // Builds every file system anew from the document and answers the script root: the real
    // folder of the first script loader whose root holds "init.py", else currentScriptRoot, or
    // "script" when that is empty.
    static std::string Build(const utils::XmlDocHandle& config, const Folders& folders,
                             const std::string& currentScriptRoot);
    // Folder + "\\Documents".
    static std::string DocumentsFolder(const std::string& work);
};

}  // namespace zubo::game
