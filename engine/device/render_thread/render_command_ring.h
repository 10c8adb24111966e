#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/device/render_thread/render_command.h"
#include "engine/utils/event.h"

namespace zubo::device {

class RenderCommandRing;

// Bytes [start, end) reserved by the producer; previousWrite is where the write position stood.
struct RenderCommandReservation {
    RenderCommandRing* ring = nullptr;
    uint8_t* previousWrite = nullptr;
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
};

// A lock-free ring with one producer, which moves the write position, and one consumer (the render
// thread), which moves the read position. Equal positions mean an empty ring: the producer never
// fills it up to the read position.
class RenderCommandRing {
public:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kProcessRingSize = 1 << 20;

    // The size is rounded up to the granule.
    explicit RenderCommandRing(size_t size);
    ~RenderCommandRing();
    RenderCommandRing(const RenderCommandRing&) = delete;
    RenderCommandRing& operator=(const RenderCommandRing&) = delete;

    // The ring the render thread runs.
    static RenderCommandRing& Get();

    static size_t RoundUp(size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }
    uint8_t* Begin() const { return begin; }
    uint8_t* End() const { return end; }
    uint8_t* ReadPosition() const { return read.load(std::memory_order_acquire); }
    uint8_t* WritePosition() const { return write.load(std::memory_order_acquire); }

    // Consumer side: the first byte of the next command and how many bytes are ready from it, or null.
    uint8_t* Peek(size_t& available);
    void Advance(size_t bytes);
    // Consumer side: sleeps until a commit or the time-out, unless a command came meanwhile. 0 when
    // woken, 1 on time-out or when there was no need to sleep. A commit racing the fall asleep may
    // go unsignalled: keep the time-out short.
    int WaitForData(uint32_t timeoutMs);
    void WakeConsumer() { dataEvent.Set(); }

private:
    friend RenderCommandReservation AllocRenderCommand(RenderCommandRing& ring, size_t size);
    friend void CommitRenderCommand(RenderCommandReservation& reservation);

    uint8_t* begin;
    uint8_t* end;
    // Each position on a cache line of its own: the two threads write them. Next to each, the other
    // side's position as its owner last read it: positions only move forward, so a stale one never
    // shows more room or more commands than there are, and the other line is read only when it runs out.
    alignas(64) std::atomic<uint8_t*> write;
    uint8_t* knownRead;  // producer's
    alignas(64) std::atomic<uint8_t*> read;
    uint8_t* knownWrite;  // consumer's
    // Set by the consumer while it sleeps on the event: only then does a commit signal it, so that
    // a busy ring costs the producer no lock per command.
    alignas(64) std::atomic<bool> consumerSleeping{false};
    common::Event dataEvent;
};

// Producer side. The reservation is cut at the end of the ring; the wait for space re-reads the read
// position on every pass.
RenderCommandReservation AllocRenderCommand(RenderCommandRing& ring, size_t size);
// Publishes the reservation; one without a start, or committed already, is ignored.
void CommitRenderCommand(RenderCommandReservation& reservation);

// Places a command in the ring: when the reservation was cut at the end, a skip command covers the
// tail and the command starts at the beginning.
template <typename Command, typename... Args>
void PlaceRenderCommand(RenderCommandRing& ring, Args&&... args) {
    static_assert(alignof(Command) <= RenderCommandRing::kGranule);
    RenderCommandReservation reservation = AllocRenderCommand(ring, sizeof(Command));
    if (static_cast<size_t>(reservation.end - reservation.start) < sizeof(Command)) {
        new (reservation.start) FSkipRenderCommand(static_cast<uint32_t>(reservation.end - reservation.start));
        CommitRenderCommand(reservation);
        reservation = AllocRenderCommand(ring, sizeof(Command));
    }
    new (reservation.start) Command(std::forward<Args>(args)...);
    CommitRenderCommand(reservation);
}

struct ExecutedCommand {
    bool ran = false;
    bool fence = false;
};

// Consumer side: runs the command at the read position, destroys it in place and moves past it.
ExecutedCommand ExecuteNextRenderCommand(RenderCommandRing& ring);

}  // namespace zubo::device
