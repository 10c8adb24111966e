// A seek of a video's sound track to the first sound heard from the new place: the player's
// LocateCurTime on a clip opened with its track through the audio module (the track a stream of its own
// format on the sound library's stand-in, mixed without a device: the decoder seeks, with mpg123's own
// seek for MPEG and a frame offset for PCM, and decodes a first chunk), then one block mixed, against
// ffmpeg's -ss decode of the same track to nothing: libavformat's seek and libavcodec's decode up to the
// same time and a chunk's worth of samples past it, in this process, as "ffmpeg -ss T -i FILE -f null -"
// does to its input (the program itself reports its times to the millisecond only). The seeks go to
// 12.5 s and 2 s in turn, on the 16-second chirp clips.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/module/audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/video/module/video.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/stand_in_settings.h"
#include "platform/fmod/system_core.h"
#include "tests/engine/video/module/video_doubles.h"

namespace {

using zubo::EngineInterface;
using zubo::video::IVideoPlayer;
using zubo::video::Video;

constexpr float kTimes[] = {12.5f, 2.0f};
// The stand-in decodes this many frames of the track's own rate at a seek.
constexpr int kChunkFrames = 4096;

std::string Clip(int64_t pcm) { return std::string(ZUBO_VIDEO_FIXTURES) + (pcm ? "/chirp_pcm.avi" : "/chirp_mp3.avi"); }

void PlayerSeek(benchmark::State& state) {
    zubo::testing::EngineWideLog log;
    zubo::testing::TextureRenderer renderer;
    zubo::SetEngineInterface(EngineInterface::kRenderer, static_cast<zubo::render::IRenderer*>(&renderer));
    fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    {
        zubo::audio::Audio audio;
        audio.Init(32);
        zubo::SetEngineInterface(EngineInterface::kAudio, static_cast<zubo::audio::IAudio*>(&audio));
        Video::Instance().Init();
        IVideoPlayer* player = Video::Instance().CreateVideoPlayer(Clip(state.range(0)).c_str(), true);
        if (player == nullptr) {
            state.SkipWithError("the clip did not open");
        } else {
            player->SetPlay(true);
            std::vector<float> block(fmodstandin::kDspBlockFrames * 2);
            size_t turn = 0;
            for (auto _ : state) {
                player->LocateCurTime(kTimes[turn++ % 2]);
                fmodstandin::RenderMix(audio.GetFModSystem()->Core(), block.data(), fmodstandin::kDspBlockFrames);
                benchmark::DoNotOptimize(block.data());
            }
        }
        Video::Instance().Shutdown();
        audio.ReleaseAll();
    }
    zubo::ClearEngineInterfaces();
    fmodstandin::SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT);
}

// What "ffmpeg -ss" does to the input: the demuxer's seek to the time, then decoding from there, the
// samples before the time dropped, until a chunk's worth past it.
void LibavSeek(benchmark::State& state) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, Clip(state.range(0)).c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(input, nullptr) < 0) {
        state.SkipWithError("the clip did not open");
        return;
    }
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVStream* stream = input->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    size_t turn = 0;
    for (auto _ : state) {
        const double target = kTimes[turn++ % 2];
        const int64_t at = static_cast<int64_t>(target * AV_TIME_BASE);
        avformat_seek_file(input, -1, INT64_MIN, at, at, 0);
        avcodec_flush_buffers(decoder);
        const int64_t first = static_cast<int64_t>(target * decoder->sample_rate);
        int64_t decoded = 0;
        while (decoded < kChunkFrames && av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) {
                while (avcodec_receive_frame(decoder, frame) >= 0) {
                    const int64_t start =
                        av_rescale_q(frame->pts, stream->time_base, AVRational{1, decoder->sample_rate});
                    if (start + frame->nb_samples > first) {
                        decoded += start + frame->nb_samples - std::max(start, first);
                    }
                    benchmark::DoNotOptimize(frame->data[0]);
                }
            }
            av_packet_unref(packet);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
}

// 0: the MP3 track, 1: the PCM one.
BENCHMARK(PlayerSeek)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibavSeek)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
