/*
 * Builds the byte blocks that describe a stream's format from FFmpeg's codec parameters.
 * MakeFormatRecord fills a video or audio header, and WithExtraBytes copies it and the codec's
 * extra bytes into one vector, both sizing the tail with ExtraSize so that the size fields match
 * what follows.
 */
#include "platform/avifile/format_records.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

#include <algorithm>
#include <cstring>

#include "platform/avifile/avifile_types.h"

namespace avifile {
namespace {

// A null extradata counts as 0 whatever its size field says, and a negative size is raised to 0,
// so the conversion to size_t cannot become huge.
size_t ExtraSize(const AVCodecParameters& codec) {
    return codec.extradata != nullptr ? static_cast<size_t>(std::max(codec.extradata_size, 0)) : 0;
}

template <typename Record>
std::vector<uint8_t> WithExtraBytes(const Record& record, const AVCodecParameters& codec) {
    const size_t extra = ExtraSize(codec);
    std::vector<uint8_t> bytes(sizeof(Record) + extra);
    std::memcpy(bytes.data(), &record, sizeof(Record));
    if (extra != 0) {
        std::memcpy(bytes.data() + sizeof(Record), codec.extradata, extra);
    }
    return bytes;
}

}  // namespace

std::vector<uint8_t> MakeFormatRecord(const AVCodecParameters& codec) {
    const size_t extra = ExtraSize(codec);
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        BITMAPINFOHEADER header{};
        // biSize counts the tail as well: 12 extra bytes give 40 + 12 = 52. The audio record's
        // cbSize counts the tail alone, so there it would be 12.
        header.biSize = static_cast<DWORD>(sizeof(header) + extra);
        header.biWidth = codec.width;
        header.biHeight = codec.height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(codec.bits_per_coded_sample);
        header.biCompression = codec.codec_tag;
        return WithExtraBytes(header, codec);
    }
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
        WAVEFORMATEX format{};
        format.wFormatTag = static_cast<WORD>(codec.codec_tag);
        format.nChannels = static_cast<WORD>(codec.ch_layout.nb_channels);
        format.nSamplesPerSec = static_cast<DWORD>(std::max(codec.sample_rate, 0));
        format.nAvgBytesPerSec = static_cast<DWORD>(std::max<int64_t>(codec.bit_rate / 8, 0));
        format.nBlockAlign = static_cast<WORD>(codec.block_align);
        format.wBitsPerSample = static_cast<WORD>(codec.bits_per_coded_sample);
        format.cbSize = static_cast<WORD>(extra);
        return WithExtraBytes(format, codec);
    }
    return {};
}

}  // namespace avifile
