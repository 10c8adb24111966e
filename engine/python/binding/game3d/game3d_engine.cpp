/*
 * Fetches engine interfaces for the script functions and keeps the documents path suffix in a
 * fixed buffer. DocumentsSuffix() returns that buffer, which changes only when
 * ReadDocumentsSuffix() copies the config value in, so later config edits stay unseen until then.
 */
#include "engine/python/binding/game3d/game3d_engine.h"

#include <Python.h>

#include <cstring>
#include <string>

#include "engine/game/i_game.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::python::game3d {
namespace {

constexpr size_t kDocumentsSuffixSize = 304;

utils::ZuboConfigItem<std::string> g_zpkRelativePath("client", "ZpkRelativePath", "\\Documents",
                                                     utils::kUndocumentedOption);
char g_documentsSuffix[kDocumentsSuffixSize] = "\\Documents";

}  // namespace

void* RequireInterface(ScriptInterface which) { return RequireScriptInterface(which); }

game::IGame* RequireGame() { return Require<game::IGame>(ScriptInterface::kGame); }

client::IClient* RequireClient() { return Require<client::IClient>(ScriptInterface::kClient); }

void CopyCut(char* buffer, size_t size, const char* text) {
    if (size == 0) {
        return;
    }
    // Leaves one byte for the terminator: with size 4, "abcdef" becomes "abc". Null text gives an
    // empty string.
    const size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length != 0) {
        std::memcpy(buffer, text, length);
    }
    buffer[length] = '\0';
}

const char* DocumentsSuffix() { return g_documentsSuffix; }

void ReadDocumentsSuffix() { CopyCut(g_documentsSuffix, sizeof(g_documentsSuffix), g_zpkRelativePath.value.c_str()); }

}  // namespace zubo::python::game3d
