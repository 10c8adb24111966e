/*
 * Runs the packing and unpacking helpers over fixture files, damaged streams and data they packed
 * themselves. ReadFixture supplies the bytes, Owned takes charge of buffers the helpers hand back,
 * and CapturedMirelLog collects the messages that a failure must leave. When built with
 * AddressSanitizer, the test of damaged streams also records the largest single allocation, to
 * show that a big size hint does not lead to a big buffer. One test starts Python as a separate
 * process and needs a writable place for two files.
 */
#include "engine/mirel2d/mirel/base/zip_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/filesystem/entry_codecs.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks; GCC installs the runtime without its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

using zubo::testing::CapturedMirelLog;
using Bytes = std::vector<unsigned char>;

// Reads the raw bytes through istreambuf_iterator, which does not skip white space as
// istream_iterator would. A file that cannot be opened is reported as a failure, but the caller
// goes on with an empty result.
Bytes ReadFixture(const std::string& name) {
    std::ifstream file(std::string(ZUBO_MIREL_FIXTURE_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using HeapBuffer = std::unique_ptr<unsigned char, decltype(&std::free)>;
// The buffers are given back with free, so a unique_ptr with its usual delete would be wrong. A
// null pointer is fine, as unique_ptr then calls nothing. The raw pointer can still be read while
// the owner lives.
HeapBuffer Owned(unsigned char* bytes) { return HeapBuffer(bytes, &std::free); }

TEST(MirelZipUtilsTest, RecognisesContainersAndGzip) {
    const Bytes ccz15 = ReadFixture("ccz_15.ccz");
    const Bytes ccz16 = ReadFixture("ccz_16.ccz");
    const Bytes gz = ReadFixture("payload.gz");
    EXPECT_FALSE(mirel2d::ZipUtils::isCCZBuffer(ccz15.data(), ccz15.size()));
    EXPECT_TRUE(mirel2d::ZipUtils::isCCZBuffer(ccz16.data(), ccz16.size()));
    // Only the first 16 bytes are handed over, so recognising a container must not need more than
    // those.
    EXPECT_TRUE(mirel2d::ZipUtils::isCCZBuffer(ReadFixture("cczp_small.ccz").data(), 16));
    EXPECT_TRUE(mirel2d::ZipUtils::isGZipBuffer(gz.data(), 2));
    // The gzip mark is two bytes long, so one byte cannot be enough even when it matches.
    EXPECT_FALSE(mirel2d::ZipUtils::isGZipBuffer(gz.data(), 1));
    EXPECT_FALSE(mirel2d::ZipUtils::isGZipBuffer(ccz16.data(), ccz16.size()));
}

TEST(MirelZipUtilsTest, UnpacksContainersMadeByPython) {
    struct Case {
        const char* file;
        // Empty: the container must fail with this message.
        const char* content;
        // Null in the rows that must succeed; those rows must log nothing at all.
        const char* message;
    };
    const Case cases[] = {
        {"ccz_v0.ccz", "ccz_small.bin", nullptr},
        {"ccz_v2.ccz", "ccz_small.bin", nullptr},
        {"cczp_small.ccz", "ccz_small.bin", nullptr},
        {"cczp_big.ccz", "ccz_big.bin", nullptr},
        {"ccz_15.ccz", nullptr, "mirel2d: Invalid CCZ file"},
        {"ccz_16.ccz", nullptr, "mirel2d: CCZ: Failed to uncompress data"},
        {"ccz_v3.ccz", nullptr, "mirel2d: Unsupported CCZ header format"},
        {"cczp_v1.ccz", nullptr, "mirel2d: Unsupported CCZ header format"},
        {"ccz_method1.ccz", nullptr, "mirel2d: CCZ Unsupported compression method"},
        {"ccz_short_stream.ccz", nullptr, "mirel2d: CCZ: Failed to uncompress data"},
        {"ccz_cut.ccz", nullptr, "mirel2d: CCZ: Failed to uncompress data"},
        {"ccz_huge_claim.ccz", nullptr, "mirel2d: CCZ: length 4294967295 is more than 1467 packed bytes can hold"},
        {"payload.gz", nullptr, "mirel2d: Invalid CCZ file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CapturedMirelLog captured;
        const Bytes container = ReadFixture(c.file);
        // Kept to show that unpacking leaves the caller's input unchanged, for failing containers
        // too.
        const Bytes before = container;
        // Neither null nor usable, so the failing rows prove that the function sets out to null
        // itself. It must be overwritten before Owned takes it.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        const ptrdiff_t length = mirel2d::ZipUtils::inflateCCZBuffer(container.data(), container.size(), &out);
        // Ownership is taken before the checks, so the buffer is freed even when an ASSERT leaves
        // the test early.
        HeapBuffer owned = Owned(out);
        EXPECT_EQ(container, before);
        if (c.content != nullptr) {
            const Bytes expected = ReadFixture(c.content);
            // This has to stop the test on a mismatch, since a length of -1 would make a broken
            // range in the next comparison.
            ASSERT_EQ(length, static_cast<ptrdiff_t>(expected.size()));
            EXPECT_EQ(Bytes(out, out + length), expected);
            EXPECT_TRUE(captured.Texts().empty());
        } else {
            EXPECT_EQ(length, -1);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(captured.Texts(), std::vector<std::string>{c.message});
        }
    }
}

TEST(MirelZipUtilsTest, InflatesGzipAndZlibAcrossTheDoublings) {
    const Bytes payload = ReadFixture("payload.bin");
    // Keeps the fixture above 1 MiB. A buffer that starts at 256 KiB and doubles then has to grow
    // three times, to 2 MiB, before everything fits.
    ASSERT_GT(payload.size(), 4u * 256 * 1024);
    for (const char* file : {"payload.gz", "payload.zlib"}) {
        // The hints run from useless (0 and 1) through the exact size to 64 MiB, far above it. The
        // result must be the same for all of them, since a hint may affect the buffer but not the
        // content. The value 262144 selects the call that takes no hint.
        for (size_t hint : {size_t{0}, size_t{1}, size_t{262144}, payload.size(), size_t{64} << 20}) {
            SCOPED_TRACE(std::string(file) + " hint " + std::to_string(hint));
            const Bytes packed = ReadFixture(file);
            unsigned char* out = nullptr;
            const size_t length =
                hint == 262144 ? mirel2d::ZipUtils::inflateMemory(packed.data(), packed.size(), &out)
                               : mirel2d::ZipUtils::inflateMemoryWithHint(packed.data(), packed.size(), &out, hint);
            HeapBuffer owned = Owned(out);
            ASSERT_EQ(length, payload.size());
            EXPECT_EQ(Bytes(out, out + length), payload);
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A global, because the hook is a plain function and gets no pointer to the test's own data.
size_t g_largestAllocation = 0;
// Called from within the allocation itself, so it must not allocate.
void NoteAllocation(const volatile void*, size_t size) {
    if (size > g_largestAllocation) {
        g_largestAllocation = size;
    }
}
void NoteFree(const volatile void*) {}
#endif

TEST(MirelZipUtilsTest, BadStreamsFailWithinTheInputsBound) {
    const Bytes zlibPayload = ReadFixture("payload.zlib");
    const Bytes gz = ReadFixture("payload.gz");
    // The seed is fixed and the standard defines the numbers mt19937 produces, so the garbage is
    // the same in every run.
    std::mt19937 random(3);
    Bytes garbage(5000);
    for (unsigned char& byte : garbage) {
        byte = static_cast<unsigned char>(random());
    }
    // The two bytes form a valid zlib header, so this input is refused only once the data after it
    // is read.
    Bytes headerThenGarbage = {0x78, 0x9C};
    headerThenGarbage.insert(headerThenGarbage.end(), garbage.begin(), garbage.end());
    struct Case {
        const char* name;
        Bytes input;
        const char* message;
    };
    // Input that ends too early and input that is wrong give different messages, and empty input
    // counts as ending early. The gzip trailer is 8 bytes of checksum and length; without it the
    // stream is unfinished although all the packed data is there.
    const Case cases[] = {
        {"zlib cut in half", Bytes(zlibPayload.begin(), zlibPayload.begin() + zlibPayload.size() / 2),
         "mirel2d: ZipUtils: Unknown error while decompressing map data!"},
        {"gzip cut after its header", Bytes(gz.begin(), gz.begin() + 20),
         "mirel2d: ZipUtils: Unknown error while decompressing map data!"},
        {"gzip without its trailer", Bytes(gz.begin(), gz.end() - 8),
         "mirel2d: ZipUtils: Unknown error while decompressing map data!"},
        {"garbage", garbage, "mirel2d: ZipUtils: Incorrect zlib compressed data!"},
        {"zlib header, then garbage", headerThenGarbage, "mirel2d: ZipUtils: Incorrect zlib compressed data!"},
        {"nothing", Bytes(), "mirel2d: ZipUtils: Unknown error while decompressing map data!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedMirelLog captured;
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
#if defined(__SANITIZE_ADDRESS__)
        g_largestAllocation = 0;
        // Installed just around the call, so that allocations made by the test itself are not
        // measured.
        __sanitizer_install_malloc_and_free_hooks(&NoteAllocation, &NoteFree);
#endif
        const size_t length =
            mirel2d::ZipUtils::inflateMemoryWithHint(c.input.data(), c.input.size(), &out, size_t{64} << 20);
#if defined(__SANITIZE_ADDRESS__)
        // Removed before the checks, which allocate memory of their own.
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        // zlib's own state and 32 KiB window are allocated beside the output.
        const uint64_t zlibOwn = 64 * 1024;
        // Looks at the largest single request, not at the sum. For very short inputs the bound can
        // be smaller than what zlib needs for itself, so the larger of the two applies. Following
        // the 64 MiB hint blindly would break this limit.
        EXPECT_LE(g_largestAllocation,
                  std::max(zlibOwn, zubo::filesystem::ExpansionBound(static_cast<uint32_t>(c.input.size()))));
#endif
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(captured.Texts(), std::vector<std::string>{c.message});
    }
}

TEST(MirelZipUtilsTest, DeflatedDataOpensInPythonsZlib) {
    const Bytes payload = ReadFixture("ccz_small.bin");
    unsigned char* out = nullptr;
    const size_t length = mirel2d::ZipUtils::deflateMemory(payload.data(), payload.size(), &out);
    HeapBuffer owned = Owned(out);
    ASSERT_GT(length, 0u);
    // Rules out a result that merely stores the input without making it smaller.
    ASSERT_LT(length, payload.size());
    const std::string packedPath = zubo::testing::TempPath("deflated.zlib");
    const std::string plainPath = zubo::testing::TempPath("inflated.bin");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(packedPath, std::ios::binary).write(reinterpret_cast<const char*>(out), length);
    const std::string command =
        std::string(ZUBO_SYSTEM_PYTHON3) +
        " -c \"import sys, zlib; open(sys.argv[2], 'wb').write(zlib.decompress(open(sys.argv[1], "
        "'rb').read()))\" " +
        packedPath + " " + plainPath;
    // zlib.decompress raises an error on a bad stream, Python then exits with a nonzero status,
    // and the test stops before reading an output file that may not exist.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream plain(plainPath, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(plain), std::istreambuf_iterator<char>()), payload);
}

// Packs and unpacks with the helpers alone, on the payload that is larger than 1 MiB. It shows
// that the two directions agree with each other, while the test above shows that the format is
// plain zlib.
TEST(MirelZipUtilsTest, DeflatedDataComesBackThroughInflate) {
    const Bytes payload = ReadFixture("payload.bin");
    unsigned char* packed = nullptr;
    const size_t packedLength = mirel2d::ZipUtils::deflateMemory(payload.data(), payload.size(), &packed);
    HeapBuffer ownedPacked = Owned(packed);
    unsigned char* plain = nullptr;
    const size_t plainLength = mirel2d::ZipUtils::inflateMemory(packed, packedLength, &plain);
    HeapBuffer ownedPlain = Owned(plain);
    ASSERT_EQ(plainLength, payload.size());
    EXPECT_EQ(Bytes(plain, plain + plainLength), payload);
}

}  // namespace
