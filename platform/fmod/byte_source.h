#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// The file callbacks a system reads every file through; all null means plain files.
struct FileCallbacks {
    FMOD_FILE_OPENCALLBACK open = nullptr;
    FMOD_FILE_CLOSECALLBACK close = nullptr;
    FMOD_FILE_READCALLBACK read = nullptr;
    FMOD_FILE_SEEKCALLBACK seek = nullptr;
    // Reads through the callbacks go in blocks of this many bytes.
    int blockAlign = 2048;
};

// Bytes a decoder reads: a file, a part of one, or a copy of a caller's block. A read past the
// end returns what there is; a seek past the end fails.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t Read(void* buffer, size_t count) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    virtual uint64_t Size() const = 0;
};

// The file of that name through the callbacks (or the file system without them); null with
// FMOD_ERR_FILE_NOTFOUND (or the callback's answer) in *result.
std::unique_ptr<ByteSource> OpenFileSource(const FileCallbacks& callbacks, const char* name, FMOD_RESULT* result);

// A copy of the bytes.
std::unique_ptr<ByteSource> MakeMemorySource(const void* data, size_t size);

// The bytes [offset, offset + length) of the inner source; length 0 runs to its end. Null when
// the part lies outside the inner source.
std::unique_ptr<ByteSource> MakeSubrangeSource(std::unique_ptr<ByteSource> inner, uint64_t offset, uint64_t length);

}  // namespace fmodstandin
