#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace fmodstandin {

struct SystemCore;

// The stand-in's stream thread: keeps every playing stream's ring topped up, so stream files are
// read (and the file callbacks called) off the caller's thread.
class StreamFeeder {
public:
    explicit StreamFeeder(SystemCore& core);
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // A stream started: look at it now.
    void Wake();

private:
    void Run();

    SystemCore& core;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    bool woken = false;
    std::thread thread;
};

}  // namespace fmodstandin
