/*
 * Passes commands from one thread to another through a single block of memory, in place and in
 * order. The producer reserves bytes, builds a command there and commits, which moves the write
 * position; the consumer peeks, runs and destroys the command, then advances the read position,
 * which frees the bytes. A consumer with nothing to run can sleep on an event that a commit
 * signals.
 */
#include "engine/device/render_thread/render_command_ring.h"

#include <algorithm>

#include "engine/device/render_thread/spin_backoff.h"

namespace zubo::device {

RenderCommandRing::RenderCommandRing(size_t size)
    : begin(static_cast<uint8_t*>(::operator new (RoundUp(size), std::align_val_t{kGranule}))),
      end(begin + RoundUp(size)),
      write(begin),
      knownRead(begin),
      read(begin),
      knownWrite(begin) {}

RenderCommandRing::~RenderCommandRing() { ::operator delete (begin, std::align_val_t{kGranule}); }

RenderCommandRing& RenderCommandRing::Get() {
    static RenderCommandRing ring(kProcessRingSize);
    return ring;
}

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
    // The producer has wrapped. With a 64-byte ring, read at 48 and write at 16, the 16 bytes up
    // to the end come first; once read stands at the end it moves to the beginning, where 16 more
    // are ready.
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
    // Rounds as the reservation did, so a 20-byte command frees 32 bytes. The release store lets
    // the producer reuse them only after the command's destruction is complete.
    read.store(read.load(std::memory_order_relaxed) + RoundUp(bytes), std::memory_order_release);
}

RenderCommandReservation AllocRenderCommand(RenderCommandRing& ring, size_t size) {
    uint8_t* previous = ring.write.load(std::memory_order_relaxed);
    uint8_t* start = previous == ring.end ? ring.begin : previous;
    uint8_t* end = start + std::min(RenderCommandRing::RoundUp(size), static_cast<size_t>(ring.end - start));
    // The inclusive bound keeps the write position from ever reaching the read position.
    const auto clear = [&](const uint8_t* position) {
        // Without the first test an empty ring, whose read position equals the start, would wait
        // for good.
        return position == previous || position < start || position > end;
    };
    if (!clear(ring.knownRead)) {
        SpinBackoff backoff;
        for (;;) {
            uint8_t* position = ring.read.load(std::memory_order_acquire);
            if (clear(position)) {
                ring.knownRead = position;
                break;
            }
            backoff.Pause();
        }
    }
    return {&ring, previous, start, end};
}

void CommitRenderCommand(RenderCommandReservation& reservation) {
    if (reservation.start == nullptr) {
        return;
    }
    RenderCommandRing& ring = *reservation.ring;
    // No full barrier per command: a consumer that checked the ring just before this store became
    // visible, and went to sleep unseen, sleeps out its short time-out and then finds the command.
    ring.write.store(reservation.end, std::memory_order_release);
    if (ring.consumerSleeping.load(std::memory_order_acquire)) {
        ring.dataEvent.Set();
    }
    // Makes a second commit of the same reservation a no-op.
    reservation.start = nullptr;
}

int RenderCommandRing::WaitForData(uint32_t timeoutMs) {
    // The flag goes up before the write position is checked again, so a commit that lands in
    // between can be seen by the check or can see the flag.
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
    const bool fence = command->IsFence();
    command->~FRenderCommand();
    // Comes last: from here on the producer may overwrite the command's bytes, so the size and the
    // fence flag are taken beforehand.
    ring.Advance(size);
    return {true, fence};
}

}  // namespace zubo::device
