#pragma once

#include <cstdint>

namespace zubo::audio {
class ISound;
}

namespace zubo::python {

class ISandbox;

// What the script host's later parts plug into its start-up, frame and shut-down; each entry
// stays null until its part installs it, and a null entry is skipped.
struct HostExtensions {
    // Script plug-ins: entry 0 of every loaded plug-in with 0, in load order (each frame);
    // entry 1 with 0 (shut-down); loading one; the interpreter API table of a version.
    void (*runPluginFrameEntries)() = nullptr;
    void (*runPluginShutdownEntries)() = nullptr;
    bool (*loadPlugin)(const char* library) = nullptr;
    void* (*getPythonApi)(const char* version) = nullptr;
    // game3d: empties its table of posted script events.
    void (*clearPostedScriptEvents)() = nullptr;
    // audio: stops the playback service the script module started.
    void (*stopAudioPlayback)() = nullptr;
    // zorodero: stops the networking library (connections, servers, timers and the I/O thread)
    // before the script modules are cleared.
    void (*stopNetworking)() = nullptr;
    // audio: what a sound-end event asks of the sound it holds.
    bool (*isSoundPlaying)(audio::ISound* sound) = nullptr;
    void (*releaseSound)(audio::ISound* sound) = nullptr;
    // Record and replay: installs the script hooks of mode 1 (recording) or 2 (replaying).
    void (*installRecordHooks)(int32_t mode) = nullptr;
    // Sandbox: the one sandbox (published by the module), whether scripts run inside it, leaving
    // it before the interpreter ends, and dropping its records with the interpreter.
    ISandbox* (*getSandbox)() = nullptr;
    bool (*isSandboxEntered)() = nullptr;
    void (*leaveSandbox)() = nullptr;
    void (*releaseSandbox)() = nullptr;
    // Socket debugger: listening once the interpreter has started (when its port is set), its
    // update every frame, and letting go of the scripts before they end.
    void (*startDebugger)() = nullptr;
    void (*updateDebugger)() = nullptr;
    void (*releaseDebugger)() = nullptr;
    // Profiling: dropping the script profiler, whose object lives in the interpreter.
    void (*releaseScriptProfiler)() = nullptr;
};

HostExtensions& GetHostExtensions();

}  // namespace zubo::python
