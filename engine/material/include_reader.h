#pragma once

#include <string>

#include "engine/fx/include_opener.h"

namespace zubo::render {

// Where effects find their includes: beside the including file, through the resource file system,
// with the device's shader suffix before the extension of stage and shader-map files.
class IncludeReader final : public fx::IncludeOpener {
public:
    explicit IncludeReader(std::string shaderSuffix) : shaderSuffix(std::move(shaderSuffix)) {}

    // Components split at either slash, "." dropped, ".." taking the one before (false when there
    // is none), joined with backslashes.
    static bool NormalizeName(const std::string& name, std::string* out);

    // The include's name from the folder of the including file (the root for the built-in effect);
    // false, with the output unchanged, when it climbs above the root.
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override;
    bool Open(const std::string& path, std::string* text) override;

private:
    std::string shaderSuffix;
};

}  // namespace zubo::render
