/*
 * Splits layout file names by their last separator: "ui/main.csb" gives the suffix "csb" and the
 * folder "ui/", while "main" is its own suffix.
 */
#include "engine/mirel2d/mirel/editor-support/layout/layout_file_names.h"

namespace mirelstudio {

std::string fileSuffixOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string directoryPartOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace mirelstudio
