#pragma once

namespace zubo::game {

// The engine-wide path texts the client fills at its start (each cut to 259 characters):
// the working folder, the program's folder and the program's file name. Empty until set.
void SetGamePaths(const char* workDir, const char* appDir, const char* exeName);
const char* GetGameWorkDir();
const char* GetGameAppDir();
const char* GetGameExeName();

}  // namespace zubo::game
