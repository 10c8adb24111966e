#include "engine/mirel2d/mirel/editor-support/scene/file_extension.h"

#include <algorithm>
#include <cctype>

namespace mirelstudio {

std::string upperCaseExtension(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos) {
        return "";
    }
    std::string extension = fileName.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

}  // namespace mirelstudio
