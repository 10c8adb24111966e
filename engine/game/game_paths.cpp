/*
 * Keeps three process-wide path texts in fixed buffers, whose addresses the getters return, so a
 * later set also changes the text behind pointers already handed out.
 */
#include "engine/game/game_paths.h"

#include <cstdio>

namespace zubo::game {
namespace {

constexpr size_t kPathCapacity = 260;

char g_workDir[kPathCapacity] = {};
char g_appDir[kPathCapacity] = {};
char g_exeName[kPathCapacity] = {};

// The "%s" keeps a percent sign in a path from being read as a format.
void Copy(char* out, const char* text) { std::snprintf(out, kPathCapacity, "%s", text != nullptr ? text : ""); }

}  // namespace

void SetGamePaths(const char* workDir, const char* appDir, const char* exeName) {
    Copy(g_workDir, workDir);
    Copy(g_appDir, appDir);
    Copy(g_exeName, exeName);
}

const char* GetGameWorkDir() { return g_workDir; }
const char* GetGameAppDir() { return g_appDir; }
const char* GetGameExeName() { return g_exeName; }

}  // namespace zubo::game
