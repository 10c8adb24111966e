/*
 * Decodes audio files through libsndfile, which sees a ByteSource as a virtual file by way of the
 * callbacks in g_virtualIo. OpenSndfileDecoder lets the library parse the header and accepts only
 * container types that TypeOf can name; the decoder then owns both the library handle and the
 * source. The handle holds a raw pointer to the source, so the source has to outlive it.
 */
#include <sndfile.h>

#include <cstdio>

#include "platform/fmod/decoder.h"

namespace fmodstandin {
namespace {

sf_count_t VirtualLength(void* user) { return static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Size()); }

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user) {
    auto* source = static_cast<ByteSource*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<sf_count_t>(source->Tell());
    else if (whence == SEEK_END)
        target += static_cast<sf_count_t>(source->Size());
    // Checked before the cast, as a negative target would turn into a huge unsigned offset.
    if (target < 0 || !source->Seek(static_cast<uint64_t>(target)))
        return -1;
    return target;
}

sf_count_t VirtualRead(void* buffer, sf_count_t count, void* user) {
    if (count <= 0)
        return 0;
    return static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Read(buffer, static_cast<size_t>(count)));
}

// Fills the table's write slot; files are opened with SFM_READ, and it reports nothing written.
sf_count_t VirtualWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VirtualTell(void* user) { return static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Tell()); }

SF_VIRTUAL_IO g_virtualIo = {VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};

FMOD_SOUND_TYPE TypeOf(int format) {
    // The mask drops the sample encoding and byte order, leaving the container alone.
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
            return FMOD_SOUND_TYPE_WAV;
        case SF_FORMAT_AIFF:
            return FMOD_SOUND_TYPE_AIFF;
        case SF_FORMAT_FLAC:
            return FMOD_SOUND_TYPE_FLAC;
        case SF_FORMAT_OGG:
            return FMOD_SOUND_TYPE_OGGVORBIS;
        default:
            return FMOD_SOUND_TYPE_UNKNOWN;
    }
}

// WAV, AIFF, FLAC and Ogg through libsndfile, reading the source as its virtual file.
class SndfileDecoder final : public Decoder {
public:
    SndfileDecoder(std::unique_ptr<ByteSource> source, SNDFILE* file, const SF_INFO& info)
        : source(std::move(source)), file(file) {
        channels = info.channels;
        rate = info.samplerate;
        frames = info.frames;
        type = TypeOf(info.format);
    }
    // Runs before the members are destroyed, so the source still exists if the library calls back
    // while closing.
    ~SndfileDecoder() override { sf_close(file); }

    size_t Read(float* out, size_t count) override {
        // The readf variant counts frames, not single samples, matching count; an error or the end
        // yields 0.
        const sf_count_t read = sf_readf_float(file, out, static_cast<sf_count_t>(count));
        return read > 0 ? static_cast<size_t>(read) : 0;
    }
    bool Seek(int64_t frame) override {
        return frame >= 0 && sf_seek(file, static_cast<sf_count_t>(frame), SEEK_SET) == frame;
    }

private:
    std::unique_ptr<ByteSource> source;
    SNDFILE* file;
};

}  // namespace

std::unique_ptr<Decoder> OpenSndfileDecoder(std::unique_ptr<ByteSource>& source) {
    // The library requires a zeroed format field when opening for reading.
    SF_INFO info = {};
    SNDFILE* file = sf_open_virtual(&g_virtualIo, SFM_READ, &info, source.get());
    // On either failure the caller keeps the source, though its read position may have moved, so
    // another decoder can be tried after a rewind.
    if (file == nullptr)
        return nullptr;
    if (TypeOf(info.format) == FMOD_SOUND_TYPE_UNKNOWN) {
        sf_close(file);
        return nullptr;
    }
    // Moving the unique_ptr leaves the ByteSource at its address, so the pointer given to the
    // library stays valid.
    return std::make_unique<SndfileDecoder>(std::move(source), file, info);
}

}  // namespace fmodstandin
