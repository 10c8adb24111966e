#pragma once

#include <cstdint>
#include <vector>

struct AVCodecParameters;

namespace avifile {

// The stream's format record as the AVI file's header holds it: BITMAPINFOHEADER for video,
// WAVEFORMATEX for audio, each followed by the codec's extra bytes; empty for other streams.
std::vector<uint8_t> MakeFormatRecord(const AVCodecParameters& codec);

}  // namespace avifile
