#include "engine/crashreport/dump_folders.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "engine/crashreport/safe_file.h"

namespace zubo::crashreport {
namespace {

constexpr const char* kMissingProject = "unkown";
constexpr const char* kArchiveMark = "_crash.zip";

std::string AbsoluteOrEmpty(const char* text) { return text != nullptr && text[0] == '/' ? text : ""; }

void ListFiles(const std::string& folder, bool archives, std::vector<std::string>& files) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            ListFiles(path, archives, files);
        } else if ((name.find(kArchiveMark) != std::string::npos) == archives) {
            files.push_back(path);
        }
    }
    closedir(listing);
}

}  // namespace

std::string LocalAppDataFolder() {
    std::string folder = AbsoluteOrEmpty(std::getenv("XDG_DATA_HOME"));
    if (folder.empty()) {
        const std::string home = AbsoluteOrEmpty(std::getenv("HOME"));
        if (!home.empty()) {
            folder = home + "/.local/share";
        }
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

bool IsNameInsideFolder(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string ProjectFolderName(const std::string& project) {
    if (project.empty() || project == kMissingProject || !IsNameInsideFolder(project)) {
        return kMissingProject;
    }
    return project;
}

std::string CrashDumpFolderOf(const std::string& dataFolder, const std::string& project) {
    return dataFolder.empty() ? std::string() : dataFolder + "/Pluvex/CrashDump/" + ProjectFolderName(project);
}

std::string FullDumpFolderOf(const std::string& dataFolder, const std::string& project) {
    return dataFolder.empty() ? std::string() : dataFolder + "/Pluvex/FullCrashDump/" + ProjectFolderName(project);
}

bool MakeFolders(const char* path) {
    char levels[PATH_MAX];
    const size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof(levels)) {
        return false;
    }
    std::memcpy(levels, path, length + 1);
    for (size_t i = 1; i < length; ++i) {
        if (levels[i] == '/') {
            levels[i] = '\0';
            MakeFolder(levels);
            levels[i] = '/';
        }
    }
    return MakeFolder(levels);
}

void listLeftoverFiles(const std::string& folder, std::vector<std::string>& files) { ListFiles(folder, false, files); }

void listCrashArchives(const std::string& folder, std::vector<std::string>& files) { ListFiles(folder, true, files); }

}  // namespace zubo::crashreport
