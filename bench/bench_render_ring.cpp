// Commands per second and fence round trips through the render-command ring and its render thread,
// against boost::lockfree::spsc_queue with a consumer thread carrying the same payloads: a function
// and two 32-bit arguments, run in order on the other thread. Payloads placed in the frame scratch
// ring, a frame of 1024 run by one command each and released by the frame's delimiter, against the same
// payloads pushed one by one through the queue (BM_SpscCommands).
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstdint>
#include <thread>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/render/thread/spin_backoff.h"

namespace {

using zubo::device::SpinBackoff;

// The work of one command: only the consuming thread touches the sum.
void Apply(uint64_t* sum, uint32_t state, uint32_t value) { *sum += state ^ value; }

struct Payload {
    void (*run)(uint64_t*, uint32_t, uint32_t);
    uint32_t state;
    uint32_t value;
    // Non-zero marks a fence: the consumer publishes it once everything before it ran.
    uint64_t fence;
};

// A consumer thread over an spsc_queue that spins, then yields, while the queue is empty.
class SpscRenderThread {
public:
    SpscRenderThread()
        : consumer([this] {
              SpinBackoff backoff;
              while (running.load(std::memory_order_acquire)) {
                  Payload payload;
                  if (!queue.pop(payload)) {
                      backoff.Pause();
                      continue;
                  }
                  backoff.Reset();
                  if (payload.fence != 0) {
                      passed.store(payload.fence, std::memory_order_release);
                  } else {
                      payload.run(&sum, payload.state, payload.value);
                  }
              }
          }) {}
    ~SpscRenderThread() {
        running.store(false, std::memory_order_release);
        consumer.join();
    }

    void Push(const Payload& payload) {
        SpinBackoff backoff;
        while (!queue.push(payload)) {
            backoff.Pause();
        }
    }
    void Flush() {
        const uint64_t fence = ++fences;
        Push({nullptr, 0, 0, fence});
        SpinBackoff backoff;
        while (passed.load(std::memory_order_acquire) != fence) {
            backoff.Pause();
        }
    }

private:
    // The ring's 1 MiB holds 32768 commands of 32 bytes; the queue holds as many payloads.
    boost::lockfree::spsc_queue<Payload, boost::lockfree::capacity<32768>> queue;
    std::atomic<bool> running{true};
    std::atomic<uint64_t> passed{0};
    uint64_t fences = 0;
    uint64_t sum = 0;
    std::thread consumer;
};

// The consumer's sum on a cache line of its own, as the spsc thread keeps it: on the producer's stack
// beside its loop state, every command would move that line between the two cores.
struct alignas(64) ConsumerSum {
    uint64_t value = 0;
};

void BM_RingCommands(benchmark::State& state) {
    zubo::device::StartRenderThread(true);
    ConsumerSum sum;
    uint32_t index = 0;
    for (auto _ : state) {
        ++index;
        zubo::device::EnqueueRenderCommand("Apply", [sum = &sum.value, index] { Apply(sum, index, 7); });
    }
    zubo::device::FlushRenderCommands();
    zubo::device::StopRenderThread();
    benchmark::DoNotOptimize(sum.value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingCommands)->UseRealTime();

void BM_SpscCommands(benchmark::State& state) {
    SpscRenderThread thread;
    uint32_t index = 0;
    for (auto _ : state) {
        thread.Push({Apply, ++index, 7, 0});
    }
    thread.Flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpscCommands)->UseRealTime();

void BM_RingFenceRoundTrip(benchmark::State& state) {
    zubo::device::StartRenderThread(true);
    for (auto _ : state) {
        zubo::device::FlushRenderCommands();
    }
    zubo::device::StopRenderThread();
}
BENCHMARK(BM_RingFenceRoundTrip)->UseRealTime();

void BM_SpscFenceRoundTrip(benchmark::State& state) {
    SpscRenderThread thread;
    for (auto _ : state) {
        thread.Flush();
    }
}
BENCHMARK(BM_SpscFenceRoundTrip)->UseRealTime();

constexpr uint32_t kPayloadsPerFrame = 1024;

void BM_ScratchPayloads(benchmark::State& state) {
    zubo::device::StartRenderThread(true);
    zubo::device::FrameScratchRing scratch(zubo::device::FrameScratchRing::kGrowthStep);
    ConsumerSum sum;
    uint32_t index = 0;
    // The frame's payloads, listed in the ring as well: a wrap may part them.
    Payload** frame = nullptr;
    for (auto _ : state) {
        if (frame == nullptr)
            frame = static_cast<Payload**>(scratch.Allocate(kPayloadsPerFrame * sizeof(Payload*), alignof(Payload*)));
        auto* payload = static_cast<Payload*>(scratch.Allocate(sizeof(Payload), alignof(Payload)));
        *payload = {Apply, ++index, 7, 0};
        frame[(index - 1) % kPayloadsPerFrame] = payload;
        if (index % kPayloadsPerFrame == 0) {
            zubo::device::EnqueueRenderCommand("RunPayloads", [sum = &sum.value, frame] {
                for (uint32_t i = 0; i < kPayloadsPerFrame; ++i)
                    frame[i]->run(sum, frame[i]->state, frame[i]->value);
            });
            zubo::device::WaitFrameSemaphore();
            zubo::device::EndScratchFrame(scratch);
            frame = nullptr;
        }
    }
    // A partial last frame runs nothing: its list is not complete.
    zubo::device::FlushRenderCommands();
    zubo::device::StopRenderThread();
    benchmark::DoNotOptimize(sum.value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScratchPayloads)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
