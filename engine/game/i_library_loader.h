#pragma once

namespace zubo {
class IInterfaceMgr;
class IModule;
}  // namespace zubo

namespace zubo::game {

// Entry points of a library, looked up by name.
using LibraryProc = void (*)();
// "GetIntf": the module's one instance.
using GetIntfFunction = IModule* (*)();
// Answers the script interpreter's C-API table of the given name.
using ScriptApiFunction = void* (*)(const char* tableName);
// "init_plugin": the module's script plug-in record, or null when it adds nothing to the scripts.
using InitPluginFunction = void* (*)(ScriptApiFunction api);
// "Init" and "Start" of a library without "GetIntf".
using LibraryStepFunction = bool (*)(IInterfaceMgr* registry);

inline constexpr const char* kGetIntfEntry = "GetIntf";
inline constexpr const char* kInitPluginEntry = "init_plugin";
inline constexpr const char* kInitEntry = "Init";
inline constexpr const char* kStartEntry = "Start";

// One loaded library.
class ILibraryLoader {
public:
    virtual ~ILibraryLoader() = default;
    // Null when the library has no such entry.
    virtual LibraryProc GetProc(const char* name) = 0;
    virtual void Unload() = 0;
};

}  // namespace zubo::game
