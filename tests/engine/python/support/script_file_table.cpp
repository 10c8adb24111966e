/*
 * Serves script files from a map in memory first and from an optional folder on disk second. One
 * mutex guards the map, the folder name and the log, and it is held during disk access too, so
 * calls from several threads take turns.
 */
#include "tests/engine/python/support/script_file_table.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zubo::python::testing {

void ScriptFileTable::Add(const std::string& path, const std::string& content) {
    std::lock_guard<std::mutex> guard(mutex);
    files[path] = content;
}

void ScriptFileTable::Remove(const std::string& path) {
    std::lock_guard<std::mutex> guard(mutex);
    files.erase(path);
}

void ScriptFileTable::SetDiskRoot(const std::string& folder) {
    std::lock_guard<std::mutex> guard(mutex);
    diskRoot = folder;
}

bool ScriptFileTable::FindFile(const char* path) {
    std::lock_guard<std::mutex> guard(mutex);
    // Logged before the lookup, so misses show as well: asking for a.py and then b.py leaves
    // "a.py;b.py;".
    findLog += path;
    findLog += ";";
    if (files.count(path) != 0) {
        return true;
    }
    if (diskRoot.empty()) {
        return false;
    }
    struct stat status {};
    // Only a regular file counts, so a folder of that name is not found.
    return ::stat((diskRoot + "/" + path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ScriptFileTable::ReadFile(const char* path, std::string& content) {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = files.find(path);
    if (found != files.end()) {
        content = found->second;
        return true;
    }
    if (diskRoot.empty()) {
        return false;
    }
    std::ifstream file(diskRoot + "/" + path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    content = bytes.str();
    return true;
}

std::string ScriptFileTable::FindLog() const {
    std::lock_guard<std::mutex> guard(mutex);
    return findLog;
}

}  // namespace zubo::python::testing
