#pragma once

#include <memory>
#include <string>

namespace spine {

class AttachmentLoader;
class SkeletonData;

// Reads skeleton data from the JSON form (docs/skeleton-files.md), positions times the scale.
class SkeletonJson {
public:
    SkeletonJson(AttachmentLoader& loader, float scale) : loader(loader), scale(scale) {}

    // Null, with a log line, for a file that cannot be read or is not a skeleton.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);

private:
    AttachmentLoader& loader;
    float scale;
};

}  // namespace spine
