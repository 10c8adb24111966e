#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zubo::crashreport {

// The user's local application data: "$XDG_DATA_HOME", else "$HOME/.local/share"; empty when neither
// names an absolute folder.
std::string LocalAppDataFolder();
// The last level of the dump folders: the project, or "unkown" when it is empty, is "unkown" or
// would lead out of the folder.
std::string ProjectFolderName(const std::string& project);
// dataFolder/Pluvex/CrashDump/<project> and dataFolder/Pluvex/FullCrashDump/<project>; empty without
// a data folder.
std::string CrashDumpFolderOf(const std::string& dataFolder, const std::string& project);
std::string FullDumpFolderOf(const std::string& dataFolder, const std::string& project);
// Makes each level of the absolute path, with the owner's rights alone; an existing level counts as
// made. Safe on a crashing thread.
bool MakeFolders(const char* path);
// A relative name that never climbs out of the folder it is joined to.
bool IsNameInsideFolder(std::string_view name);

// Every file in the folder and, depth first, its sub-folders, as folder + "/" + name: the leftovers
// are those whose name does not contain "_crash.zip", the archives those whose name does.
void listLeftoverFiles(const std::string& folder, std::vector<std::string>& files);
void listCrashArchives(const std::string& folder, std::vector<std::string>& files);

}  // namespace zubo::crashreport
