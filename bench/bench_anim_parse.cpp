// Parsing and resampling a large skeletal animation file, in bytes per second, beside a plain copy
// of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/anim/gis_data.h"

namespace {

using zubo::common::ByteWriter;

// Builds an animation file in memory and times GisData::Parse on it. LargeFile writes the bytes in
// file order through a ByteWriter, File keeps the finished copy, and both benchmarks read that
// copy, so their byte rates refer to the same data. The three counts here set its size: a bone of
// 240 keys takes 2 + 4 + 240 * 28 = 6726 bytes and one of 120 keys 3366, which with names and
// flags comes to 7,314,178 bytes.
constexpr uint16_t kAnims = 24;
constexpr uint16_t kBones = 60;
constexpr uint16_t kKeys = 240;

// A name fills exactly 32 bytes. The array starts zeroed and at most 31 characters are copied, so
// a longer text is cut and still ends in a zero.
void PutName(ByteWriter& out, const char* text) {
    char name[32] = {};
    std::strncpy(name, text, sizeof name - 1);
    out.PutBytes(name, sizeof name);
}

void PutFloat(ByteWriter& out, float value) { out.PutBytes(&value, sizeof value); }

// Version 5.3, key times per bone (odd bones keyed half as often, so that merging and resampling
// interpolate them), 48-bit rotations and half-float scales.
std::vector<uint8_t> LargeFile() {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.PutBytes("RGIS", 4);
    out.PutU32LE((5u << 16) | 3u);
    out.PutU16LE(kAnims);
    for (uint16_t anim = 0; anim < kAnims; ++anim) {
        const std::string animName = "anim" + std::to_string(anim);
        PutName(out, animName.c_str());
        PutName(out, "bone0");
        out.PutU16LE(kBones);
        for (uint16_t bone = 0; bone < kBones; ++bone) {
            PutName(out, ("bone" + std::to_string(bone)).c_str());
        }
        const uint8_t flags[] = {1, 0, 7, 0, 0, 0, 0, 0};  // loop, attr, mask 7, pivot mask 0
        out.PutBytes(flags, sizeof flags);
        const uint8_t compression[] = {0x14, 1};
        out.PutBytes(compression, sizeof compression);
        for (uint16_t bone = 0; bone < kBones; ++bone) {
            // Odd bones have 120 keys at twice the spacing, so both kinds of track cover about the
            // same time: 119 * 66.6 = 7925.4 against 239 * 33.3 = 7958.7.
            const uint16_t keys = bone % 2 ? kKeys / 2 : kKeys;
            out.PutU16LE(keys);
            for (uint16_t key = 0; key < keys; ++key) {
                PutFloat(out, key * (bone % 2 ? 66.6f : 33.3f));
            }
            const uint8_t blockFlags[] = {1, 1, 1, 0};
            out.PutBytes(blockFlags, sizeof blockFlags);
            for (uint16_t key = 0; key < keys; ++key) {
                PutFloat(out, std::sin(key * 0.1f));
                PutFloat(out, bone);
                PutFloat(out, key);
            }
            for (uint16_t key = 0; key < keys; ++key) {
                // The largest key gives 239 * 37 = 8843, which fits in 14 bits, so the mask cuts
                // nothing and the top two bits stay 3.
                const uint16_t words[] = {static_cast<uint16_t>((3u << 14) | (key * 37u & 0x3FFF)),
                                          static_cast<uint16_t>(key * 91u), static_cast<uint16_t>(key * 53u)};
                out.PutBytes(words, sizeof words);
            }
            for (uint16_t key = 0; key < keys; ++key) {
                // 0x3C00 is 1.0 as a half float.
                const uint16_t one[] = {0x3C00, 0x3C00, 0x3C00};
                out.PutBytes(one, sizeof one);
            }
        }
        const uint8_t noPivotTrack = 0;
        out.PutBytes(&noPivotTrack, 1);
    }
    return bytes;
}

const std::vector<uint8_t>& File() {
    // Built on the first call, which both benchmarks make before their timing loop, and then
    // shared by repeated runs.
    static const std::vector<uint8_t> file = LargeFile();
    return file;
}

void BM_ParseAndResample(benchmark::State& state) {
    const std::vector<uint8_t>& file = File();
    for (auto _ : state) {
        // A new object per iteration, so no parse starts from an earlier one's data; its
        // construction and destruction are timed too.
        zubo::world::GisData data;
        data.SetName("bench.gis", 0);
        benchmark::DoNotOptimize(data.Parse(file.data(), file.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ParseAndResample)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
    const std::vector<uint8_t>& file = File();
    std::vector<uint8_t> copy(file.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), file.data(), file.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
