#include "zorodero/zlib/compressor.h"

#include <zlib.h>

#include <climits>

#include "zorodero/common/cache_log_stream.h"

namespace async {
namespace {

constexpr int kInflateWindowBits = 15;
constexpr size_t kGrowStep = 1024;
constexpr size_t kFlushRoom = 256;

const char* zlib_message(const z_stream& stream, int code, const char* context) {
    if (stream.msg != nullptr) {
        return stream.msg;
    }
    switch (code) {
        case Z_VERSION_ERROR:
            return "zlib version mismatch";
        case Z_BUF_ERROR:
            return "incomplete or truncated stream";
        case Z_MEM_ERROR:
            return "can not allocate memory for compress";
        case Z_DATA_ERROR:
            return "invalid input data";
        case Z_STREAM_ERROR:
            return "inconsistent stream state";
        default:
            return context;
    }
}

void zlib_error(const z_stream& stream, int code, const char* context) {
    ZORODERO_LOG("ERROR") << "async::zlib_error" << ' ' << zlib_message(stream, code, context);
}

}  // namespace

struct zlib_compressor::streams {
    z_stream deflater{};
    z_stream inflater{};
    bool deflating = false;
    bool inflating = false;
    // The receiving side's output piece, kept between blocks (only that side touches it).
    std::string piece;
};

zlib_compressor::zlib_compressor(int windowBits, int memLevel) : streams_(std::make_unique<streams>()) {
    const int deflated =
        deflateInit2(&streams_->deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY);
    if (deflated == Z_OK) {
        streams_->deflating = true;
    } else {
        zlib_error(streams_->deflater, deflated, "unknowed zlib error");
    }
    const int inflated = inflateInit2(&streams_->inflater, kInflateWindowBits);
    if (inflated == Z_OK) {
        streams_->inflating = true;
    } else {
        zlib_error(streams_->inflater, inflated, "unknowed zlib error");
    }
}

zlib_compressor::~zlib_compressor() {
    if (streams_->deflating) {
        deflateEnd(&streams_->deflater);
    }
    if (streams_->inflating) {
        inflateEnd(&streams_->inflater);
    }
}

bool zlib_compressor::compress(std::string& out, std::string_view in) {
    out.clear();
    if (in.empty()) {
        return true;
    }
    z_stream& stream = streams_->deflater;
    if (!streams_->deflating || in.size() > UINT_MAX) {
        zlib_error(stream, Z_STREAM_ERROR, "while compressing");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    // The frame without a flush, then the sync flush, as the peers' streams expect them.
    size_t produced = 0;
    out.resize(in.size() + 256 + in.size() / 1000);
    for (int flush : {Z_NO_FLUSH, Z_SYNC_FLUSH}) {
        if (flush == Z_SYNC_FLUSH && out.size() - produced < kFlushRoom) {
            out.resize(produced + kFlushRoom);
        }
        for (;;) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            stream.avail_out = static_cast<uInt>(out.size() - produced);
            const int result = deflate(&stream, flush);
            produced = out.size() - stream.avail_out;
            if (result != Z_OK && result != Z_BUF_ERROR) {
                zlib_error(stream, result, flush == Z_NO_FLUSH ? "while compressing" : "while flushing");
                out.clear();
                return false;
            }
            if (result != Z_OK || stream.avail_out != 0) {
                break;
            }
            out.resize(out.size() + kGrowStep);
        }
    }
    out.resize(produced);
    return true;
}

inflate_outcome zlib_compressor::decompress(std::string_view in, const byte_sink& sink) {
    z_stream& stream = streams_->inflater;
    if (!streams_->inflating || in.size() > UINT_MAX) {
        zlib_error(stream, Z_STREAM_ERROR, "while decompressing");
        return {inflate_outcome::failed, 0};
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    const auto consumed = [&] { return in.size() - stream.avail_in; };
    std::string& piece = streams_->piece;
    piece.resize(kDecompressPiece);
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_out = static_cast<uInt>(piece.size());
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        const size_t produced = piece.size() - stream.avail_out;
        if (result != Z_OK && result != Z_BUF_ERROR && result != Z_STREAM_END) {
            zlib_error(stream, result, "while decompressing");
            return {inflate_outcome::failed, consumed()};
        }
        if (produced > 0) {
            const sink_reply reply = sink(std::string_view(piece.data(), produced));
            if (reply == sink_reply::refuse) {
                return {inflate_outcome::failed, consumed()};
            }
            if (reply == sink_reply::hold) {
                return {inflate_outcome::held, consumed()};
            }
        }
        // A finished stream takes nothing more: what follows its end is no part of it.
        if (result == Z_STREAM_END && stream.avail_in > 0) {
            zlib_error(stream, Z_DATA_ERROR, "while decompressing");
            return {inflate_outcome::failed, consumed()};
        }
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            return {inflate_outcome::done, in.size()};
        }
        if (result == Z_BUF_ERROR || result == Z_STREAM_END) {
            return {stream.avail_in == 0 ? inflate_outcome::done : inflate_outcome::failed, consumed()};
        }
    }
}

}  // namespace async
