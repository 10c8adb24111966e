#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

// A block of memory that compresses itself once nobody has touched it for a number of frames and
// comes back on the next access; time is the director's frame count. The shared glyph pages keep
// their CPU copies in one. Main thread only.
class ColdCache : public Ref {
public:
    enum class State : int32_t { EMPTY = 0, HOT = 1, COLD = 2 };

    explicit ColdCache(int32_t size);
    ~ColdCache() override;

    // The block of size bytes (not initialised), hot from now; 0 leaves the cache empty.
    void reset(int32_t size);
    void clear();
    // The plain bytes, restored when cold; null when empty or when they cannot be restored. Every
    // call counts as a touch.
    unsigned char* getData();
    // Compresses a hot block untouched for more than hotFrames frames.
    void update(int32_t hotFrames);

    State getState() const { return state; }
    int32_t getSize() const { return size; }
    int32_t getCompressedSize() const { return compressedSize; }
    uint32_t getLastTouch() const { return lastTouch; }
    // The block as it is kept: the zlib stream of compressedSize bytes while cold. Not a touch.
    const unsigned char* getStoredBytes() const { return data; }

private:
    void makeCold();
    bool makeHot();

    unsigned char* data = nullptr;
    int32_t size = 0;
    int32_t compressedSize = 0;
    State state = State::EMPTY;
    uint32_t lastTouch = 0;
};

}  // namespace mirel2d
