/*
 * Turns the include names written in effects into normalised resource paths and reads the text
 * behind them. Locate adds the device's suffix, takes the folder of the including file and lets
 * NormalizeName resolve the joined path. Open then reads a path and logs a failure.
 */
#include "engine/material/include_reader.h"

#include <vector>

#include "engine/material/res_file_bytes.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// Stage and shader-map files come in one form per device.
bool TakesShaderSuffix(const std::string& extension) {
    return extension == ".vs" || extension == ".ps" || extension == ".smp";
}

}  // namespace

// The output is assigned after the whole name has resolved, so a failure leaves it unchanged. For
// example, a/./b/../c.fx becomes a\c.fx.
bool IncludeReader::NormalizeName(const std::string& name, std::string* out) {
    std::vector<std::string> components;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("\\/", start);
        end = end == std::string::npos ? name.size() : end;
        const std::string component = name.substr(start, end - start);
        if (component == "..") {
            if (components.empty()) {
                return false;
            }
            components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& component : components) {
        joined += joined.empty() ? component : "\\" + component;
    }
    *out = std::move(joined);
    return true;
}

bool IncludeReader::Locate(const std::string& basePath, const std::string& name, std::string* path) {
    std::string include = name;
    const size_t point = include.rfind('.');
    if (point != std::string::npos && TakesShaderSuffix(include.substr(point))) {
        // With a suffix of _x, light.ps becomes light_x.ps.
        include.insert(point, shaderSuffix);
    }
    std::string base;
    if (!basePath.starts_with("<") && !NormalizeName(basePath, &base)) {
        return false;
    }
    const size_t slash = base.rfind('\\');
    base = slash == std::string::npos ? std::string() : base.substr(0, slash);
    // An empty base leaves a leading backslash, which normalising drops as an empty component.
    // From fx\main.fx, the include ..\lib\a.h gives lib\a.h.
    return NormalizeName(base + "\\" + include, path);
}

bool IncludeReader::Open(const std::string& path, std::string* text) {
    if (!ReadResFile(path, *text)) {
        common::LogError("Effect include file %s is not found!", path.c_str());
        return false;
    }
    return true;
}

}  // namespace zubo::render
