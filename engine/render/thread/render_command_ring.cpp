/*
 * Holds the consumer's half of the command ring and the producer's slow path. The consumer peeks
 * at a command, runs and destroys it in place, then advances the read position, which gives the
 * bytes back to the producer. Each side stores only its own position and keeps a cached copy of
 * the other's.
 */
#include "engine/render/thread/render_command_ring.h"

#include "engine/render/thread/spin_backoff.h"

namespace zubo::device {

RenderCommandRing::RenderCommandRing(size_t size)
    : begin(static_cast<uint8_t*>(::operator new (RoundUp(size), std::align_val_t{kGranule}))),
      end(begin + RoundUp(size)),
      write(begin),
      knownRead(begin),
      read(begin),
      knownWrite(begin) {}

RenderCommandRing::~RenderCommandRing() { ::operator delete (begin, std::align_val_t{kGranule}); }

uint8_t* RenderCommandRing::Peek(size_t& available) {
    uint8_t* position = read.load(std::memory_order_relaxed);
    uint8_t* written = knownWrite;
    if (position == written) {
        written = write.load(std::memory_order_acquire);
        knownWrite = written;
        if (position == written) {
            return nullptr;
        }
    }
    // The producer has wrapped: what is left runs up to the end of the ring, then on from its
    // beginning.
    if (position > written) {
        if (position != end) {
            available = static_cast<size_t>(end - position);
            return position;
        }
        position = begin;
        read.store(position, std::memory_order_release);
        if (position == written) {
            return nullptr;
        }
    }
    available = static_cast<size_t>(written - position);
    return position;
}

void RenderCommandRing::Advance(size_t bytes) {
    // Rounds as AllocRenderCommand does, so a 40-byte command moves both positions by 48. The
    // release store comes after the command's destruction, so the producer cannot overwrite it too
    // early.
    read.store(read.load(std::memory_order_relaxed) + RoundUp(bytes), std::memory_order_release);
}

void WaitForRingRoom(RenderCommandRing& ring, const RenderCommandReservation& wanted) {
    SpinBackoff backoff;
    for (;;) {
        uint8_t* position = ring.read.load(std::memory_order_acquire);
        if (ReservationClearOf(wanted, position)) {
            // Cached so that the next reservations can skip reading the consumer's cache line.
            ring.knownRead = position;
            return;
        }
        backoff.Pause();
    }
}

int RenderCommandRing::WaitForData(uint32_t timeoutMs) {
    // Raised before the positions are compared, so that a commit either shows up in the comparison
    // or, save for the race the header allows, sees the flag and signals.
    consumerSleeping.store(true, std::memory_order_seq_cst);
    int woken = 1;
    if (write.load(std::memory_order_seq_cst) == read.load(std::memory_order_relaxed)) {
        woken = dataEvent.Wait(timeoutMs);
    }
    consumerSleeping.store(false, std::memory_order_relaxed);
    return woken;
}

ExecutedCommand ExecuteNextRenderCommand(RenderCommandRing& ring) {
    size_t available = 0;
    uint8_t* position = ring.Peek(available);
    if (position == nullptr) {
        return {};
    }
    auto* command = std::launder(reinterpret_cast<FRenderCommand*>(position));
    const uint32_t size = command->Execute();
    // Asked before the destructor runs, while the object still exists.
    const bool fence = command->IsFence();
    command->~FRenderCommand();
    ring.Advance(size);
    return {true, fence};
}

}  // namespace zubo::device
