#pragma once

// A log file written by a thread of its own: Write formats the line and queues it under the lock,
// the writer thread takes the lines out one at a time every 30 ms and writes and flushes each
// outside the lock. Destruction stops the thread, waits for its end and writes what is left on
// the destroying thread, so nothing queued is lost and nothing runs on a freed object.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/utils/event.h"
#include "engine/utils/thread.h"

namespace zubo::qllib {

class TraceLog {
public:
    // Appends to the file at path (a '\' or '/' path); the writer thread runs also when the file
    // did not open.
    TraceLog(int minimumLevel, const std::string& path);
    virtual ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // A line below the minimum level is dropped with true; false when the file did not open.
    // Any thread.
    virtual bool Write(int level, std::string_view text);
    // Destroys the object.
    virtual void Release();

    bool IsOpened() const { return opened; }

private:
    static uint32_t WriterEntry(void* self);
    // Writes the queued lines; the lock is held only to take one out.
    void Flush();

    std::FILE* file = nullptr;
    bool opened = false;
    const int minimumLevel;
    common::Thread writer;
    common::Event tick;
    bool stop = false;
    const uint32_t processId;
    std::mutex lock;
    std::deque<std::string> queue;
};

}  // namespace zubo::qllib
