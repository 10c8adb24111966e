#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace async {

// What a sink does with the plain bytes a stage hands it: takes them and asks for more, takes them
// and asks the stage to stop there for now, or refuses them (the stream is broken).
enum class sink_reply { more, hold, refuse };
using byte_sink = std::function<sink_reply(std::string_view)>;

// How far a stage took its input: all of it, or the first `consumed` bytes before a sink held
// (the rest, given again, goes on where it stopped), or it failed.
struct inflate_outcome {
    enum status_type { done, held, failed };
    status_type status = done;
    size_t consumed = 0;
};

// A sub-channel's compression stage. Sending and receiving use separate streams, so one thread may
// compress while another decompresses.
class base_compressor {
public:
    virtual ~base_compressor() = default;
    // Replaces out with the compressed form of one frame, flushed so that the peer can inflate the
    // frame whole; false (out empty) when the stream fails.
    virtual bool compress(std::string& out, std::string_view in) = 0;
    // Inflates one received block, handing the plain bytes to sink in pieces of at most
    // kDecompressPiece bytes; fails on a data error or when sink refuses a piece. After a hold the
    // rest of the block, empty or not, must be given again before the next block: the stream may
    // hold output the piece had no room for.
    virtual inflate_outcome decompress(std::string_view in, const byte_sink& sink) = 0;

    // Bounds what one piece of inflated output costs, whatever the block inflates to.
    static constexpr size_t kDecompressPiece = 64 * 1024;
};

// zlib streams that run on across frames: each frame ends with a sync flush (00 00 FF FF), and
// earlier frames serve as the dictionary of later ones. The deflate stream writes the zlib format
// with the given window; the inflate stream takes any zlib window.
class zlib_compressor : public base_compressor {
public:
    zlib_compressor(int windowBits, int memLevel);
    ~zlib_compressor() override;
    zlib_compressor(const zlib_compressor&) = delete;
    zlib_compressor& operator=(const zlib_compressor&) = delete;

    bool compress(std::string& out, std::string_view in) override;
    inflate_outcome decompress(std::string_view in, const byte_sink& sink) override;

private:
    struct streams;
    std::unique_ptr<streams> streams_;
};

}  // namespace async
