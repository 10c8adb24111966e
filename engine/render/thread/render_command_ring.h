#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/render/thread/render_command.h"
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

    // The ring the render thread runs. Every queued command asks for it: defined here, the call
    // costs nothing.
    static RenderCommandRing& Get() {
        static RenderCommandRing ring(kProcessRingSize);
        return ring;
    }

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
    friend void WaitForRingRoom(RenderCommandRing& ring, const RenderCommandReservation& wanted);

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

// Whether the read position leaves the reservation's bytes free. The inclusive bound keeps the write
// position from ever reaching the read position.
inline bool ReservationClearOf(const RenderCommandReservation& wanted, const uint8_t* read) {
    return read == wanted.previousWrite || read < wanted.start || read > wanted.end;
}

// Producer side, out of the common path: spins until the consumer has read past the reservation.
void WaitForRingRoom(RenderCommandRing& ring, const RenderCommandReservation& wanted);

// Producer side. The reservation is cut at the end of the ring; the wait for space re-reads the read
// position on every pass. Every command passes here: the common path is defined here.
inline RenderCommandReservation AllocRenderCommand(RenderCommandRing& ring, size_t size) {
    uint8_t* previous = ring.write.load(std::memory_order_relaxed);
    uint8_t* start = previous == ring.end ? ring.begin : previous;
    const size_t room = static_cast<size_t>(ring.end - start);
    const size_t rounded = RenderCommandRing::RoundUp(size);
    RenderCommandReservation wanted{&ring, previous, start, start + (rounded < room ? rounded : room)};
    if (!ReservationClearOf(wanted, ring.knownRead)) {
        WaitForRingRoom(ring, wanted);
    }
    return wanted;
}

// Publishes the reservation; one without a start, or committed already, is ignored. No full barrier
// per command: a consumer that checked the ring just before this store became visible, and went to
// sleep unseen, sleeps out its short time-out and then finds the command.
inline void CommitRenderCommand(RenderCommandReservation& reservation) {
    if (reservation.start == nullptr) {
        return;
    }
    RenderCommandRing& ring = *reservation.ring;
    ring.write.store(reservation.end, std::memory_order_release);
    if (ring.consumerSleeping.load(std::memory_order_acquire)) {
        ring.WakeConsumer();
    }
    reservation.start = nullptr;
}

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
