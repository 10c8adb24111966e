#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zubo::utils {

class IMemTracker;
class ITimer;
class MemLoaderInfo;

// The Alt-key hot keys of the profiler, as the game window hands them on.
enum class MemHotKey { kF5, kF6, kF7, kF8, kF9 };

// Drives the optional allocation tracker "memwatcher.dll" and keeps, per thread, a tree of
// loading scopes with the bytes each allocated. Without the tracker every call does nothing
// (queries answer 0); the tracker library and the keyboard hook are absent on this platform.
class MemProfiler {
public:
    static MemProfiler& Instance();

    MemProfiler();
    // Ends every thread's scopes and releases the tracker.
    ~MemProfiler();
    MemProfiler(const MemProfiler&) = delete;
    MemProfiler& operator=(const MemProfiler&) = delete;

    // Creates the load timer and looks for the tracker library; hands it the mode when found.
    void Start(int32_t mode);
    bool Started() const { return loadTimer != nullptr; }
    // Takes a tracker (null drops it); Start does this with the library's.
    void AttachTracker(IMemTracker* newTracker);
    IMemTracker* Tracker() const { return tracker; }
    void SetObjectMemory(bool enabled) { objectMemory = enabled; }
    bool ObjectMemory() const { return objectMemory; }
    // Where "Loader_Memory.xml" is written; empty is the working folder.
    void SetOutputFolder(std::string folder) { outputFolder = std::move(folder); }

    // The profiler's own marker: it does nothing with the tag.
    void Mark(const char*) {}
    // Hands a command value to the tracker.
    void Command(int32_t value);
    void TrackerCall1();
    void TrackerCall2(const char* tag);
    void TrackerCall3();
    uint64_t TrackerQuery4();
    uint64_t TrackerQuery5();
    uint64_t TrackerQuery6();
    uint64_t TrackerQuery7();
    uint64_t TrackerQuery8();
    uint64_t TrackerQuery9();

    // Scopes of the calling thread; they count only with object memory on and a tracker.
    void BeginLoad(const char* name, const char* detail, int32_t category);
    int64_t EndLoad();
    void DropLoad();
    // "Loader_Memory.xml" with every thread's tree; false without a tracker or when unwritable.
    bool WriteLoaderMemory();

    // True when the key is one of the profiler's (then it is swallowed).
    bool HandleHotKey(MemHotKey key);

private:
    bool Counting() const { return objectMemory && tracker != nullptr; }
    MemLoaderInfo& ThreadInfo();

    void* library = nullptr;
    IMemTracker* tracker = nullptr;
    std::unique_ptr<ITimer, void (*)(ITimer*)> loadTimer;
    bool objectMemory = false;
    std::string outputFolder;
    std::mutex loadersLock;
    std::map<uint32_t, std::unique_ptr<MemLoaderInfo>> loaders;
};

}  // namespace zubo::utils
