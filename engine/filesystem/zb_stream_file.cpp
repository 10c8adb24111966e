/*
 * Presents part of a real file as a file of its own by shifting positions by the window's offset.
 * No position is kept here: Read, Tell and IsEOF ask the real file for it, so two stream files
 * must not share one real file object. Without a real file, reads give 0 and seeks give -1.
 */
#include "engine/filesystem/zb_stream_file.h"

#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem {

void ZBStreamFile::Init(std::shared_ptr<ZBRealFile> realFile, uint32_t windowOffset, uint32_t windowLength) {
    file = std::move(realFile);
    if (!file) {
        offset = 0;
        length = 0;
        return;
    }
    offset = windowOffset;
    length = windowLength == 0 ? file->GetSize() : windowLength;
    file->Seek(offset, kSeekSet);
}

uint32_t ZBStreamFile::Read(void* buffer, uint32_t count) {
    if (!file) {
        return 0;
    }
    const uint64_t at = file->Tell();
    if (at >= End()) {
        return 0;
    }
    // Stops a read at the window's end. With offset 100, length 50 and the real file at 140, a
    // request for 20 bytes is cut to 10.
    const uint64_t left = End() - at;
    return file->Read(buffer, count < left ? count : static_cast<uint32_t>(left));
}

uint32_t ZBStreamFile::Tell() { return file ? static_cast<uint32_t>(file->Tell() - offset) : 0; }

int32_t ZBStreamFile::Seek(int32_t off, int32_t origin) {
    if (!file) {
        return -1;
    }
    switch (origin) {
        case kSeekSet:
            return file->Seek(int64_t{offset} + off, kSeekSet);
        case kSeekCur:
            return file->Seek(off, kSeekCur);
        case kSeekEnd:
            // Counted from the window's end, not the real file's, hence an absolute seek.
            return file->Seek(static_cast<int64_t>(End()) + off, kSeekSet);
        default:
            return -1;
    }
}

bool ZBStreamFile::IsEOF() { return !file || file->IsEOF() || file->Tell() >= End(); }

bool ZBStreamFile::IsClosed() const { return !file || file->IsClosed(); }

bool ZBStreamFile::GetHandle(intptr_t& handle, uint64_t& handleOffset) {
    if (!file || !file->GetHandle(handle, handleOffset)) {
        return false;
    }
    // The real file's handle offset is where its own data starts; adding the window's offset gives
    // the start of this file's data.
    handleOffset += offset;
    return true;
}

}  // namespace zubo::filesystem
