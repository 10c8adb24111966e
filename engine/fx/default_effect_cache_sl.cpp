/*
 * Keeps compiled effects, shaders and pipelines as files in a cache folder, under a path made from
 * the source path and a 64-bit key. The path functions return an empty string for a source that
 * cannot be placed inside the folder, and Load and Save take that as nothing to do, so callers can
 * pass the result on unchecked. Failures to save are silent: the entry is simply not there at the
 * next Load.
 */
#include "engine/fx/default_effect_cache_sl.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zubo::fx {

namespace {

// The source path with slashes; empty when it is absolute or climbs out of the folder.
std::string CachedName(const std::string& sourcePath) {
    std::string path = sourcePath;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The colon test also covers drive letters such as "C:/fx".
    if (path.empty() || path.front() == '/' || path.find(':') != std::string::npos) {
        return {};
    }
    // Compares whole segments, so "fx/../a" is refused at its second one while "a..b" passes. The
    // loop runs up to and including path.size(), and start = end + 1 steps past it after the last
    // segment.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) {
            return {};
        }
        start = end + 1;
    }
    return path;
}

// Empty when the name does not fit: a cut name could be another source's.
template <typename... Args>
std::string Format(const char* format, const std::string& sourcePath, Args... args) {
    const std::string name = CachedName(sourcePath);
    if (name.empty()) {
        return {};
    }
    char buffer[DefaultEffectCacheSL::kMaxPath];
    const int length =
        std::snprintf(buffer, sizeof buffer, format, DefaultEffectCacheSL::kFolder, name.c_str(), args...);
    // snprintf returns the length the full text needs without its terminator, so a value equal to
    // the buffer size already means that the last character was cut.
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) {
        return {};
    }
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

std::string DefaultEffectCacheSL::GetEffectPath(const std::string& sourcePath, uint64_t key) {
    return Format("%s/%s/%016llx.zfxo", sourcePath, static_cast<unsigned long long>(key));
}

std::string DefaultEffectCacheSL::GetShaderPath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                                uint32_t pass, uint32_t stage) {
    // The key is padded to 16 digits: key 0x2a, technique 1, pass 0 and stage 0 end in
    // "000000000000002a_1_0.vs". Any stage other than 0 gets "ps".
    return Format("%s/%s/%016llx_%d_%d.%s", sourcePath, static_cast<unsigned long long>(key),
                  static_cast<int>(technique), static_cast<int>(pass), stage == 0 ? "vs" : "ps");
}

std::string DefaultEffectCacheSL::GetPipelinePath(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                                  uint32_t pass) {
    return Format("%s/%s/%016llx_%d_%d.pipe", sourcePath, static_cast<unsigned long long>(key),
                  static_cast<int>(technique), static_cast<int>(pass));
}

CacheBytes DefaultEffectCacheSL::Load(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return nullptr;
    }
    // An existing empty file gives an empty vector, not null; null means that there was no file to
    // open.
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(file),
                                                        std::istreambuf_iterator<char>());
}

void DefaultEffectCacheSL::Save(const std::string& path, const void* bytes, size_t size) {
    if (path.empty()) {
        return;
    }
    const std::filesystem::path target(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        return;
    }
    static std::atomic<unsigned> serial{0};
    // The process id keeps processes apart and the serial keeps threads of one process apart, so
    // two saves of the same path do not write into one temporary file. It lies beside the target,
    // so the rename stays within one folder.
    const std::string temporary = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        // An earlier failure to open or write also shows here, because the stream keeps its error
        // state.
        if (!file.flush()) {
            file.close();
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    // The block above has closed the file by now. The rename replaces the target in one step, so a
    // reader finds the old content or the complete new one, not a half-written file.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
    }
}

void DefaultEffectCacheSL::Clear() {
    std::error_code error;
    // Removes the folder itself too; the next Save creates it again.
    std::filesystem::remove_all(kFolder, error);
}

}  // namespace zubo::fx
