/*
 * Checks a streaming zlib compressor against blocks made by Python's zlib, in both directions. The
 * expected frames form one continuous stream, so a test that works through them keeps one
 * compressor for the whole sequence, in order, and independent runs start from a fresh one.
 * Inflation hands its output to a sink in pieces, and the sink's reply decides whether it goes on,
 * pauses or fails. Further tests cover those replies, the size bounds, damaged input and refused
 * constructor parameters.
 */
#include "zorodero/zlib/compressor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace {

// A block may refer back to the plain text of earlier frames, so it inflates correctly only after
// the blocks before it.
struct CompressedFrame {
    std::string_view plain;
    std::string_view block;
};

// Python's zlib: one compressobj(-1, 8, 12, 5) stream, each frame sync-flushed.
const CompressedFrame kFrames[] = {
#include "zlib_expectations.inc"
};

// A window of 2^12 = 4096 bytes. Both values must equal the 12 and 5 the expected blocks were made
// with, or the byte-for-byte comparison fails.
constexpr int kWindowBits = 12;
constexpr int kMemLevel = 5;

// Inflates the blocks in order and joins the pieces; records the largest piece.
struct Inflated {
    bool ok = true;
    std::string bytes;
    size_t largestPiece = 0;
};

// The compressor comes by reference because its inflate state must carry over from one block to
// the next; callers pass one that has inflated nothing yet.
Inflated InflateAll(async::zlib_compressor& compressor, const std::vector<std::string>& blocks) {
    Inflated result;
    for (const std::string& block : blocks) {
        // Once a block ends in anything but done, the && skips decompress for the blocks after it,
        // so ok stays false and bytes keeps what came out until then.
        result.ok = result.ok && compressor
                                         .decompress(block,
                                                     [&](std::string_view piece) {
                                                         result.bytes.append(piece);
                                                         result.largestPiece =
                                                             std::max(result.largestPiece, piece.size());
                                                         return async::sink_reply::more;
                                                     })
                                         .status == async::inflate_outcome::done;
    }
    return result;
}

std::string AllPlain() {
    std::string plain;
    for (const CompressedFrame& frame : kFrames) {
        plain += frame.plain;
    }
    return plain;
}

TEST(ZlibCompressorTest, CompressesEachFrameAsPythonsStreamDoes) {
    async::zlib_compressor compressor(kWindowBits, kMemLevel);
    for (const CompressedFrame& frame : kFrames) {
        // The old content must be gone afterwards: compress replaces the output string and does
        // not append to it.
        std::string block = "stale";
        ASSERT_TRUE(compressor.compress(block, frame.plain));
        EXPECT_EQ(block, frame.block) << "frame of " << frame.plain.size() << " bytes";
        // The explicit length 4 is needed because the literal starts with zero bytes; measured as
        // a C string it would be empty, and the check would pass for any block.
        EXPECT_TRUE(block.ends_with(std::string_view("\0\0\xff\xff", 4)));
    }
}

TEST(ZlibCompressorTest, PythonsDecompressobjReadsTheStreamFrameByFrame) {
    async::zlib_compressor compressor(kWindowBits, kMemLevel);
    std::string stream;
    std::string sizes;
    for (const CompressedFrame& frame : kFrames) {
        std::string block;
        ASSERT_TRUE(compressor.compress(block, frame.plain));
        stream += block;
        // Each size carries its own leading space, so the list can be appended directly to the
        // command line. With sizes 10 and 7 the script reads bytes 0 to 9, then 10 to 16.
        sizes += " " + std::to_string(block.size());
    }
    const std::string path = zubo::testing::TempPath("zlib-stream");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(path, std::ios::binary).write(stream.data(), static_cast<std::streamsize>(stream.size()));
    // Each block inflated on its own, as it arrives: every frame must come out whole.
    const std::string script =
        "import sys, zlib\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "inflater, at = zlib.decompressobj(15), 0\n"
        "for size in map(int, sys.argv[2:]):\n"
        "    sys.stdout.buffer.write(inflater.decompress(data[at:at + size]))\n"
        "    at += size\n";
    const std::string scriptPath = zubo::testing::TempPath("zlib-read.py");
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(zubo::testing::CommandOutput(std::string(ZUBO_PYTHON3) + " " + scriptPath + " " + path + sizes),
              AllPlain());
}

TEST(ZlibCompressorTest, InflatesPythonsStreamPerFrameInOneBlockAndByteByByte) {
    std::string whole;
    std::vector<std::string> perFrame;
    for (const CompressedFrame& frame : kFrames) {
        whole += frame.block;
        perFrame.emplace_back(frame.block);
    }
    std::vector<std::string> byteByByte;
    for (char byte : whole) {
        // This is the count-and-character constructor: a string of one byte, zero bytes included.
        // Most such blocks complete nothing on their own, yet each must still report done.
        byteByByte.emplace_back(1, byte);
    }
    const std::vector<std::string> oneBlock{whole};
    const std::vector<std::string>* const splits[] = {&perFrame, &oneBlock, &byteByByte};
    for (const std::vector<std::string>* blocks : splits) {
        // Every split replays the stream from its header, so it needs an inflater that has seen
        // nothing.
        async::zlib_compressor compressor(kWindowBits, kMemLevel);
        const Inflated inflated = InflateAll(compressor, *blocks);
        EXPECT_TRUE(inflated.ok);
        EXPECT_EQ(inflated.bytes, AllPlain()) << blocks->size() << " blocks";
        EXPECT_LE(inflated.largestPiece, async::base_compressor::kDecompressPiece);
    }
}

TEST(ZlibCompressorTest, IncompressibleFrameGrowsOnlyByTheDeflateOverhead) {
    // Relies on the order of the included expectations: the frame at index 2 has to be the
    // incompressible one.
    const std::string_view random = kFrames[2].plain;
    async::zlib_compressor sender(kWindowBits, kMemLevel);
    std::string block;
    ASSERT_TRUE(sender.compress(block, random));
    // A fixed allowance plus a thousandth of the input: 10000 bytes may become at most 10000 + 256
    // + 10 = 10266.
    EXPECT_LE(block.size(), random.size() + 256 + random.size() / 1000);
    async::zlib_compressor receiver(kWindowBits, kMemLevel);
    EXPECT_EQ(InflateAll(receiver, {block}).bytes, random);
}

TEST(ZlibCompressorTest, SmallBlockInflatingFarBeyondItsSizeComesOutInBoundedPieces) {
    // 64 MiB of zeros in one frame: a block of some 64 KiB.
    async::zlib_compressor sender(kWindowBits, kMemLevel);
    const std::string zeros(64u << 20, '\0');
    std::string block;
    ASSERT_TRUE(sender.compress(block, zeros));
    // Makes sure the block really expands by more than 512 times, without which the piece bound
    // below would prove little.
    ASSERT_LT(block.size(), 128u * 1024);

    async::zlib_compressor receiver(kWindowBits, kMemLevel);
    size_t total = 0, pieces = 0;
    EXPECT_EQ(receiver
                  .decompress(block,
                              [&](std::string_view piece) {
                                  EXPECT_LE(piece.size(), async::base_compressor::kDecompressPiece);
                                  total += piece.size();
                                  ++pieces;
                                  return async::sink_reply::more;
                              })
                  .status,
              async::inflate_outcome::done);
    EXPECT_EQ(total, zeros.size());
    // A sink that refuses stops the inflation at once.
    async::zlib_compressor refused(kWindowBits, kMemLevel);
    size_t calls = 0;
    EXPECT_EQ(refused
                  .decompress(block,
                              [&](std::string_view) {
                                  // The first two calls answer more and the third refuses, so a
                                  // count of exactly 3 shows that the sink is not called again
                                  // after refusing.
                                  return ++calls < 3 ? async::sink_reply::more : async::sink_reply::refuse;
                              })
                  .status,
              async::inflate_outcome::failed);
    EXPECT_EQ(calls, 3u);
    // A sink that holds stops it where it is: the rest of the block, given again piece by held
    // piece, inflates to the whole, the output the last piece had no room for included.
    async::zlib_compressor held(kWindowBits, kMemLevel);
    // A view into block, which must stay unchanged while the loop trims the consumed bytes off the
    // front.
    std::string_view rest = block;
    size_t heldTotal = 0, rounds = 0;
    for (bool more = true; more; ++rounds) {
        const async::inflate_outcome outcome = held.decompress(rest, [&](std::string_view piece) {
            // A held piece counts as delivered. It is added here once and must not come again in
            // the next round, or the total would exceed the input.
            heldTotal += piece.size();
            return async::sink_reply::hold;
        });
        ASSERT_NE(outcome.status, async::inflate_outcome::failed);
        rest.remove_prefix(outcome.consumed);
        // The status ends the loop, not an empty rest, since output can still be waiting after the
        // last input byte was consumed.
        more = outcome.status == async::inflate_outcome::held;
        // Stops a decompressor that makes no progress from looping forever. With 4 pieces counted
        // above, rounds 0 to 5 are allowed.
        ASSERT_LT(rounds, pieces + 2);
    }
    EXPECT_EQ(heldTotal, zeros.size());
    EXPECT_TRUE(rest.empty());
}

TEST(ZlibCompressorTest, DamagedOrForeignBytesFailTheBlock) {
    const struct {
        const char* what;
        // Built with explicit lengths, because a block may contain zero bytes. The dictionary case
        // has a valid header checksum (0x78bb is a multiple of 31), so it is the dictionary flag
        // that fails it.
        std::string block;
    } cases[] = {
        {"no zlib header", std::string("\xff\xff\xff\xff", 4)},
        {"a preset dictionary asked for", std::string("\x78\xbb\x00\x00\x00\x01", 6)},
        {"a bad block type", std::string("\x78\x9c\x07", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        async::zlib_compressor compressor(kWindowBits, kMemLevel);
        EXPECT_EQ(compressor.decompress(c.block, [](std::string_view) { return async::sink_reply::more; }).status,
                  async::inflate_outcome::failed);
    }
}

TEST(ZlibCompressorTest, BytesAfterTheEndOfAFinishedStreamFailTheBlock) {
    // A whole zlib stream (header, data, end, checksum) followed by more bytes.
    const std::string finished("\x78\x9c\x4b\x04\x00\x00\x62\x00\x62", 9);  // zlib.compress(b"a")
    async::zlib_compressor compressor(kWindowBits, kMemLevel);
    std::string plain;
    auto keep = [&](std::string_view piece) {
        plain.append(piece);
        return async::sink_reply::more;
    };
    EXPECT_EQ(compressor.decompress(finished, keep).status, async::inflate_outcome::done);
    EXPECT_EQ(plain, "a");
    // Must be the same compressor, as the end of the stream is remembered there. The done above
    // only says that the block was taken, not that more may follow.
    EXPECT_EQ(compressor.decompress("more", keep).status, async::inflate_outcome::failed);
}

TEST(ZlibCompressorTest, RefusedParametersLeaveAStageThatFailsEveryFrame) {
    // 99 is far outside zlib's window range. The constructor reports nothing; the refusal shows at
    // compress, which returns false and empties the output.
    async::zlib_compressor compressor(99, kMemLevel);
    std::string block = "stale";
    EXPECT_FALSE(compressor.compress(block, "frame"));
    EXPECT_TRUE(block.empty());
}

}  // namespace
