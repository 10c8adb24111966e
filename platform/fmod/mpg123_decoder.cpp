#include <mpg123.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/fmod/decoder.h"

namespace fmodstandin {
namespace {

// Bytes searched for the next frame after broken data, so garbage costs a bounded scan.
constexpr long kResyncLimit = 4096;

mpg123_ssize_t HandleRead(void* user, void* buffer, size_t count) {
    return static_cast<mpg123_ssize_t>(static_cast<ByteSource*>(user)->Read(buffer, count));
}

off_t HandleSeek(void* user, off_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(user);
    off_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<off_t>(source->Tell());
    else if (whence == SEEK_END)
        target += static_cast<off_t>(source->Size());
    if (target < 0 || !source->Seek(static_cast<uint64_t>(target)))
        return -1;
    return target;
}

// The library allocates the size an ID3v2 tag header claims before it reads the tag: tags at the
// start whose claimed size passes the end of the source make the file refused before the library
// sees it. Headers are taken as the library takes them (a version byte other than 0xFF, a synchsafe
// size); each tag advances at least its header's bytes, so the walk is linear in the source.
bool LeadingTagsFit(ByteSource& source) {
    const uint64_t size = source.Size();
    uint64_t at = 0;
    uint8_t head[10];
    while (source.Seek(at) && source.Read(head, sizeof(head)) == sizeof(head) && std::memcmp(head, "ID3", 3) == 0 &&
           head[3] != 0xFF && head[4] != 0xFF && ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
        const uint64_t body =
            (uint64_t{head[6]} << 21) | (uint64_t{head[7]} << 14) | (uint64_t{head[8]} << 7) | head[9];
        // A footer repeats the header after the body.
        const uint64_t length = sizeof(head) + body + ((head[5] & 0x10) != 0 ? sizeof(head) : 0);
        if (length > size - at)
            return false;
        at += length;
    }
    return source.Seek(0);
}

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// MPEG audio through mpg123, whose reader is replaced by the source.
class Mpg123Decoder final : public Decoder {
public:
    Mpg123Decoder(std::unique_ptr<ByteSource> source, mpg123_handle* handle, long sampleRate, int channelCount)
        : source(std::move(source)), handle(handle) {
        channels = channelCount;
        rate = static_cast<int>(sampleRate);
        const off_t length = mpg123_length(handle);
        frames = length >= 0 ? static_cast<int64_t>(length) : -1;
        type = FMOD_SOUND_TYPE_MPEG;
    }
    ~Mpg123Decoder() override {
        mpg123_close(handle);
        mpg123_delete(handle);
    }

    size_t Read(float* out, size_t count) override {
        const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels);
        size_t done = 0;
        while (done < count) {
            size_t got = 0;
            const int status = mpg123_read(handle, reinterpret_cast<unsigned char*>(out + done * channels),
                                           (count - done) * frameBytes, &got);
            done += got / frameBytes;
            // A format change mid-stream would change the layout under the caller: treat it as the end.
            if (status != MPG123_OK || got == 0)
                break;
        }
        return done;
    }
    // mpg123 counts samples per channel, as frames here.
    bool Seek(int64_t frame) override {
        return frame >= 0 && mpg123_seek(handle, static_cast<off_t>(frame), SEEK_SET) == static_cast<off_t>(frame);
    }

private:
    std::unique_ptr<ByteSource> source;
    mpg123_handle* handle;
};

}  // namespace

std::unique_ptr<Decoder> OpenMpg123Decoder(std::unique_ptr<ByteSource>& source) {
    if (!LeadingTagsFit(*source))
        return nullptr;
    InitLibrary();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr)
        return nullptr;
    mpg123_param(handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
    // Tags are skipped, never kept: nothing reads them, and keeping one allocates what its header claims
    // wherever it stands in the stream.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_replace_reader_handle(handle, HandleRead, HandleSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, source.get()) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32) {
        mpg123_close(handle);
        mpg123_delete(handle);
        return nullptr;
    }
    return std::make_unique<Mpg123Decoder>(std::move(source), handle, rate, channels);
}

}  // namespace fmodstandin
