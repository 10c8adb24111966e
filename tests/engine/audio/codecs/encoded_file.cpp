/*
 * Drives an encoder the way a recorder would and gathers the finished file in memory. The callback
 * appends the coded bytes behind space reserved for the header, and the header is written into
 * that space last, when the size of the coded data is known.
 */
#include "tests/engine/audio/codecs/encoded_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zubo::testing {
namespace {

void KeepCoded(const void* data, uint32_t bytes, uint32_t, void* userData, audio::IAudioEncoder*) {
    auto* file = static_cast<EncodedFile*>(userData);
    file->bytes.append(static_cast<const char*>(data), bytes);
    file->outputs.push_back(bytes);
}

}  // namespace

EncodedFile EncodeWhole(audio::AudioEncoder& encoder, const std::vector<int16_t>& samples) {
    EncodedFile file;
    file.bytes.assign(encoder.GetHeaderSize(), '\0');
    encoder.SetCallback(&KeepCoded);
    encoder.SetUserData(&file);
    EXPECT_TRUE(encoder.Init());
    audio::Chunk frame(encoder.GetFrameSize());
    // A tail shorter than a full frame is not coded: 2500 samples in frames of 1024 give two
    // frames and leave 452 out.
    for (size_t at = 0; at + frame.samples.size() <= samples.size(); at += frame.samples.size()) {
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), frame.samples.size(), frame.samples.begin());
        frame.count = static_cast<uint32_t>(frame.samples.size());
        encoder.Encode(frame);
    }
    // The size passed is that of the coded bytes alone, without the reserved header.
    encoder.WriteHeader(reinterpret_cast<uint8_t*>(file.bytes.data()),
                        static_cast<uint32_t>(file.bytes.size() - encoder.GetHeaderSize()));
    return file;
}

}  // namespace zubo::testing
