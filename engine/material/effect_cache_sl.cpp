/*
 * Maps a source name and key to a relative, backslash-separated entry name, and moves entry bytes
 * between that name and the disk. The path getters return an empty string for a source name that
 * IsInsideName() refuses, and both Load() and Save() turn an empty name away. Load() looks under
 * the package folder through the resource reader, while Save() and Clear() work on the writable
 * folder, whose markers are replaced once, at construction. Disk failures are logged and never
 * thrown to the caller by Save() or Clear().
 */
#include "engine/material/effect_cache_sl.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/game/game_file_systems.h"
#include "engine/material/res_file_bytes.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::render {
namespace {

namespace fs = std::filesystem;

// The search resumes after the inserted text, so a replacement that itself contains the marker is
// not expanded again and the loop ends. The marker must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Measures with a null buffer first, then prints into a string of exactly that length. The
// arguments go through C varargs, so strings must be passed as c_str().
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte lets snprintf put its terminator on the string's own one.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

std::string WorkingFolder() {
    const char* folder = common::GetWorkingDirectory();
    return folder != nullptr ? folder : "";
}

// Absolute and without "." or ".." or links, for comparing folders.
fs::path Canonical(const std::string& folder) {
    std::error_code ignored;
    // The weak form resolves the part of the path that exists and keeps the rest, so a cache
    // folder that has not been created yet can still be compared.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(common::ToSystemPath(folder), ignored), ignored);
    return canonical.empty() ? fs::path(common::ToSystemPath(folder)) : canonical;
}

// Whether inner is the folder itself or lies below it.
bool Holds(const fs::path& folder, const fs::path& inner) {
    auto folderPart = folder.begin();
    auto innerPart = inner.begin();
    for (; folderPart != folder.end(); ++folderPart, ++innerPart) {
        if (folderPart->empty()) {
            continue;
        }
        // Whole parts are compared, not characters: "/a/b" holds "/a/b/c" but not "/a/bc".
        if (innerPart == inner.end() || *folderPart != *innerPart) {
            return false;
        }
    }
    return true;
}

// Folders whose removal would take the program, its working files or a user's files with it.
bool IsProtectedFolder(const std::string& folder) {
    const fs::path target = Canonical(folder);
    if (folder.empty() || target == target.root_path() || !target.has_relative_path()) {
        return true;
    }
    std::vector<std::string> kept = {WorkingFolder(), common::GetProgramDirectory()};
    if (const char* home = std::getenv("HOME")) {
        kept.emplace_back(home);
    }
    for (const std::string& other : kept) {
        // The test runs from the target down to the kept folder. With a working folder of
        // "/g/app", the targets "/g" and "/g/app" are refused, while "/g/app/res/effect_cache" may
        // be removed.
        if (!other.empty() && Holds(target, Canonical(other))) {
            return true;
        }
    }
    return false;
}

}  // namespace

EffectCacheSL::EffectCacheSL(const std::string& folder, std::string suffix)
    : writableFolder(ResolveFolder(folder)), shaderSuffix(std::move(suffix)) {}

std::string EffectCacheSL::ResolveFolder(const std::string& folder) {
    std::string resolved = folder;
    if (resolved.find('%') == std::string::npos) {
        return resolved;
    }
    const std::string work = WorkingFolder();
    // Looked up only when the marker is present, because this step can create the folder on disk.
    if (resolved.find("%DOC_DIR%") != std::string::npos) {
        const std::string documents = game::GameFileSystems::DocumentsFolder(work);
        if (!common::PathExists(documents)) {
            common::CreateDirectories(documents);
        }
        ReplaceAll(resolved, "%DOC_DIR%", documents);
    }
    ReplaceAll(resolved, "%WORK_DIR%", work);
    ReplaceAll(resolved, "%APP_DIR%", common::GetProgramDirectory());
    return resolved;
}

bool EffectCacheSL::IsInsideName(const std::string& name) {
    // The colon test also refuses drive-letter paths such as "c:x", which have no leading
    // separator.
    if (name.empty() || name.front() == '\\' || name.front() == '/' || name.find(':') != std::string::npos) {
        return false;
    }
    // Checks each part between separators of either kind. "a\..\b" fails at its second part, while
    // "a..b" passes because only a part that is exactly ".." counts.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("\\/", start);
        end = end == std::string::npos ? name.size() : end;
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// A source that is absolute or climbs out gets no cache: its entries would land outside the folder.
std::string EffectCacheSL::GetEffectPath(const std::string& sourcePath, uint64_t key) {
    if (!IsInsideName(sourcePath)) {
        return {};
    }
    // Source "fx\a.zfx" with key 0x1f gives "fx\a.zfx\000000000000001f.zfxo".
    return Format("%s\\%016llx.zfxo", sourcePath.c_str(), static_cast<unsigned long long>(key));
}

std::string EffectCacheSL::GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                                         uint32_t stage) {
    if (!IsInsideName(sourcePath)) {
        return {};
    }
    // Technique 0, pass 1, stage 0 and suffix "_gl" turn the same key into
    // "000000000000001f_0_1_gl.vs"; any other stage value ends in "ps".
    return Format("%s\\%016llx_%d_%d%s.%s", sourcePath.c_str(), static_cast<unsigned long long>(key),
                  static_cast<int>(technique), static_cast<int>(pass), shaderSuffix.c_str(), stage != 0 ? "ps" : "vs");
}

std::string EffectCacheSL::GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                           uint32_t pass) {
    if (!IsInsideName(sourcePath)) {
        return {};
    }
    return Format("%s\\%016llx_%d_%d%s.pipe", sourcePath.c_str(), static_cast<unsigned long long>(key),
                  static_cast<int>(technique), static_cast<int>(pass), shaderSuffix.c_str());
}

fx::CacheBytes EffectCacheSL::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Null stands for both a refused name and an entry that cannot be read, so callers see one
    // kind of miss.
    if (path.empty() || !ReadResFile(std::string(kPackageFolder) + "\\" + path, bytes)) {
        return nullptr;
    }
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void EffectCacheSL::Save(const std::string& path, const void* bytes, size_t size) {
    // Checked again here because the path comes from the caller and need not have been made by the
    // getters above.
    if (!IsInsideName(path)) {
        common::LogError("[shader] effect cache entry %s is outside the cache folder, not written", path.c_str());
        return;
    }
    const fs::path file = common::ToSystemPath(writableFolder + "\\" + path);
    std::error_code failure;
    fs::create_directories(file.parent_path(), failure);
    if (failure) {
        common::LogError("Create directory %s failed, reason %s", file.parent_path().c_str(),
                         failure.message().c_str());
        return;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        common::LogError("[shader] cannot open effect cache entry %s for writing", file.c_str());
        return;
    }
    // An empty entry skips fwrite, so its byte pointer is not used, and still leaves an empty
    // file.
    const bool written = size == 0 || std::fwrite(bytes, 1, size, out) == size;
    // Closing flushes buffered bytes, so its result counts as part of the write. It is tested
    // first so that the file is closed even after a short write; a partial entry is then removed
    // rather than left to be read later.
    if (std::fclose(out) != 0 || !written) {
        common::LogError("[shader] effect cache entry %s was not written whole", file.c_str());
        std::remove(file.c_str());
    }
}

void EffectCacheSL::Clear() {
    if (IsProtectedFolder(writableFolder)) {
        common::LogError(
            "[shader] effect cache folder %s is a root or holds the working, program or home folder; "
            "not deleted",
            writableFolder.c_str());
        return;
    }
    std::error_code failure;
    // A folder that does not exist is no error here and is logged as a success.
    fs::remove_all(common::ToSystemPath(writableFolder), failure);
    common::LogMessage(0, "Delete all effect cache %s result %s", writableFolder.c_str(),
                       failure ? failure.message().c_str() : "success");
}

}  // namespace zubo::render
