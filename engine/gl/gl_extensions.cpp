/*
 * Splits an extension string into names and, for the names in the loader table, sets the feature
 * flag and resolves the functions into the GL entry table. The loaders are found through a map
 * built once, on first use. Names without a loader are only logged.
 */
#include "engine/gl/gl_extensions.h"

#include <string>
#include <unordered_map>

#include "engine/gl/gl_extension_table.h"
#include "engine/gl/gl_log.h"

namespace zubo::gl {

namespace {

const std::unordered_map<std::string_view, const GLExtensionLoader*>& LoaderMap() {
    static const auto map = [] {
        std::unordered_map<std::string_view, const GLExtensionLoader*> byName;
        for (const GLExtensionLoader& loader : kGLExtensionLoaders) {
            // The keys are views of the names in the static table. If a name occurs twice, emplace
            // keeps the first loader.
            byName.emplace(loader.name, &loader);
        }
        return byName;
    }();
    return map;
}

void RunLoader(const GLExtensionLoader& loader, GLGetProcAddress getProcAddress, GLProc* slots, GLFeatures* features) {
    // NoFeature is 0xFF, far past the end of the flags array, so it must never reach Set.
    if (loader.feature != GLFeature::NoFeature) {
        features->Set(loader.feature);
    }
    for (uint16_t i = 0; i < loader.commandCount; ++i) {
        const GLExtensionCommand& command = loader.commands[i];
        const GLProc function = getProcAddress(command.name);
        // A name that does not resolve never clears an entry GLEW filled under another name.
        if (function != nullptr || slots[command.entry] == nullptr) {
            slots[command.entry] = function;
        }
        if (command.fillEntry != kNoEntry && slots[command.fillEntry] == nullptr) {
            slots[command.fillEntry] = function;
        }
    }
}

}  // namespace

std::vector<std::string_view> SplitExtensionNames(const char* extensions) {
    std::vector<std::string_view> names;
    std::string_view rest = extensions != nullptr ? extensions : "";
    while (true) {
        const size_t start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            return names;
        }
        rest.remove_prefix(start);
        const size_t end = rest.find_first_of(" \t");
        // The views point into the caller's string, which must outlive them. For the last name end
        // is npos, and substr then takes the whole rest.
        names.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            return names;
        }
        rest.remove_prefix(end);
    }
}

void LoadGLExtensions(const char* extensions, GLGetProcAddress getProcAddress, GLEntryPoints* table,
                      GLFeatures* features) {
    // The table is addressed as an array of function pointers, so a command's entry number is a
    // slot index, not a byte offset.
    GLProc* slots = reinterpret_cast<GLProc*>(table);
    for (std::string_view name : SplitExtensionNames(extensions)) {
        GLogMessage(kGLogVerbose, "Extension %.*s", static_cast<int>(name.size()), name.data());
        auto found = LoaderMap().find(name);
        if (found != LoaderMap().end()) {
            RunLoader(*found->second, getProcAddress, slots, features);
        }
    }
}

}  // namespace zubo::gl
