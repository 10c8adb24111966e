/*
 * Keeps one malloc'd block either plain (HOT) or deflated (COLD), with data pointing at whichever
 * form exists. reset allocates it, update is the only path to compression, and getData inflates it
 * again when needed. The plain length stays in size through both states, because restoring needs
 * it as the buffer hint and as the check on the result.
 */
#include "engine/mirel2d/mirel/fonts/cold_cache.h"

#include <cstdlib>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/zip_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d {
namespace {

constexpr int32_t kColdCacheLogLevel = 40;

uint32_t currentFrame() { return currentDirectorFacts().totalFrames; }

}  // namespace

ColdCache::ColdCache(int32_t size) { reset(size); }

ColdCache::~ColdCache() { clear(); }

void ColdCache::reset(int32_t newSize) {
    clear();
    if (newSize == 0) {
        return;
    }
    // A negative size skips malloc and shares the failure path, which leaves the cache EMPTY as
    // clear set it.
    data = newSize > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(newSize))) : nullptr;
    if (data == nullptr) {
        logWithLevel(kColdCacheLogLevel, "ColdCache malloc(%d) failed", newSize);
        return;
    }
    size = newSize;
    state = State::HOT;
    lastTouch = currentFrame();
}

void ColdCache::clear() {
    std::free(data);
    data = nullptr;
    size = 0;
    compressedSize = 0;
    state = State::EMPTY;
}

unsigned char* ColdCache::getData() {
    lastTouch = currentFrame();
    if (state == State::COLD && !makeHot()) {
        return nullptr;
    }
    return state == State::HOT ? data : nullptr;
}

void ColdCache::update(int32_t hotFrames) {
    // The difference is taken in 64 bits, so a lastTouch ahead of the frame count gives a negative
    // age, not a huge unsigned one. Touched at frame 100 with hotFrames 60, the block stays hot at
    // 160 and is compressed at 161.
    if (state == State::HOT && static_cast<int64_t>(currentFrame()) - lastTouch > hotFrames) {
        makeCold();
    }
}

void ColdCache::makeCold() {
    unsigned char* compressed = nullptr;
    const size_t length = ZipUtils::deflateMemory(data, static_cast<size_t>(size), &compressed);
    // On failure the plain block is still held and the state stays HOT, so a later update tries
    // again.
    if (length == 0) {
        logWithLevel(kColdCacheLogLevel, "ColdCache MakeCold error.");
        return;
    }
    std::free(data);
    data = compressed;
    compressedSize = static_cast<int32_t>(length);
    state = State::COLD;
    logWithLevel(0, "ColdCache::MakeCold %d/%d = %.3f%%", compressedSize, size,
                 static_cast<double>(compressedSize) * 100.0 / size);
}

bool ColdCache::makeHot() {
    unsigned char* plain = nullptr;
    const size_t length = ZipUtils::inflateMemoryWithHint(data, static_cast<size_t>(compressedSize), &plain,
                                                          static_cast<size_t>(size), static_cast<size_t>(size));
    // Anything but exactly size bytes is refused. The compressed block is freed only after this
    // check, so a failed restore leaves the cache COLD and its stream intact.
    if (length != static_cast<size_t>(size)) {
        logWithLevel(kColdCacheLogLevel, "ColdCache MakeHot error. size = %d, compressed_size = %d, return size = %d",
                     size, compressedSize, static_cast<int32_t>(length));
        std::free(plain);
        return false;
    }
    std::free(data);
    data = plain;
    state = State::HOT;
    return true;
}

}  // namespace mirel2d
