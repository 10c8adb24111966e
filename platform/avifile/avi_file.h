#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/avifile/avifile_types.h"
#include "platform/avifile/sample_table.h"

struct AVFormatContext;

// An opened AVI file: FFmpeg's AVI demuxer reads its headers and its index, and the chunks are read
// straight from the file through the demuxer's I/O context. The file lives while the caller holds
// it or any of its streams.
struct AviFile {
    AviFile() = default;
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // AVIERR_FILEOPEN when the file cannot be read, AVIERR_BADFORMAT when it is no AVI file.
    static HRESULT Open(const char* path, std::unique_ptr<AviFile>& opened);

    // The index-th stream of the type, with a reference for the caller; null when there is none.
    AviStream* GetStream(DWORD type, LONG index);
    void AddRef() { ++references; }
    // The count left; the file is deleted at 0.
    ULONG Release();
    // Copies the chunk bytes the pieces name, one after the other; false when the file does not
    // hold the chunks the index promised.
    bool ReadPieces(const std::vector<avifile::ChunkPiece>& pieces, uint8_t* into);

    AVFormatContext* format = nullptr;
    int64_t fileSize = 0;
    AVIFILEINFO info{};
    std::vector<std::unique_ptr<AviStream>> streams;
    ULONG references = 1;
};

// One stream of an AVI file: its header, its format record and its samples.
struct AviStream {
    AviFile* file = nullptr;
    AVISTREAMINFO info{};
    std::vector<uint8_t> formatRecord;
    avifile::SampleTable samples;
    // References the caller holds; each also holds the file.
    ULONG references = 0;
};
