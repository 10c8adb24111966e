#pragma once

#include <memory>
#include <string>

namespace spine {

class AttachmentLoader;
class SkeletonData;

// Reads skeleton data from the binary form (docs/skeleton-files.md): the JSON form's tree in typed,
// counted records, positions times the scale.
class SkeletonBinary {
public:
    static constexpr char kMagic[4] = {'Z', 'S', 'K', 'B'};
    static constexpr uint8_t kVersion = 1;
    // Records nest no deeper than this.
    static constexpr int kMaxDepth = 64;

    enum Tag : uint8_t { kNull = 0, kFalse = 1, kTrue = 2, kNumber = 3, kString = 4, kArray = 5, kObject = 6 };

    SkeletonBinary(AttachmentLoader& loader, float scale) : loader(loader), scale(scale) {}

    // Null, with a log line, for a file that cannot be read or is not a skeleton.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> readSkeletonData(const uint8_t* bytes, size_t size);

private:
    AttachmentLoader& loader;
    float scale;
};

}  // namespace spine
