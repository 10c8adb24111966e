/*
 * Maps sample numbers of one stream to byte ranges of its chunks and searches for samples with
 * data or key frames. The constructor prepares one of two forms: a framed stream gets a list
 * sorted by sample number, a fixed-size one a running byte offset for each chunk. Plan and Find
 * are binary searches over these, so they depend on that order and change nothing in the table.
 */
#include "platform/avifile/sample_table.h"

#include <algorithm>
#include <utility>

#include "platform/avifile/avifile_types.h"

namespace avifile {
namespace {

bool BySample(const Chunk& chunk, int64_t sample) { return chunk.sample < sample; }

}  // namespace

SampleTable::SampleTable(std::vector<Chunk> listed, uint32_t sampleSize, int64_t start, int64_t length)
    : sampleSize(sampleSize), start(start), length(std::max<int64_t>(length, 0)) {
    // Plan and Find search by sample number, so the list must rise strictly. A chunk that repeats
    // or falls behind the last kept number is dropped: samples 0, 1, 1, 3, 2 leave 0, 1, 3, with
    // the first of the two 1s. The offsets stay empty in this form.
    if (sampleSize == 0) {
        for (Chunk& chunk : listed) {
            if (chunks.empty() || chunk.sample > chunks.back().sample) {
                chunks.push_back(chunk);
            }
        }
        return;
    }
    chunks = std::move(listed);
    offsets.reserve(chunks.size());
    int64_t offset = 0;
    for (const Chunk& chunk : chunks) {
        offsets.push_back(offset);
        offset += chunk.size;
    }
}

bool SampleTable::Plan(int64_t first, int64_t count, std::vector<ChunkPiece>& pieces, int64_t& samples) const {
    pieces.clear();
    samples = 0;
    const int64_t end = start + length;
    if (count < 0 || first < start || first >= end) {
        return false;
    }
    // Taking the minimum with what is left before adding keeps a huge count from overflowing the
    // sum.
    const int64_t last = first + std::min(count, end - first);
    samples = last - first;
    if (sampleSize == 0) {
        for (auto chunk = std::lower_bound(chunks.begin(), chunks.end(), first, BySample);
             chunk != chunks.end() && chunk->sample < last; ++chunk) {
            if (chunk->size != 0) {
                pieces.push_back({*chunk, 0, chunk->size});
            }
        }
        return true;
    }
    // With 4-byte samples from start 0 and chunks of 10 and 30 bytes, samples 2 to 6 are bytes 8
    // to 28. That gives 2 bytes at offset 8 of the first chunk and 18 bytes from the start of the
    // second, so a sample may span two chunks.
    const int64_t from = (first - start) * sampleSize;
    const int64_t to = (last - start) * sampleSize;
    // The chunk holding the first byte is the one before the first offset greater than it.
    auto at = std::upper_bound(offsets.begin(), offsets.end(), from);
    for (size_t i = at == offsets.begin() ? 0 : static_cast<size_t>(at - offsets.begin()) - 1;
         i < chunks.size() && offsets[i] < to; ++i) {
        const int64_t begin = std::max(from, offsets[i]);
        const int64_t finish = std::min(to, offsets[i] + chunks[i].size);
        if (finish > begin) {
            pieces.push_back(
                {chunks[i], static_cast<uint32_t>(begin - offsets[i]), static_cast<uint32_t>(finish - begin)});
        }
    }
    return true;
}

int64_t SampleTable::Find(int64_t position, int32_t flags) const {
    const int32_t direction = flags & (FIND_NEXT | FIND_PREV);
    const int32_t kind = flags & (FIND_KEY | FIND_ANY);
    if ((direction != FIND_NEXT && direction != FIND_PREV) || (kind != FIND_KEY && kind != FIND_ANY)) {
        return -1;
    }
    const int64_t end = start + length;
    auto inStream = [&](int64_t sample) { return sample >= start && sample < end ? sample : -1; };
    // Samples of fixed size have no key flags to look for, so the position is its own answer when
    // it lies in the stream.
    if (sampleSize != 0) {
        return inStream(position);
    }
    auto wanted = [&](const Chunk& chunk) { return chunk.size != 0 && (kind == FIND_ANY || chunk.key); };
    if (direction == FIND_NEXT) {
        auto found =
            std::find_if(std::lower_bound(chunks.begin(), chunks.end(), position, BySample), chunks.end(), wanted);
        return found != chunks.end() ? inStream(found->sample) : -1;
    }
    // The search starts past the position and walks backwards, so a chunk at the position itself
    // is tried first: with samples 0, 5, 9 and position 5, it begins at 5.
    auto after = std::upper_bound(chunks.begin(), chunks.end(), position,
                                  [](int64_t sample, const Chunk& chunk) { return sample < chunk.sample; });
    auto found = std::find_if(std::make_reverse_iterator(after), chunks.rend(), wanted);
    return found != chunks.rend() ? inStream(found->sample) : -1;
}

}  // namespace avifile
