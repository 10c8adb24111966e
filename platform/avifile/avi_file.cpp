/*
 * Opens AVI files through FFmpeg's demuxer and turns each stream's index into a header and a
 * sample table. Open checks the path, lets the demuxer read the headers, restores a missing index
 * and then builds the streams, in that order, because each step uses what the one before it left.
 * Later reads skip the demuxer's packets: ReadPieces seeks to the chunks itself through the same
 * I/O context. Streams belong to their file and are freed with it, so each stream reference handed
 * out also counts as one on the file.
 */
#include "platform/avifile/avi_file.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/avifile/format_records.h"

namespace {

// Each chunk starts with its id and its little-endian size.
constexpr int64_t kChunkHeaderSize = 8;

DWORD StreamType(const AVCodecParameters& codec) {
    switch (codec.codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            return streamtypeVIDEO;
        case AVMEDIA_TYPE_AUDIO:
            return streamtypeAUDIO;
        default:
            return 0;
    }
}

// The limit is INT32_MAX, not the DWORD's own, because callers get some of these values back as a
// signed LONG: 3000000000 becomes 2147483647, and -5 becomes 0.
DWORD ClampToDword(int64_t value) { return static_cast<DWORD>(std::clamp<int64_t>(value, 0, INT32_MAX)); }

// The index's chunks that lie inside the file: a truncated file loses the chunks past its end.
std::vector<avifile::Chunk> ListChunks(AVStream& stream, int64_t fileSize) {
    std::vector<avifile::Chunk> chunks;
    const int count = avformat_index_get_entries_count(&stream);
    chunks.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(&stream, i);
        // The sizes are subtracted from the file size rather than added to the position, which
        // could overflow. In a file of 1000 bytes a chunk of 100 may start at 892 at the latest
        // (1000 - 8 - 100); one at 893 is dropped.
        if (entry == nullptr || entry->pos < 0 || entry->size < 0 ||
            entry->pos > fileSize - kChunkHeaderSize - entry->size) {
            continue;
        }
        // The timestamp goes along as the chunk's sample number, so a dropped chunk does not
        // renumber those after it.
        chunks.push_back(
            {entry->pos, static_cast<uint32_t>(entry->size), (entry->flags & AVINDEX_KEYFRAME) != 0, entry->timestamp});
    }
    return chunks;
}

std::unique_ptr<AviStream> MakeStream(AviFile& file, AVStream& source) {
    auto stream = std::make_unique<AviStream>();
    // A plain back pointer is enough: the file is on the heap, stays at this address and owns the
    // stream.
    stream->file = &file;
    const AVCodecParameters& codec = *source.codecpar;
    AVISTREAMINFO& info = stream->info;
    info.fccType = StreamType(codec);
    info.fccHandler = info.fccType == streamtypeVIDEO ? codec.codec_tag : 0;
    // Rate over scale gives samples per second: a time base of 1/25 becomes scale 1 and rate 25.
    info.dwScale = ClampToDword(source.time_base.num);
    info.dwRate = ClampToDword(source.time_base.den);
    const int64_t start = source.start_time != AV_NOPTS_VALUE ? std::max<int64_t>(source.start_time, 0) : 0;
    std::vector<avifile::Chunk> chunks = ListChunks(source, file.fileSize);
    // An audio stream whose header counts more samples than it has chunks holds samples of one
    // size, its block alignment; otherwise every chunk is one sample.
    uint32_t sampleSize = 0;
    // A header count of 44100 over 25 chunks with a block alignment of 4 gives a sample size of 4;
    // a count of 25 over 25 chunks leaves it 0.
    if (info.fccType == streamtypeAUDIO && codec.block_align > 0 &&
        source.nb_frames != static_cast<int64_t>(chunks.size())) {
        sampleSize = static_cast<uint32_t>(codec.block_align);
    }
    int64_t length = source.nb_frames;
    // Without a header count the length comes from the chunks: 4000 bytes at sample size 4 make
    // 1000 samples, while with one sample per chunk a last sample of 99 and a start of 0 make 100.
    if (length <= 0 && !chunks.empty()) {
        int64_t bytes = 0;
        for (const avifile::Chunk& chunk : chunks) {
            bytes += chunk.size;
        }
        length = sampleSize != 0 ? bytes / sampleSize : chunks.back().sample + 1 - start;
    }
    info.dwStart = ClampToDword(start);
    info.dwLength = ClampToDword(length);
    info.dwSampleSize = sampleSize;
    // Moves the chunks away, so the length has to be worked out before this.
    stream->samples = avifile::SampleTable(std::move(chunks), sampleSize, info.dwStart, info.dwLength);
    stream->formatRecord = avifile::MakeFormatRecord(codec);
    return stream;
}

// The index sits at the file's end: a cut file has none, and the demuxer builds one as it reads.
void RebuildLostIndex(AVFormatContext& format) {
    bool lost = false;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        // One stream that promises frames but has no index entry is enough, as the read below goes
        // through the whole file for all streams.
        lost = lost || (format.streams[i]->nb_frames > 0 && avformat_index_get_entries_count(format.streams[i]) == 0);
    }
    if (!lost) {
        return;
    }
    AVPacket* packet = av_packet_alloc();
    // The packets themselves are thrown away; reading them is what fills the index. The file
    // position ends up elsewhere, which does no harm because ReadPieces seeks before each read.
    while (packet != nullptr && av_read_frame(&format, packet) >= 0) {
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
}

bool CannotRead(int result) { return result == AVERROR(ENOENT) || result == AVERROR(EACCES); }

}  // namespace

AviFile::~AviFile() { avformat_close_input(&format); }

HRESULT AviFile::Open(const char* path, std::unique_ptr<AviFile>& opened) {
    std::string systemPath = path;
    std::replace(systemPath.begin(), systemPath.end(), '\\', '/');
    struct stat status {};
    // Directories, pipes and devices are turned away here, before FFmpeg tries to open them.
    if (stat(systemPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return AVIERR_FILEOPEN;
    }
    // A file name is a file: no other protocol of FFmpeg's is reached through it.
    systemPath.insert(0, "file:");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    auto file = std::make_unique<AviFile>();
    const int result = avformat_open_input(&file->format, systemPath.c_str(), av_find_input_format("avi"), &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and on
    // failure.
    av_dict_free(&options);
    if (result < 0) {
        return CannotRead(result) ? AVIERR_FILEOPEN : AVIERR_BADFORMAT;
    }
    // ListChunks and AVIStreamRead both measure against this size, so a file whose size is unknown
    // is refused.
    file->fileSize = file->format->pb != nullptr ? avio_size(file->format->pb) : -1;
    if (file->fileSize <= 0) {
        return AVIERR_FILEREAD;
    }
    // Has to come before MakeStream, which copies the index into the sample table.
    RebuildLostIndex(*file->format);
    file->info.dwStreams = file->format->nb_streams;
    for (unsigned i = 0; i < file->format->nb_streams; ++i) {
        AVStream& source = *file->format->streams[i];
        file->streams.push_back(MakeStream(*file, source));
        if (source.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // With several video streams the file reports the largest width and the largest
            // height, which may come from different streams.
            file->info.dwWidth = std::max(file->info.dwWidth, ClampToDword(source.codecpar->width));
            file->info.dwHeight = std::max(file->info.dwHeight, ClampToDword(source.codecpar->height));
        }
    }
    opened = std::move(file);
    return AVIERR_OK;
}

AviStream* AviFile::GetStream(DWORD type, LONG index) {
    for (const std::unique_ptr<AviStream>& stream : streams) {
        // The index goes down only on streams of the wanted type, since && stops at a mismatch.
        // With audio, video, audio, a request for audio 1 passes the first, skips the video and
        // returns the last.
        if (stream->info.fccType == type && index-- == 0) {
            ++stream->references;
            AddRef();
            return stream.get();
        }
    }
    return nullptr;
}

ULONG AviFile::Release() {
    // Kept in a local because the members are gone after the delete.
    const ULONG left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool AviFile::ReadPieces(const std::vector<avifile::ChunkPiece>& pieces, uint8_t* into) {
    AVIOContext* io = format->pb;
    for (const avifile::ChunkPiece& piece : pieces) {
        uint8_t header[kChunkHeaderSize];
        // The chunk's own header is read first and its size compared with the index, so an entry
        // that points at the wrong place fails instead of returning stray bytes.
        if (avio_seek(io, piece.chunk.position, SEEK_SET) < 0 ||
            avio_read(io, header, static_cast<int>(kChunkHeaderSize)) != kChunkHeaderSize) {
            return false;
        }
        // Put together byte by byte, whatever the machine's byte order: 10 27 00 00 in hex is
        // 10000.
        const uint32_t size = static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8) |
                              (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24);
        if (size != piece.chunk.size ||
            avio_seek(io, piece.chunk.position + kChunkHeaderSize + piece.offset, SEEK_SET) < 0 ||
            avio_read(io, into, static_cast<int>(piece.size)) != static_cast<int>(piece.size)) {
            return false;
        }
        // The pieces are packed without gaps, so the buffer must hold the sum of their sizes.
        // After a false return it may be partly filled.
        into += piece.size;
    }
    return true;
}
