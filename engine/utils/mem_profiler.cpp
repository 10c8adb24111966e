#include "engine/utils/mem_profiler.h"

#include <dlfcn.h>

#include <cstdio>

#include "engine/utils/i_mem_tracker.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/mem_loader_info.h"
#include "engine/utils/perf_system.h"
#include "engine/utils/thread.h"
#include "engine/utils/timer.h"
#include "engine/utils/tiny_xml_doc.h"

namespace zubo::utils {
namespace {

// "memwatcher.dll" as this platform names it.
constexpr const char* kTrackerLibrary = "memwatcher.so";
constexpr const char* kLoaderMemoryFile = "Loader_Memory.xml";
constexpr const char* kHotKeyTag = "haha";

using TrackerEntry = IMemTracker* (*)();

void ReleaseTimer(ITimer* timer) {
    if (timer != nullptr)
        timer->Release();
}

}  // namespace

MemProfiler& MemProfiler::Instance() {
    static MemProfiler instance;
    return instance;
}

MemProfiler::MemProfiler() : loadTimer(nullptr, ReleaseTimer) {}

MemProfiler::~MemProfiler() {
    loaders.clear();
    AttachTracker(nullptr);
}

void MemProfiler::Start(int32_t mode) {
    loadTimer.reset(new Timer());
    // No keyboard hook on this platform: the game window hands the hot keys to HandleHotKey.
    void* opened = dlopen(kTrackerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        return;
    }
    auto entry = reinterpret_cast<TrackerEntry>(dlsym(opened, "GetIntf"));
    if (entry == nullptr) {
        dlclose(opened);
        return;
    }
    library = opened;
    AttachTracker(entry());
    if (tracker != nullptr) {
        tracker->Call0(mode);
        std::fputs("MemWatcher profiling enabled.\n", stderr);
    }
}

void MemProfiler::AttachTracker(IMemTracker* newTracker) {
    if (tracker != nullptr && tracker != newTracker)
        tracker->Release();
    tracker = newTracker;
}

void MemProfiler::Command(int32_t value) {
    if (tracker != nullptr)
        tracker->Call0(value);
}

void MemProfiler::TrackerCall1() {
    if (tracker != nullptr)
        tracker->Call1();
}

void MemProfiler::TrackerCall2(const char* tag) {
    if (tracker != nullptr)
        tracker->Call2(tag);
}

void MemProfiler::TrackerCall3() {
    if (tracker != nullptr)
        tracker->Call3();
}

uint64_t MemProfiler::TrackerQuery4() { return tracker != nullptr ? tracker->Query4() : 0; }
uint64_t MemProfiler::TrackerQuery5() { return tracker != nullptr ? tracker->Query5() : 0; }
uint64_t MemProfiler::TrackerQuery6() { return tracker != nullptr ? tracker->Query6() : 0; }
uint64_t MemProfiler::TrackerQuery7() { return tracker != nullptr ? tracker->Query7() : 0; }
uint64_t MemProfiler::TrackerQuery8() { return tracker != nullptr ? tracker->Query8() : 0; }
uint64_t MemProfiler::TrackerQuery9() { return tracker != nullptr ? tracker->Query9() : 0; }

MemLoaderInfo& MemProfiler::ThreadInfo() {
    const uint32_t threadId = common::GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(loadersLock);
    std::unique_ptr<MemLoaderInfo>& info = loaders[threadId];
    if (info == nullptr)
        info = std::make_unique<MemLoaderInfo>(threadId);
    return *info;
}

void MemProfiler::BeginLoad(const char* name, const char* detail, int32_t category) {
    if (!Counting())
        return;
    const uint32_t loadTime = loadTimer != nullptr ? static_cast<uint32_t>(loadTimer->GetElapsedMs()) : 0;
    ThreadInfo().Begin(name, detail, tracker->Query8(), category, loadTime);
}

int64_t MemProfiler::EndLoad() {
    if (!Counting())
        return 0;
    return ThreadInfo().End(tracker->Query8());
}

void MemProfiler::DropLoad() {
    if (!Counting())
        return;
    ThreadInfo().Drop();
}

bool MemProfiler::WriteLoaderMemory() {
    if (tracker == nullptr)
        return false;
    auto* document = new TinyXmlDoc();
    bool written = false;
    if (document->NewDocument("Loader_Memory")) {
        int64_t total = 0;
        {
            std::lock_guard<std::mutex> guard(loadersLock);
            for (auto& [threadId, info] : loaders) {
                info->Write(document);
                total += info->TotalAllocSize();
            }
        }
        const std::string text = std::to_string(total);
        document->SetAttrString(nullptr, "all_alloc_size", text.c_str());
        const std::string path = outputFolder.empty() ? kLoaderMemoryFile : outputFolder + "/" + kLoaderMemoryFile;
        written = document->SaveFile(path.c_str());
    }
    document->Release();
    return written;
}

bool MemProfiler::HandleHotKey(MemHotKey key) {
    switch (key) {
        case MemHotKey::kF5:
            Mark(kHotKeyTag);
            return true;
        case MemHotKey::kF6:
            WriteLoaderMemory();
            return true;
        case MemHotKey::kF7:
            TrackerCall2(kHotKeyTag);
            return true;
        case MemHotKey::kF8:
            TrackerCall3();
            return true;
        case MemHotKey::kF9:
            PerfSystem::Instance().WriteMemoryRow();
            return true;
    }
    return false;
}

}  // namespace zubo::utils
