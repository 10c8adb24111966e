/*
 * Builds paths relative to the file that names them and reads whole files from disk. Locate only
 * joins strings and Open does the disk access, so a name that leads nowhere shows up as a failed
 * Open.
 */
#include "engine/fx/include_opener.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <filesystem>

namespace zubo::fx {

namespace {
std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
}  // namespace

const std::shared_ptr<DefaultIncludeOpener>& DefaultIncludeOpener::Instance() {
    static const auto instance = std::make_shared<DefaultIncludeOpener>();
    return instance;
}

bool DefaultIncludeOpener::Locate(const std::string& basePath, const std::string& name, std::string* path) {
    const size_t slash = basePath.find_last_of("/\\");
    // The separator stays with the folder: "fx/a.fx" and "b.h" give "fx/b.h", while a base without
    // a separator gives just "b.h".
    const size_t folderLength = slash == std::string::npos ? 0 : slash + 1;
    *path = basePath.substr(0, folderLength) + WithSlashes(name);
    return true;
}

bool DefaultIncludeOpener::Open(const std::string& path, std::string* text) {
    const std::filesystem::path file = WithSlashes(path);
    std::error_code error;
    // A folder opens as a stream on this system but reads nothing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return false;
    }
    std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // The caller's string is assigned only after this check, so a read error halfway leaves it
    // untouched.
    if (stream.bad()) {
        return false;
    }
    *text = std::move(content);
    return true;
}

}  // namespace zubo::fx
