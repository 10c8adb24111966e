#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vespra {

class DirectoryInfo;
class IStream;

// Deflate cannot expand data by more than about 1032 to 1: a larger claim, or more bytes made from
// one archive's entries, is a lie.
inline constexpr uint64_t kMaxInflateRatio = 1032;

// A zip archive read from a stream: entries by name (letter case ignored, backslashes read as
// slashes), each served as a memory stream of its bytes.
class ZipArchive {
public:
    // None when the stream is none or its central directory cannot be indexed.
    static std::shared_ptr<ZipArchive> Open(std::shared_ptr<IStream> stream);

    virtual ~ZipArchive() = default;
    // None, without a message, for a name not in the directory.
    virtual std::shared_ptr<IStream> OpenFile(const std::string& name) = 0;
    // Only lower-cases the name: backslashes and a leading slash stay in it.
    virtual bool Exists(const std::string& name) const = 0;
    virtual std::shared_ptr<DirectoryInfo> GetDirectory(const std::string& name) = 0;
    // Lower-cased names of every entry and folder, sorted.
    virtual std::vector<std::string> EntryNames() const = 0;
};

}  // namespace Vespra
