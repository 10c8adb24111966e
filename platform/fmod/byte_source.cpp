/*
 * Gives decoders one way to read bytes from the program's file callbacks, from stdio, from a
 * copied block or from a part of another source. Each source tracks its own position, and a
 * subrange keeps its inner source standing at its offset plus that position, which is why it takes
 * the inner source over. Opening a file reports failure by a null pointer, so an existing file
 * source holds an open file and closes it in its destructor.
 */
#include "platform/fmod/byte_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fmodstandin {
namespace {

// A file opened through the program's callbacks, read in whole blocks.
class CallbackSource final : public ByteSource {
public:
    // A block alignment of 0 or less becomes 1, since Fill divides by the block size. The handle
    // belongs to this object from here on.
    CallbackSource(const FileCallbacks& callbacks, void* handle, void* userData, uint64_t size)
        : callbacks(callbacks),
          handle(handle),
          userData(userData),
          size(size),
          block(static_cast<size_t>(std::max(callbacks.blockAlign, 1))) {}
    ~CallbackSource() override { callbacks.close(handle, userData); }

    // Copies from the buffered block and calls Fill when the position lies outside it. With blocks
    // of 2048, a read of 100 bytes at 2000 takes 48 from the first block, fills the one at 2048
    // and takes 52 more.
    size_t Read(void* buffer, size_t count) override {
        auto* out = static_cast<uint8_t*>(buffer);
        size_t done = 0;
        while (done < count) {
            if (bufferStart + buffered > position && position >= bufferStart) {
                const size_t offset = static_cast<size_t>(position - bufferStart);
                const size_t take = std::min(count - done, buffered - offset);
                std::memcpy(out + done, block.data() + offset, take);
                done += take;
                position += take;
                continue;
            }
            // A failed fill ends the read early, and the bytes copied so far still count.
            if (!Fill())
                break;
        }
        return done;
    }

    bool Seek(uint64_t target) override {
        if (target > size)
            return false;
        // The callbacks are not asked to seek here; Fill does it when another block is needed, so
        // moves within the buffered block cost no file access.
        position = target;
        return true;
    }
    uint64_t Tell() const override { return position; }
    uint64_t Size() const override { return size; }

private:
    // Reads the aligned block that holds the position.
    bool Fill() {
        // Rounds down to a block start: position 5000 with blocks of 2048 gives 4096.
        const uint64_t start = position - position % block.size();
        if (start >= size)
            return false;
        // Blocks read in sequence need no seek, as the file already stands at the next start.
        if (start != filePosition && callbacks.seek(handle, static_cast<unsigned int>(start), userData) != FMOD_OK)
            return false;
        unsigned int read = 0;
        const FMOD_RESULT result =
            callbacks.read(handle, block.data(), static_cast<unsigned int>(block.size()), &read, userData);
        // After an error, or a count larger than the block, nothing is taken as read, so leftover
        // bytes do not pass for data. End of file keeps its bytes, because the last block is often
        // a short one.
        if ((result != FMOD_OK && result != FMOD_ERR_FILE_EOF) || read > block.size())
            read = 0;
        filePosition = start + read;
        bufferStart = start;
        buffered = read;
        // A short block can end before the position. That has to count as failure, or Read would
        // ask for the same block forever.
        return read > 0 && position < bufferStart + buffered;
    }

    FileCallbacks callbacks;
    void* handle;
    void* userData;
    uint64_t size;
    std::vector<uint8_t> block;
    uint64_t bufferStart = 0;
    size_t buffered = 0;
    uint64_t position = 0;
    // Where the callbacks' own file stands, as opposed to position, which is where the reader
    // stands.
    uint64_t filePosition = 0;
};

// Owns the FILE and counts the position alongside stdio's, so that Tell needs no call into the
// file.
class PlainFileSource final : public ByteSource {
public:
    PlainFileSource(std::FILE* file, uint64_t size) : file(file), size(size) {}
    ~PlainFileSource() override { std::fclose(file); }

    size_t Read(void* buffer, size_t count) override {
        const size_t read = std::fread(buffer, 1, count, file);
        position += read;
        return read;
    }
    bool Seek(uint64_t target) override {
        if (target > size || std::fseek(file, static_cast<long>(target), SEEK_SET) != 0)
            return false;
        position = target;
        return true;
    }
    uint64_t Tell() const override { return position; }
    uint64_t Size() const override { return size; }

private:
    std::FILE* file;
    uint64_t size;
    uint64_t position = 0;
};

class MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, size_t size)
        : bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

    size_t Read(void* buffer, size_t count) override {
        // Seek refuses targets past the end, so position is at most the size and the subtraction
        // cannot wrap.
        const size_t take = std::min(count, bytes.size() - position);
        std::memcpy(buffer, bytes.data() + position, take);
        position += take;
        return take;
    }
    bool Seek(uint64_t target) override {
        if (target > bytes.size())
            return false;
        position = static_cast<size_t>(target);
        return true;
    }
    uint64_t Tell() const override { return position; }
    uint64_t Size() const override { return bytes.size(); }

private:
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// Read trusts the inner source to stand at offset + position already: MakeSubrangeSource puts it
// there before building this object, and Seek moves both together.
class SubrangeSource final : public ByteSource {
public:
    SubrangeSource(std::unique_ptr<ByteSource> inner, uint64_t offset, uint64_t length)
        : inner(std::move(inner)), offset(offset), length(length) {}

    size_t Read(void* buffer, size_t count) override {
        // Trimming the count to what is left keeps a read from running into the bytes that follow
        // the part.
        const uint64_t left = length - position;
        const size_t read = inner->Read(buffer, static_cast<size_t>(std::min<uint64_t>(count, left)));
        position += read;
        return read;
    }
    bool Seek(uint64_t target) override {
        // The inner source moves first; if it refuses, the position here stays as it was.
        if (target > length || !inner->Seek(offset + target))
            return false;
        position = target;
        return true;
    }
    uint64_t Tell() const override { return position; }
    uint64_t Size() const override { return length; }

private:
    std::unique_ptr<ByteSource> inner;
    uint64_t offset;
    uint64_t length;
    uint64_t position = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const FileCallbacks& callbacks, const char* name, FMOD_RESULT* result) {
    *result = FMOD_ERR_FILE_NOTFOUND;
    if (name == nullptr)
        return nullptr;
    // The callbacks count as a full set of four; with one of them missing, the file is opened
    // through stdio.
    if (callbacks.open != nullptr && callbacks.close != nullptr && callbacks.read != nullptr &&
        callbacks.seek != nullptr) {
        unsigned int size = 0;
        void* handle = nullptr;
        void* userData = nullptr;
        *result = callbacks.open(name, 0, &size, &handle, &userData);
        if (*result != FMOD_OK)
            return nullptr;
        return std::make_unique<CallbackSource>(callbacks, handle, userData, size);
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return nullptr;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        *result = FMOD_ERR_FILE_BAD;
        return nullptr;
    }
    // The size is the position at the end of the file, after which the rewind puts the first read
    // back at byte 0.
    const long size = std::ftell(file);
    std::rewind(file);
    if (size < 0) {
        std::fclose(file);
        *result = FMOD_ERR_FILE_BAD;
        return nullptr;
    }
    *result = FMOD_OK;
    return std::make_unique<PlainFileSource>(file, static_cast<uint64_t>(size));
}

std::unique_ptr<ByteSource> MakeMemorySource(const void* data, size_t size) {
    return std::make_unique<MemorySource>(data, size);
}

std::unique_ptr<ByteSource> MakeSubrangeSource(std::unique_ptr<ByteSource> inner, uint64_t offset, uint64_t length) {
    const uint64_t size = inner->Size();
    if (offset > size)
        return nullptr;
    if (length == 0)
        length = size - offset;
    // Comparing with size - offset avoids the overflow that offset + length could have. In a
    // source of 1000 bytes with offset 200, length 0 has become 800 and a length of 801 is
    // refused. The inner source was passed by value, so a refusal destroys it.
    if (length > size - offset || !inner->Seek(offset))
        return nullptr;
    return std::make_unique<SubrangeSource>(std::move(inner), offset, length);
}

}  // namespace fmodstandin
