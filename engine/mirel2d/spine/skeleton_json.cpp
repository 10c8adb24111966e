/*
 * Parses JSON text into a rapidjson tree and passes its root to buildSkeletonData; reading from a
 * path only adds loading the bytes before the same steps.
 */
#include "engine/mirel2d/spine/skeleton_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/mirel2d/spine/kit_log.h"
#include "engine/mirel2d/spine/skeleton_data.h"
#include "engine/mirel2d/spine/skeleton_document.h"
#include "engine/mirel2d/spine/skeleton_file.h"

namespace spine {

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
    std::string text;
    if (!readSkeletonFile(path, &text)) {
        return nullptr;
    }
    return readSkeletonData(text);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json) {
    rapidjson::Document document;
    // Iterative: deep nesting in a file costs heap, never the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // Only syntax is judged here: a text such as [] parses, and is left for buildSkeletonData to
    // refuse.
    if (document.HasParseError()) {
        SPINE_FAIL(nullptr, "the skeleton JSON does not parse at %zu: %s", document.GetErrorOffset(),
                   rapidjson::GetParseError_En(document.GetParseError()));
    }
    // The tree dies when this returns, so the built data must not point into it.
    return buildSkeletonData(document, loader, scale);
}

}  // namespace spine
