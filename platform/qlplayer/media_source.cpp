/*
 * Turns an address into a run of BGRA pictures: Open probes the container and lists its variants,
 * Choose opens a decoder for one of them, and Decode moves packets from demuxer to decoder until
 * Convert can fill a picture. One frame and one packet are reused throughout; packetWaiting marks
 * the packet as still owed to the decoder after a seek. Open must succeed before Choose, and
 * Choose before Decode or Seek. Times handed out are seconds counted from origin, the container's
 * own start time.
 */
#include "platform/qlplayer/media_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/qlplayer/zaviz_ozidezir.h"

namespace qlplayer {

namespace {

// A network source that sends nothing for this long has broken off (microseconds).
constexpr const char kReadTimeout[] = "15000000";
// A seek that lands after the key frame it needs goes back this far first, twice as far each time after.
constexpr double kFirstStepBack = 0.5;
// The attempts step back 0, 0.5, 1, 2, 4, 8, 16 and 32 seconds, so the last starts 32 seconds
// early.
constexpr int kSeekAttempts = 8;
// Packets a seek reads at most looking for a key frame.
constexpr int kKeyFrameSearch = 2000;

// A non-zero answer makes libavformat break off a blocking call with an error. opaque points at
// the shouldStop member, which must outlive the format context.
int AskToStop(void* opaque) { return (*static_cast<std::function<bool()>*>(opaque))() ? 1 : 0; }

// "720p", made unique among the names before it.
std::string VariantName(const AVStream& stream, const std::vector<Variant>& before) {
    const std::string base = std::to_string(stream.codecpar->height) + "p";
    std::string name = base;
    // Three 720-line streams become "720p", "720p-2" and "720p-3"; Choose finds a variant by its
    // name alone.
    for (int number = 2;; ++number) {
        const bool taken = std::any_of(before.begin(), before.end(), [&](const Variant& v) { return v.name == name; });
        if (!taken) {
            return name;
        }
        name = base + "-" + std::to_string(number);
    }
}

// Cover art also appears as a video stream, but holds a single still, so it does not count.
bool IsPicture(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
}

}  // namespace

MediaSource::MediaSource(std::function<bool()> shouldStop) : shouldStop(std::move(shouldStop)) {}

// Each of these calls accepts null, so a source whose Open failed halfway is torn down the same
// way.
MediaSource::~MediaSource() {
    CloseDecoder();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
}

bool MediaSource::Open(const std::string& url) {
    format = avformat_alloc_context();
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (format == nullptr || frame == nullptr || packet == nullptr) {
        return false;
    }
    // Set before the open, so that connecting can be given up as well as reading.
    format->interrupt_callback.callback = &AskToStop;
    format->interrupt_callback.opaque = &shouldStop;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rw_timeout", kReadTimeout, 0);
    const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    // Options that nothing consumed are left in the dictionary, which therefore has to be freed on
    // success and failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context when it fails.
        format = nullptr;
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        return false;
    }
    // The HLS demuxer makes a program of each variant; the first picture stream of a program
    // stands for it.
    for (unsigned p = 0; p < format->nb_programs; ++p) {
        const AVProgram& program = *format->programs[p];
        for (unsigned i = 0; i < program.nb_stream_indexes; ++i) {
            const int index = static_cast<int>(program.stream_index[i]);
            if (IsPicture(*format->streams[index])) {
                variants.push_back({VariantName(*format->streams[index], variants), index});
                break;
            }
        }
    }
    // A plain file usually has no programs. After this step variants holds at least one entry,
    // which the fallback in Choose relies on.
    if (variants.empty()) {
        const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (best < 0) {
            return false;
        }
        variants.push_back({VariantName(*format->streams[best], variants), best});
    }
    // Both values are in microseconds: a start_time of 1400000 gives an origin of 1.4, and a
    // picture stamped 1.4 s then has time 0.
    origin = format->start_time != AV_NOPTS_VALUE ? static_cast<double>(format->start_time) / AV_TIME_BASE : 0.0;
    duration = format->duration != AV_NOPTS_VALUE && format->duration > 0
                   ? static_cast<double>(format->duration) / AV_TIME_BASE
                   : 0.0;
    return true;
}

bool MediaSource::Choose(const std::string& name) {
    const Variant* chosen = nullptr;
    for (const Variant& variant : variants) {
        if (variant.name == name) {
            chosen = &variant;
        }
    }
    if (chosen == nullptr) {
        const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        for (const Variant& variant : variants) {
            if (variant.streamIndex == best) {
                chosen = &variant;
            }
        }
        // The best stream need not be one of those listed, so the first variant is the last
        // resort.
        if (chosen == nullptr) {
            chosen = &variants.front();
        }
    }
    // Only the chosen picture stream is read: an HLS playlist then fetches that variant's segments alone.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        format->streams[i]->discard = static_cast<int>(i) == chosen->streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    if (!OpenDecoder(chosen->streamIndex)) {
        return false;
    }
    // Set only once the decoder is open: after a failure it still holds the earlier name.
    current = chosen->name;
    return true;
}

bool MediaSource::OpenDecoder(int streamIndex) {
    CloseDecoder();
    const AVCodecParameters* parameters = format->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        return false;
    }
    decoder = avcodec_alloc_context3(codec);
    if (decoder == nullptr || avcodec_parameters_to_context(decoder, parameters) < 0) {
        return false;
    }
    // The decoder refuses larger pictures before it makes room for them.
    decoder->max_pixels = int64_t{TAMLORN_QL::kMaxFrameSide} * TAMLORN_QL::kMaxFrameSide;
    decoder->pkt_timebase = format->streams[streamIndex]->time_base;
    if (avcodec_open2(decoder, codec, nullptr) < 0) {
        return false;
    }
    stream = streamIndex;
    draining = false;
    return true;
}

void MediaSource::CloseDecoder() {
    // This also nulls the pointer, which Decode and Seek test before they do anything.
    avcodec_free_context(&decoder);
    stream = -1;
}

MediaSource::Next MediaSource::Decode(Picture& picture) {
    if (decoder == nullptr) {
        return Next::kBroken;
    }
    // The decoder is asked before anything is read, because one packet may yield several pictures
    // or none. EAGAIN means that it needs another packet.
    for (;;) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            return Convert(picture);
        }
        if (received == AVERROR_EOF) {
            return Next::kEnd;
        }
        if (received != AVERROR(EAGAIN)) {
            return shouldStop() ? Next::kInterrupted : Next::kBroken;
        }
        if (draining) {
            return Next::kEnd;
        }
        // The key frame packet found by SeekToKeyFrame goes in ahead of newly read ones; without
        // it the decoder would lack the picture the next ones build on.
        if (packetWaiting) {
            packetWaiting = false;
            avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            continue;
        }
        const int read = av_read_frame(format, packet);
        if (read == AVERROR_EOF) {
            // The null packet starts draining: the decoder gives out the pictures it held back for
            // reordering, then answers AVERROR_EOF.
            draining = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (read < 0) {
            // An interrupted read also comes back as an error; asking shouldStop tells a wanted
            // stop from a broken source.
            return shouldStop() ? Next::kInterrupted : Next::kBroken;
        }
        if (packet->stream_index == stream) {
            // A damaged packet is left out; the decoder picks up at the next one.
            avcodec_send_packet(decoder, packet);
        }
        av_packet_unref(packet);
    }
}

MediaSource::Next MediaSource::Convert(Picture& picture) {
    const int width = frame->width;
    const int height = frame->height;
    // max_pixels bounds only the product of the sides: with a limit of S, a picture 2S wide and
    // S/2 high passes there and is turned away here.
    if (width <= 0 || height <= 0 || width > TAMLORN_QL::kMaxFrameSide || height > TAMLORN_QL::kMaxFrameSide) {
        av_frame_unref(frame);
        return Next::kTooLarge;
    }
    // The old scaler is reused while size and format stay the same, else freed and replaced, so a
    // stream may change its size midway.
    scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                  AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
        av_frame_unref(frame);
        return Next::kBroken;
    }
    picture.width = width;
    picture.height = height;
    // A 1280 by 720 picture takes 3686400 bytes in rows of 5120. The cast comes first so that the
    // product is not reckoned in int.
    picture.pixels.resize(static_cast<size_t>(width) * height * 4);
    uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, pitches);
    // Stamps count in the stream's time base: 189000 at 1/90000 is 2.1 s, less an origin of 1.4
    // gives 0.7. A picture without a stamp gets 0.
    const int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    picture.time = stamp != AV_NOPTS_VALUE ? stamp * av_q2d(format->streams[stream]->time_base) - origin : 0.0;
    av_frame_unref(frame);
    return Next::kPicture;
}

bool MediaSource::SeekToKeyFrame(double seconds, double* keyTime) {
    const int64_t target = static_cast<int64_t>((origin + std::max(0.0, seconds)) * AV_TIME_BASE);
    // Stream -1 means the target is in AV_TIME_BASE units. The target is also the upper bound,
    // which asks for a landing at or before it.
    if (avformat_seek_file(format, -1, INT64_MIN, target, target, 0) < 0) {
        return false;
    }
    const double base = av_q2d(format->streams[stream]->time_base);
    // Packets of other streams count towards the bound too.
    for (int read = 0; read < kKeyFrameSearch; ++read) {
        if (av_read_frame(format, packet) < 0) {
            return false;
        }
        if (packet->stream_index == stream && (packet->flags & AV_PKT_FLAG_KEY) != 0) {
            // With neither stamp present the requested time is reported, and Seek then accepts the
            // landing.
            const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            *keyTime = stamp != AV_NOPTS_VALUE ? stamp * base - origin : seconds;
            packetWaiting = true;
            return true;
        }
        av_packet_unref(packet);
    }
    return false;
}

bool MediaSource::Seek(double seconds) {
    if (decoder == nullptr) {
        return false;
    }
    // Drops what the decoder kept from the old place and ends draining, so a seek also works after
    // the end was reached.
    avcodec_flush_buffers(decoder);
    draining = false;
    if (packetWaiting) {
        av_packet_unref(packet);
        packetWaiting = false;
    }
    // Not every demuxer lands on a key frame (MPEG-TS seeks by time alone): the decoder needs the key frame
    // at or before the place, so a landing after it goes back until one is found.
    double back = 0.0;
    // For a place at 10 s the tries start from 10, 9.5, 9, 8, 6, 2 and 0.
    for (int attempt = 0; attempt < kSeekAttempts; ++attempt) {
        const double from = std::max(0.0, seconds - back);
        double keyTime = 0.0;
        // The millisecond absorbs rounding of the stamps. From 0 a later key frame is accepted as
        // well, since nothing comes before it.
        if (SeekToKeyFrame(from, &keyTime) && (keyTime <= seconds + 0.001 || from == 0.0)) {
            return true;
        }
        if (packetWaiting) {
            av_packet_unref(packet);
            packetWaiting = false;
        }
        if (from == 0.0) {
            break;
        }
        back = back == 0.0 ? kFirstStepBack : back * 2.0;
    }
    // No key frame found: the pictures come from wherever the demuxer lands.
    const int64_t target = static_cast<int64_t>((origin + std::max(0.0, seconds)) * AV_TIME_BASE);
    return avformat_seek_file(format, -1, INT64_MIN, target, target, 0) >= 0;
}

}  // namespace qlplayer
