/*
 * Decodes Ogg Vorbis from a ByteSource into interleaved float frames. The library pulls its bytes
 * through the callbacks, which receive the source as their user pointer. Open must succeed before
 * Read or Seek is used, and OpenVorbisDecoder hands out only decoders for which it did.
 */
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "platform/fmod/decoder.h"

namespace fmodstandin {
namespace {

// Counts whole items as fread does: 12 bytes read at size 4 return 3.
size_t CallbackRead(void* buffer, size_t size, size_t count, void* user) {
    if (size == 0)
        return 0;
    return static_cast<ByteSource*>(user)->Read(buffer, size * count) / size;
}

int CallbackSeek(void* user, ogg_int64_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(user);
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<ogg_int64_t>(source->Tell());
    else if (whence == SEEK_END)
        target += static_cast<ogg_int64_t>(source->Size());
    // A target before the start is refused before the cast, which would turn it into a huge
    // unsigned offset.
    return target >= 0 && source->Seek(static_cast<uint64_t>(target)) ? 0 : -1;
}

long CallbackTell(void* user) { return static_cast<long>(static_cast<ByteSource*>(user)->Tell()); }

// With no close callback the library leaves the source alone; the decoder's unique_ptr frees it,
// after the destructor body has run ov_clear.
constexpr ov_callbacks kCallbacks = {CallbackRead, CallbackSeek, nullptr, CallbackTell};

// Ogg Vorbis through libvorbisfile, which gives back all it took when a stream turns out broken.
class VorbisDecoder final : public Decoder {
public:
    explicit VorbisDecoder(std::unique_ptr<ByteSource> source) : source(std::move(source)) {}
    ~VorbisDecoder() override {
        if (opened)
            ov_clear(&file);
    }

    int Open() {
        const int result = ov_open_callbacks(source.get(), &file, nullptr, 0, kCallbacks);
        // Set before the checks below, so the destructor still clears the file if they fail.
        opened = result == 0;
        if (!opened)
            return result;
        const vorbis_info* info = ov_info(&file, -1);
        if (info == nullptr)
            return OV_EBADHEADER;
        channels = info->channels;
        rate = static_cast<int>(info->rate);
        // The total is negative when the source cannot seek; the length is then kept as -1,
        // unknown.
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        frames = total >= 0 ? static_cast<int64_t>(total) : -1;
        type = FMOD_SOUND_TYPE_OGGVORBIS;
        return 0;
    }

    size_t Read(float* out, size_t count) override {
        size_t done = 0;
        // The library may return fewer frames than asked for, so this repeats until the request is
        // met or the data stops.
        while (done < count) {
            float** planes = nullptr;
            int section = 0;
            const long read = ov_read_float(&file, &planes, static_cast<int>(count - done), &section);
            // Zero is the end and a negative value an error; either way the frames gathered so far
            // are returned.
            if (read <= 0)
                break;
            // A chained stream that changes its layout ends here.
            const vorbis_info* info = ov_info(&file, section);
            if (info == nullptr || info->channels != channels)
                break;
            // The library gives one plane per channel, woven together here: in stereo, with 100
            // frames done, frame 5 of channel 1 lands at index 211.
            for (long i = 0; i < read; ++i)
                for (int c = 0; c < channels; ++c)
                    out[(done + static_cast<size_t>(i)) * channels + c] = planes[c][i];
            done += static_cast<size_t>(read);
        }
        return done;
    }
    bool Seek(int64_t frame) override { return frame >= 0 && ov_pcm_seek(&file, frame) == 0; }

private:
    std::unique_ptr<ByteSource> source;
    OggVorbis_File file{};
    bool opened = false;
};

}  // namespace

// Takes the source over even on failure: it is then destroyed with the decoder, and the caller
// gets null.
std::unique_ptr<Decoder> OpenVorbisDecoder(std::unique_ptr<ByteSource> source) {
    auto decoder = std::make_unique<VorbisDecoder>(std::move(source));
    if (decoder->Open() != 0)
        return nullptr;
    return decoder;
}

}  // namespace fmodstandin
