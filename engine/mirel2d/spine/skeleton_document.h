#pragma once

#include <memory>

#include <rapidjson/document.h>

namespace spine {

class AttachmentLoader;
class SkeletonData;

// Builds skeleton data from the tree both skeleton file forms hold (docs/skeleton-files.md),
// checking every name, count and index against what the tree holds. Null, with a log line naming
// the first fault, for a tree that is not a skeleton.
std::unique_ptr<SkeletonData> buildSkeletonData(const rapidjson::Value& root, AttachmentLoader& loader, float scale);

}  // namespace spine
