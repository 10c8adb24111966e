/*
 * Keeps one shared reader, created on first request, and a font alias table held apart from it, so
 * aliases survive destroyInstance while the stored folder does not.
 */
#include "engine/mirel2d/mirel/editor-support/gui_reader.h"

#include <map>

namespace mirelstudio {
namespace {

GUIReader* guiReader = nullptr;

std::map<std::string, std::string>& fontAliases() {
    static std::map<std::string, std::string> aliases;
    return aliases;
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    if (guiReader == nullptr) {
        guiReader = new GUIReader();
    }
    return guiReader;
}

void GUIReader::destroyInstance() {
    if (guiReader != nullptr) {
        guiReader->release();
        guiReader = nullptr;
    }
}

// Follows one step only: with A set to B and B set to C, A gives B.
std::string GUIReader::getFontAlias(const std::string& name) {
    const auto found = fontAliases().find(name);
    return found != fontAliases().end() ? found->second : name;
}

void GUIReader::setFontAlias(const std::string& name, const std::string& target) { fontAliases()[name] = target; }

}  // namespace mirelstudio
