/*
 * Serves the toolkit's file calls from the engine's resource file system, trying compressed
 * variants of an image before the name itself. Reads by file name are resolved with
 * fullPathForFilename, then readCandidates takes the first candidate that exists and opens.
 * joinExistingPath walks the narrower LookupCandidates list, so the path it answers can carry
 * another extension than the one asked for. Text passes through the shared textBuffer, binary data
 * through a new heap block.
 */
#include "engine/mirelui/mirel_file_proxy.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/mirel2d/mirel/platform/file_utils_host.h"
#include "engine/mirelui/res_files.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::mirelui {
namespace {

constexpr const char* kImageExtensions[] = {".tga", ".png", ".dds", ".jpg", ".jpeg"};

std::string Lowered(std::string text) {
    // tolower is defined only for unsigned char values and EOF; a negative char from a non-ASCII
    // name would be undefined behaviour, hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Where the extension's dot is; npos for a name without one.
size_t ExtensionAt(const std::string& name) {
    // A dot before the last slash belongs to a folder. "ui.v2/icon" has its dot at 2 and its slash
    // at 5, so the answer is npos; "ui/icon.png" gives 7.
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string::npos : dot;
}

bool IsImage(const std::string& lowered) {
    const size_t dot = ExtensionAt(lowered);
    if (dot == std::string::npos) {
        return false;
    }
    const std::string extension = lowered.substr(dot);
    return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                       [&extension](const char* known) { return extension == known; });
}

std::string WithExtension(const std::string& name, const char* extension) {
    // Without an extension ExtensionAt gives npos, substr keeps the whole name and the new
    // extension is appended.
    return name.substr(0, ExtensionAt(name)) + extension;
}

void LogMissing(const std::string& filename) { common::LogError("File not found: \"%s\"!", filename.c_str()); }

}  // namespace

bool AstcTexturesUsed() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr && renderer->IsAstcUsed();
}

MirelFileProxy::MirelFileProxy() = default;

MirelFileProxy::~MirelFileProxy() = default;

bool MirelFileProxy::init() { return FileUtils::init(); }

// "UI/Icon.PNG" gives "ui/icon.astc", "ui/icon.dds", "ui/icon.png" with ASTC and the last two
// without it; "a.plist" gives only itself. The plain name stays last as the fallback. Without ASTC
// a ".dds" name is listed twice, which only repeats a failed try.
std::vector<std::string> MirelFileProxy::Candidates(const std::string& name, bool astc) {
    const std::string lowered = Lowered(name);
    std::vector<std::string> candidates;
    if (IsImage(lowered)) {
        if (astc) {
            candidates.push_back(WithExtension(lowered, ".astc"));
        }
        candidates.push_back(WithExtension(lowered, ".dds"));
    }
    candidates.push_back(lowered);
    return candidates;
}

std::vector<std::string> MirelFileProxy::LookupCandidates(const std::string& name, bool astc) {
    const std::string lowered = Lowered(name);
    if (astc || !IsImage(lowered)) {
        return Candidates(lowered, astc);
    }
    const size_t dot = ExtensionAt(lowered);
    // rfind from position 0 matches only a leading "ui/", so "data/ui/a.tga" counts as outside it.
    // "map/a.tga" gives "map/a.dds" then "map/a.tga", while "ui/a.tga" and "map/a.png" give only
    // themselves.
    const bool dds = lowered.rfind("ui/", 0) != 0 && lowered.substr(dot) != ".png";
    std::vector<std::string> candidates;
    if (dds) {
        candidates.push_back(WithExtension(lowered, ".dds"));
    }
    candidates.push_back(lowered);
    return candidates;
}

bool MirelFileProxy::readCandidates(const std::string& name, std::vector<uint8_t>* bytes) const {
    if (name.empty()) {
        return false;
    }
    for (const std::string& candidate : Candidates(name, AstcTexturesUsed())) {
        // A candidate that exists but cannot be read does not end the search; the next one is
        // tried.
        if (ResFileExists(candidate) && ReadResFile(candidate, bytes)) {
            return true;
        }
    }
    return false;
}

std::string MirelFileProxy::getStringFromFile(const std::string& filename) {
    if (!readCandidates(fullPathForFilename(filename), &textBuffer)) {
        LogMissing(filename);
        return {};
    }
    return std::string(textBuffer.begin(), textBuffer.end());
}

mirel2d::Data MirelFileProxy::readFileData(const std::string& filename) {
    return dataOf(fullPathForFilename(filename), filename);
}

mirel2d::Data MirelFileProxy::readFileDataAtPath(const std::string& path) { return dataOf(path, path); }

mirel2d::Data MirelFileProxy::dataOf(const std::string& path, const std::string& requested) const {
    std::vector<uint8_t> bytes;
    mirel2d::Data data;
    if (!readCandidates(path, &bytes)) {
        LogMissing(requested);
        return data;
    }
    // malloc(0) may return null, which would look like a failed allocation, so an empty file still
    // gets one byte while its recorded size stays 0.
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::max<size_t>(bytes.size(), 1)));
    if (buffer == nullptr) {
        return data;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    data.fastSet(buffer, bytes.size());
    return data;
}

// The size is zeroed first and set only after the copy, so a missing file and a failed allocation
// both answer null with 0. An empty file answers a non-null buffer with 0, which tells the two
// cases apart.
unsigned char* MirelFileProxy::readFileBytes(const std::string& filename, const char*, size_t* size) {
    *size = 0;
    std::vector<uint8_t> bytes;
    if (!readCandidates(fullPathForFilename(filename), &bytes)) {
        LogMissing(filename);
        return nullptr;
    }
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::max<size_t>(bytes.size(), 1)));
    if (buffer != nullptr) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        *size = bytes.size();
    }
    return buffer;
}

// The user's own folder, as the host's file utilities give it: the game folder may be read-only, and
// what the UI writes (user defaults, saved pictures, console uploads) is the player's. The working
// directory serves only where no such folder can be made.
std::string MirelFileProxy::getWritablePath() const {
    if (std::string user = mirel2d::perUserWritableFolder(); !user.empty()) {
        return user;
    }
    const char* folder = common::GetWorkingDirectory();
    std::string path = folder != nullptr ? Slashed(folder) : std::string();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool MirelFileProxy::isAbsolutePath(const std::string& path) const {
    game::IResFileSystem* files = ResFiles();
    return files != nullptr ? !files->IsRelativePath(path.c_str()) : FileUtils::isAbsolutePath(path);
}

bool MirelFileProxy::isFileExistAtPath(const std::string& fullPath) const {
    if (fullPath.empty()) {
        return false;
    }
    const std::vector<std::string> candidates = Candidates(fullPath, AstcTexturesUsed());
    return std::any_of(candidates.begin(), candidates.end(), ResFileExists);
}

std::string MirelFileProxy::getLocalPath(const std::string& fullPath) {
    game::IResFileSystem* files = ResFiles();
    if (files == nullptr || fullPath.empty()) {
        return {};
    }
    std::string real;
    files->GetRealPath(real, fullPath.c_str());
    std::error_code error;
    // This overload reports errors through the code instead of throwing; a path that cannot be
    // queried counts as no regular file and gives an empty string.
    return !real.empty() && std::filesystem::is_regular_file(real, error) ? real : std::string();
}

bool MirelFileProxy::isFileExist(const std::string& filename) { return isFileExistAtPath(filename); }

std::string MirelFileProxy::joinExistingPath(const std::string& directory, const std::string& filename) {
    std::string joined = directory;
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += filename;
    // The candidate found is returned, not the joined name, so a caller holds the name of a file
    // that exists.
    for (const std::string& candidate : LookupCandidates(joined, AstcTexturesUsed())) {
        if (ResFileExists(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool MirelFileProxy::renameFile(const std::string& directory, const std::string& oldName, const std::string& newName) {
    // Only the separators are changed here; unlike in reads, the names keep their case.
    return FileUtils::renameFile(Slashed(directory), Slashed(oldName), Slashed(newName));
}

bool MirelFileProxy::renameFile(const std::string& oldPath, const std::string& newPath) {
    return FileUtils::renameFile(Slashed(oldPath), Slashed(newPath));
}

}  // namespace zubo::mirelui
