#include "platform/fmod/sound_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fmodstandin {
namespace {

// Frames a stream keeps decoded ahead, and decodes at a time.
constexpr size_t kRingFrames = 32768;
constexpr size_t kChunkFrames = 4096;
// Decoded bytes a sound may reach: this many times its source's size, beyond a floor.
constexpr uint64_t kDecodeRatio = 256;
constexpr uint64_t kDecodeFloor = 1u << 20;

}  // namespace

StreamState::StreamState(std::unique_ptr<Decoder> decoder, bool loop)
    : decoder(std::move(decoder)),
      channels(this->decoder->Channels()),
      rate(this->decoder->Rate()),
      loop(loop),
      capacity(kRingFrames) {
    ring.assign(capacity * channels, 0.0f);
    chunk.resize(kChunkFrames * channels);
}

size_t StreamState::AvailableFrames() const {
    return static_cast<size_t>(written.load(std::memory_order_acquire) - taken.load(std::memory_order_acquire));
}

size_t StreamState::FreeFrames() const { return capacity - AvailableFrames(); }

bool StreamState::FillLocked(size_t chunks) {
    if (decoder == nullptr)
        return false;
    bool rewound = false;
    for (size_t filled = 0;
         filled < chunks && FreeFrames() >= kChunkFrames && !ended.load(std::memory_order_acquire);) {
        const size_t read = decoder->Read(chunk.data(), kChunkFrames);
        if (read == 0) {
            // A loop starts over once; a decoder that yields nothing even from its start has ended.
            if (loop.load(std::memory_order_acquire) && !rewound && decoder->Rewind()) {
                rewound = true;
                origins.push_back({written.load(std::memory_order_relaxed), 0});
                continue;
            }
            ended.store(true, std::memory_order_release);
            break;
        }
        rewound = false;
        ++filled;
        const uint64_t start = written.load(std::memory_order_relaxed);
        for (size_t i = 0; i < read; ++i) {
            const size_t slot = static_cast<size_t>((start + i) % capacity);
            std::memcpy(&ring[slot * channels], &chunk[i * channels], sizeof(float) * channels);
        }
        written.store(start + read, std::memory_order_release);
    }
    // Origins behind everything a channel can still hold (at most a ring's worth) are done with.
    const uint64_t oldest = taken.load(std::memory_order_acquire);
    size_t done = 0;
    while (done + 1 < origins.size() && origins[done + 1].at + capacity <= oldest)
        ++done;
    origins.erase(origins.begin(), origins.begin() + static_cast<ptrdiff_t>(done));
    return true;
}

bool StreamState::Fill() {
    std::lock_guard<std::mutex> guard(decodeLock);
    return FillLocked(SIZE_MAX);
}

void StreamState::SetLoop(bool value) {
    std::lock_guard<std::mutex> guard(decodeLock);
    loop.store(value, std::memory_order_release);
    // A stream that read to its end before it was told to loop starts over behind what it holds.
    if (value && decoder != nullptr && ended.load(std::memory_order_acquire) && decoder->Rewind()) {
        origins.push_back({written.load(std::memory_order_relaxed), 0});
        ended.store(false, std::memory_order_release);
    }
}

void StreamState::ResetLocked(int64_t frame) {
    written.store(0, std::memory_order_release);
    taken.store(0, std::memory_order_release);
    ended.store(false, std::memory_order_release);
    origins.assign(1, {0, frame});
    // One chunk for the first mix; the stream thread decodes the rest without holding up the caller.
    FillLocked(1);
}

void StreamState::Restart() {
    std::lock_guard<std::mutex> guard(decodeLock);
    if (decoder == nullptr)
        return;
    decoder->Rewind();
    ResetLocked(0);
}

bool StreamState::Seek(int64_t frame) {
    std::lock_guard<std::mutex> guard(decodeLock);
    if (decoder == nullptr)
        return false;
    if (!decoder->Seek(frame)) {
        // The decoder goes back behind what the ring holds, or the stream ends there.
        if (!decoder->Seek(FrameOfLocked(written.load(std::memory_order_acquire))))
            ended.store(true, std::memory_order_release);
        return false;
    }
    ResetLocked(frame);
    return true;
}

int64_t StreamState::FrameOf(uint64_t number) {
    std::lock_guard<std::mutex> guard(decodeLock);
    return FrameOfLocked(number);
}

int64_t StreamState::FrameOfLocked(uint64_t number) const {
    auto origin = origins.rbegin();
    while (origin + 1 != origins.rend() && origin->at > number)
        ++origin;
    return origin->frame + static_cast<int64_t>(number - std::min(number, origin->at));
}

size_t StreamState::Pull(float* out, size_t count) {
    const uint64_t start = taken.load(std::memory_order_relaxed);
    const size_t take = std::min(count, AvailableFrames());
    for (size_t i = 0; i < take; ++i) {
        const size_t slot = static_cast<size_t>((start + i) % capacity);
        std::memcpy(&out[i * channels], &ring[slot * channels], sizeof(float) * channels);
    }
    taken.store(start + take, std::memory_order_release);
    return take;
}

void StreamState::Close() {
    std::lock_guard<std::mutex> guard(decodeLock);
    decoder.reset();
    ended.store(true, std::memory_order_release);
}

FMOD_RESULT DecodeWhole(Decoder& decoder, uint64_t sourceBytes, SampleData& out) {
    out.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    out.channels = decoder.Channels();
    out.rate = decoder.Rate();
    const size_t frameBytes = out.FrameBytes();
    const uint64_t cap = std::max(kDecodeFloor, sourceBytes * kDecodeRatio);
    std::vector<float> chunk(kChunkFrames * out.channels);
    out.bytes.clear();
    for (;;) {
        const size_t read = decoder.Read(chunk.data(), kChunkFrames);
        if (read == 0)
            break;
        if (out.bytes.size() + read * frameBytes > cap)
            return FMOD_ERR_FORMAT;
        const size_t at = out.bytes.size();
        out.bytes.resize(at + read * frameBytes);
        std::memcpy(out.bytes.data() + at, chunk.data(), read * frameBytes);
    }
    return out.bytes.empty() ? FMOD_ERR_FORMAT : FMOD_OK;
}

}  // namespace fmodstandin
