#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zubo::audio {

// Blocks of 256 audio-event records: each record is the event's storage, two guard words, its block's
// header and its index; the header keeps the block's base, its free count and a stack of its free
// indices (index 0 handed out first). A block whose records are all free goes, unless it is the only
// one. Records are taken and given back under the pool's own lock.
class AudioEventPool {
public:
    static constexpr uint32_t kRecordsPerBlock = 256;

    AudioEventPool();
    ~AudioEventPool();
    AudioEventPool(const AudioEventPool&) = delete;
    AudioEventPool& operator=(const AudioEventPool&) = delete;

    // Room for one event, aligned for it.
    void* Take();
    // Gives a record back; a record whose guards or block do not check out is kept and logged.
    void Give(void* storage);

    size_t BlockCount();
    size_t ByteCount();

    static size_t RecordBytes();
    static size_t BlockBytes();

private:
    struct Block;
    Block* NewBlock();

    std::mutex lock;
    std::vector<Block*> blocks;
};

}  // namespace zubo::audio
