/*
 * Holds the process-wide tables of windows and window classes, and works out the frame a style
 * implies. One mutex guards both maps and both counters, and each table method takes it for its
 * own duration. Lookups hand out shared pointers or copies, so a record stays usable after it is
 * removed; its fields are not covered by the mutex.
 */
#include "platform/win32/window_table.h"

#include <algorithm>
#include <cctype>

#include "platform/win32/win32_constants.h"

namespace winapi::detail {

namespace {

std::string ClassKey(const char* name) {
    std::string key = name != nullptr ? name : "";
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

}  // namespace

WindowTable& WindowTable::Instance() {
    static WindowTable table;
    return table;
}

HWND WindowTable::Add(const std::shared_ptr<WindowRecord>& record) {
    std::lock_guard<std::mutex> guard(mutex);
    // Handles run 0x100, 0x104, 0x108 and are not handed out again after Remove, so a stale one
    // finds nothing instead of a newer window.
    const uintptr_t value = nextHandle;
    nextHandle += 4;
    record->handle = reinterpret_cast<HWND>(value);
    windows[value] = record;
    return record->handle;
}

std::shared_ptr<WindowRecord> WindowTable::Find(HWND window) {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = windows.find(reinterpret_cast<uintptr_t>(window));
    return found != windows.end() ? found->second : nullptr;
}

std::shared_ptr<WindowRecord> WindowTable::FindBySdlId(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& entry : windows) {
        // Records without an SDL window keep id 0, so a search for 0 must match none of them.
        if (entry.second->sdlId == id && id != 0) {
            return entry.second;
        }
    }
    return nullptr;
}

void WindowTable::Remove(HWND window) {
    std::lock_guard<std::mutex> guard(mutex);
    windows.erase(reinterpret_cast<uintptr_t>(window));
}

// Returns a snapshot: the lock is free while the caller walks it, so a loop may destroy windows,
// as TranslateX11Event does.
std::vector<std::shared_ptr<WindowRecord>> WindowTable::All() {
    std::lock_guard<std::mutex> guard(mutex);
    std::vector<std::shared_ptr<WindowRecord>> all;
    for (const auto& entry : windows) {
        all.push_back(entry.second);
    }
    return all;
}

ATOM WindowTable::AddClass(const WindowClassRecord& windowClass) {
    std::lock_guard<std::mutex> guard(mutex);
    const std::string key = ClassKey(windowClass.name.c_str());
    if (key.empty() || classes.count(key) != 0) {
        return 0;
    }
    classes[key] = windowClass;
    return nextAtom++;
}

bool WindowTable::FindClass(const char* name, WindowClassRecord* out) {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = classes.find(ClassKey(name));
    if (found == classes.end()) {
        return false;
    }
    *out = found->second;
    return true;
}

bool WindowTable::RemoveClass(const char* name) {
    std::lock_guard<std::mutex> guard(mutex);
    return classes.erase(ClassKey(name)) != 0;
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so it counts only with both bits set. A
// caption alone gives frame 3 and caption 23, WS_THICKFRAME alone 4 and 0, WS_BORDER alone 0 and
// 0.
FrameMetrics FrameFor(DWORD style) {
    FrameMetrics metrics{0, 0};
    if ((style & WS_CAPTION) != WS_CAPTION && (style & WS_THICKFRAME) == 0) {
        return metrics;
    }
    if ((style & WS_THICKFRAME) != 0) {
        metrics.frame = kSizeFrame;
    } else if ((style & WS_DLGFRAME) != 0) {
        metrics.frame = kFixedFrame;
    } else if ((style & WS_BORDER) != 0) {
        metrics.frame = kBorder;
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        metrics.caption = kCaptionHeight;
    }
    return metrics;
}

}  // namespace winapi::detail
