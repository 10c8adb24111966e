/*
 * Runs one thread that, every 10 ms or when woken, collects the playing streams whose rings have
 * room and then decodes into them. The collecting happens under the library lock and the decoding
 * after it, with shared pointers keeping the streams alive in between.
 */
#include "platform/fmod/stream_feeder.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace fmodstandin {
namespace {

constexpr auto kPeriod = std::chrono::milliseconds(10);
// A ring with room for this many frames is filled.
constexpr size_t kRefillFrames = 8192;

}  // namespace

StreamFeeder::StreamFeeder(SystemCore& core) : core(core), thread([this] { Run(); }) {}

StreamFeeder::~StreamFeeder() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    // The join below waits out a pass under way, its decoding included, so the core must outlive
    // this destructor.
    wake.notify_all();
    thread.join();
}

void StreamFeeder::Wake() {
    {
        std::lock_guard<std::mutex> guard(lock);
        woken = true;
    }
    wake.notify_all();
}

void StreamFeeder::Run() {
    std::vector<std::shared_ptr<StreamState>> hungry;
    std::unique_lock<std::mutex> guard(lock);
    while (!stopping) {
        // The flag is tested before sleeping, so a Wake that came during a pass starts the next
        // one at once.
        wake.wait_for(guard, kPeriod, [this] { return stopping || woken; });
        woken = false;
        if (stopping)
            break;
        // Released for the pass, so Wake does not block while files are decoded.
        guard.unlock();
        {
            LibraryGuard library(LibraryLock());
            for (const Voice& voice : core.voices)
                if (voice.handle != nullptr && voice.sound->stream != nullptr &&
                    voice.sound->stream->FreeFrames() >= kRefillFrames)
                    hungry.push_back(voice.sound->stream);
        }
        // Decoding runs without the library lock: the mixer keeps going while files are read.
        for (const std::shared_ptr<StreamState>& stream : hungry)
            stream->Fill();
        hungry.clear();
        guard.lock();
    }
}

}  // namespace fmodstandin
