// Entry reads of the material library's zip archives against libzip on the same archive.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/fx/vespra_memory_stream.h"
#include "engine/fx/vespra_zip_archive.h"

namespace {

constexpr size_t kEntrySize = 4 << 20;

// Half random bytes, half text, so deflate has work of both kinds.
std::vector<uint8_t> Payload() {
    std::vector<uint8_t> bytes(kEntrySize);
    std::mt19937 random(7);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The fixed seed gives the same bytes on every run. The literal has 11 characters before
        // its terminator, so i % 11 never picks the zero; the text half starts at i = 2,097,152,
        // where the remainder is 2, with the 'a' of "shader".
        bytes[i] = i < bytes.size() / 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>("shader map "[i % 11]);
    }
    return bytes;
}

// One stored and one deflated entry, written by libzip.
const std::vector<uint8_t>& Archive() {
    static const std::vector<uint8_t> archive = [] {
        // Static because zip_source_buffer keeps only the pointer, and libzip reads the bytes when
        // zip_close runs.
        static const std::vector<uint8_t> payload = Payload();
        char path[] = "/tmp/bench_vespra_zip_XXXXXX";
        // mkstemp writes the chosen name into path, which must therefore be a writable array. Only
        // the name is needed, so the descriptor is closed at once, and ZIP_TRUNCATE has libzip
        // disregard the empty file left there.
        close(mkstemp(path));
        zip_t* out = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        for (const auto& [name, method] : {std::pair{"stored.bin", ZIP_CM_STORE}, {"deflated.bin", ZIP_CM_DEFLATE}}) {
            zip_source_t* source = zip_source_buffer(out, payload.data(), payload.size(), 0);
            const zip_int64_t index = zip_file_add(out, name, source, ZIP_FL_OVERWRITE);
            zip_set_file_compression(out, index, method, 0);
        }
        // Compression and writing happen here, so the file can be read back only after this call.
        zip_close(out);
        std::vector<uint8_t> bytes;
        FILE* file = std::fopen(path, "rb");
        uint8_t buffer[65536];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) != 0)
            bytes.insert(bytes.end(), buffer, buffer + count);
        std::fclose(file);
        std::remove(path);
        return bytes;
    }();
    return archive;
}

void VespraZipRead(benchmark::State& state, const char* name) {
    const std::vector<uint8_t>& bytes = Archive();
    // The archive is opened once, outside the timing; each iteration looks the entry up by name
    // again.
    auto archive = Vespra::ZipArchive::Open(
        std::make_shared<Vespra::MemoryStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), ""));
    for (auto _ : state) {
        auto entry = archive->OpenFile(name);
        benchmark::DoNotOptimize(entry->GetSize());
    }
    // Counts uncompressed bytes, 4 MiB an iteration, which puts the stored and deflated entries on
    // one scale.
    state.SetBytesProcessed(state.iterations() * kEntrySize);
}

void LibzipRead(benchmark::State& state, const char* name) {
    const std::vector<uint8_t>& bytes = Archive();
    // The zero leaves the bytes with Archive(), whose static vector outlives the source.
    // zip_open_from_source then takes the source over, so zip_discard releases both and writes
    // nothing.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    std::vector<uint8_t> out(kEntrySize);
    for (auto _ : state) {
        zip_file_t* entry = zip_fopen(archive, name, 0);
        benchmark::DoNotOptimize(zip_fread(entry, out.data(), out.size()));
        zip_fclose(entry);
    }
    zip_discard(archive);
    state.SetBytesProcessed(state.iterations() * kEntrySize);
}

BENCHMARK_CAPTURE(VespraZipRead, stored, "stored.bin");
BENCHMARK_CAPTURE(LibzipRead, stored, "stored.bin");
BENCHMARK_CAPTURE(VespraZipRead, deflated, "deflated.bin");
BENCHMARK_CAPTURE(LibzipRead, deflated, "deflated.bin");

}  // namespace

BENCHMARK_MAIN();
