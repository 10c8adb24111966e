/*
 * Puts the AVIFile calls on top of AviFile and AviStream: each function checks its arguments,
 * turns failures into AVIERR codes and leaves the work to those types. A caller initialises, opens
 * a file, gets a stream from it, reads by sample number and releases both in either order. The
 * only global state is the count of initialisations, which AVIFileOpen alone checks.
 */
#include "platform/avifile/avifile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/avifile/avi_file.h"

namespace {

std::atomic<int> g_initialised{0};

template <typename Info>
HRESULT CopyInfo(const Info& source, Info* into, LONG size) {
    // A negative size is refused because as a size_t it would turn huge and copy the whole struct.
    // A size of 16 copies the first 16 bytes, and a size beyond the struct copies just the struct.
    if (into == nullptr || size < 0) {
        return AVIERR_BADPARAM;
    }
    std::memcpy(into, &source, std::min(sizeof(Info), static_cast<size_t>(size)));
    return AVIERR_OK;
}

void Store(LONG* into, LONG value) {
    if (into != nullptr) {
        *into = value;
    }
}

}  // namespace

void AVIFileInit() { ++g_initialised; }

// An exit without its init changes nothing.
void AVIFileExit() {
    int count = g_initialised.load();
    // A failed exchange reloads count, so the test for zero is made again. If two threads exit at
    // a count of 1, one stores 0 and the other then sees 0 and stops, where a plain decrement
    // could reach -1.
    while (count > 0 && !g_initialised.compare_exchange_weak(count, count - 1)) {
    }
}

HRESULT AVIFileOpen(PAVIFILE* file, const char* path, UINT mode, const void* handler) {
    if (file == nullptr) {
        return AVIERR_BADPARAM;
    }
    *file = nullptr;
    // Checked after the handle is cleared, so a refused open leaves the caller with null.
    if (g_initialised.load() == 0) {
        return AVIERR_ERROR;
    }
    if (path == nullptr || handler != nullptr) {
        return AVIERR_BADPARAM;
    }
    if (mode != OF_READ) {
        return AVIERR_READONLY;
    }
    std::unique_ptr<AviFile> opened;
    const HRESULT result = AviFile::Open(path, opened);
    // The file starts with one reference, which passes to the caller here; AVIFileRelease gives it
    // back.
    if (result == AVIERR_OK) {
        *file = opened.release();
    }
    return result;
}

ULONG AVIFileRelease(PAVIFILE file) { return file != nullptr ? file->Release() : 0; }

HRESULT AVIFileInfo(PAVIFILE file, AVIFILEINFO* info, LONG size) {
    return file != nullptr ? CopyInfo(file->info, info, size) : AVIERR_BADHANDLE;
}

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index) {
    if (stream == nullptr) {
        return AVIERR_BADPARAM;
    }
    *stream = nullptr;
    if (file == nullptr) {
        return AVIERR_BADHANDLE;
    }
    *stream = index >= 0 ? file->GetStream(type, index) : nullptr;
    // A negative index ends here as well, as a stream that does not exist.
    return *stream != nullptr ? AVIERR_OK : AVIERR_NODATA;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
    // With no reference out, a further release must not wrap the unsigned count or take a file
    // reference that belongs to another holder.
    if (stream == nullptr || stream->references == 0) {
        return 0;
    }
    // Read before the file is released, since that may delete the file and this stream with it.
    const ULONG left = --stream->references;
    stream->file->Release();
    return left;
}

LONG AVIStreamStart(PAVISTREAM stream) { return stream != nullptr ? static_cast<LONG>(stream->info.dwStart) : -1; }

LONG AVIStreamLength(PAVISTREAM stream) { return stream != nullptr ? static_cast<LONG>(stream->info.dwLength) : -1; }

HRESULT AVIStreamInfo(PAVISTREAM stream, AVISTREAMINFO* info, LONG size) {
    return stream != nullptr ? CopyInfo(stream->info, info, size) : AVIERR_BADHANDLE;
}

// The position is ignored: a stream has one format record for all its samples.
HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG, void* format, LONG* size) {
    if (stream == nullptr) {
        return AVIERR_BADHANDLE;
    }
    if (size == nullptr) {
        return AVIERR_BADPARAM;
    }
    const LONG needed = static_cast<LONG>(stream->formatRecord.size());
    if (stream->formatRecord.empty()) {
        *size = 0;
        return AVIERR_NODATA;
    }
    if (format != nullptr) {
        // For a record of 40 bytes a buffer of 16 is refused and *size becomes 40, so the caller
        // can allocate and call again.
        if (*size < needed) {
            *size = needed;
            return AVIERR_BUFFERTOOSMALL;
        }
        std::memcpy(format, stream->formatRecord.data(), stream->formatRecord.size());
    }
    *size = needed;
    return AVIERR_OK;
}

HRESULT AVIStreamRead(PAVISTREAM stream, LONG start, LONG samples, void* buffer, LONG bufferSize, LONG* bytes,
                      LONG* samplesRead) {
    // Zeroed first, so the error returns below report nothing read unless they set a count
    // themselves.
    Store(bytes, 0);
    Store(samplesRead, 0);
    if (stream == nullptr) {
        return AVIERR_BADHANDLE;
    }
    std::vector<avifile::ChunkPiece> pieces;
    int64_t covered = 0;
    // Plan turns the sample range into pieces of chunks and the number of samples they cover; the
    // file is not touched yet.
    if (!stream->samples.Plan(start, samples, pieces, covered)) {
        return AVIERR_BADPARAM;
    }
    int64_t total = 0;
    for (const avifile::ChunkPiece& piece : pieces) {
        total += piece.size;
    }
    // Chunks never overlap in a file, so a read of more bytes than the file holds is a broken index.
    if (total > std::min<int64_t>(stream->file->fileSize, INT32_MAX)) {
        return AVIERR_FILEREAD;
    }
    if (buffer != nullptr) {
        // Two pieces of 3000 bytes and a buffer of 4096 give AVIERR_BUFFERTOOSMALL with bytes at
        // 6000 and samplesRead still 0; no part of the range is read.
        if (bufferSize < total) {
            Store(bytes, static_cast<LONG>(total));
            return AVIERR_BUFFERTOOSMALL;
        }
        if (!stream->file->ReadPieces(pieces, static_cast<uint8_t*>(buffer))) {
            return AVIERR_FILEREAD;
        }
    }
    Store(bytes, static_cast<LONG>(total));
    Store(samplesRead, static_cast<LONG>(covered));
    return AVIERR_OK;
}

LONG AVIStreamFindSample(PAVISTREAM stream, LONG position, LONG flags) {
    // The search works on the table built at opening and reads nothing from the file.
    return stream != nullptr ? static_cast<LONG>(stream->samples.Find(position, flags)) : -1;
}
