#pragma once

#include <cstdint>
#include <vector>

namespace avifile {

// One chunk of a stream's data in the file, as the file's index lists it.
struct Chunk {
    // Where the chunk, its 8-byte header first, starts in the file.
    int64_t position = 0;
    uint32_t size = 0;
    bool key = false;
    // A framed stream's sample number; ignored for streams of fixed-size samples.
    int64_t sample = 0;
};

// The bytes of one chunk's data that a read copies.
struct ChunkPiece {
    Chunk chunk;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Which chunks hold which samples of one stream. In a framed stream (sample size 0) each chunk is
// one sample, numbered by the index; samples without a chunk are empty. In a stream of fixed-size
// samples the chunks follow each other, sample after sample.
class SampleTable {
public:
    SampleTable() = default;
    // Chunks in the index's order. A framed stream keeps only chunks whose sample numbers rise.
    SampleTable(std::vector<Chunk> chunks, uint32_t sampleSize, int64_t start, int64_t length);

    int64_t Start() const { return start; }
    int64_t Length() const { return length; }
    uint32_t SampleSize() const { return sampleSize; }

    // The pieces of samples [first, first + count), clipped to the stream's end, and the number of
    // samples that covers; false when first lies outside the stream or count is negative.
    bool Plan(int64_t first, int64_t count, std::vector<ChunkPiece>& pieces, int64_t& samples) const;
    // The nearest sample at or before (FIND_PREV) or at or after (FIND_NEXT) the position that is a
    // key frame (FIND_KEY) or has data (FIND_ANY); -1 when there is none or the flags ask otherwise.
    int64_t Find(int64_t position, int32_t flags) const;

private:
    std::vector<Chunk> chunks;
    // A fixed-size stream's byte offset of each chunk from the stream's first sample.
    std::vector<int64_t> offsets;
    uint32_t sampleSize = 0;
    int64_t start = 0;
    int64_t length = 0;
};

}  // namespace avifile
