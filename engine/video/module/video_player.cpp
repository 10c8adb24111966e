/*
 * Plays one AVI file by turning elapsed clock time into a position, the position into a frame
 * index, and the frame into texture pixels. Open prepares the streams, decoder, texture and sound
 * track; Update then drives playback, with ShowFrame and DecodeThrough feeding the decoder the
 * frames it needs in order. `baseTime` and `startTick` anchor the clock, while `decodedFrame` and
 * `shownFrame` separately record where the decoder and the texture stand. Destroy ends the player,
 * including one whose Open failed.
 */
#include "engine/video/module/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/video/module/video.h"
#include "engine/zbimage/pixel_format.h"
#include "platform/avifile/avifile.h"

namespace zubo::video {
namespace {

// Forward jumps up to this many frames decode the frames in between; longer ones and backward ones
// start again from the nearest key frame.
constexpr int64_t kMaxSkippedFrames = 9;
// Zeroed bytes behind a compressed frame, for a decoder that reads a little past its end.
constexpr size_t kReadPadding = 64;
// A time that lands on a frame's start stays on that frame after its trip through a float.
constexpr double kFrameTolerance = 1e-3;

constexpr int32_t kBytesPerPixel = 3;
// The most a track without pictures may stray from its clock, in seconds.
constexpr double kSoundOnlyFrameTime = 0.04;

}  // namespace

VideoPlayer::VideoPlayer(Video& manager) : manager(manager) { AVIFileInit(); }

// Reached through Destroy, after the streams and the file are released, because AVIFileExit gives
// up the library that AVIFileInit in the constructor took hold of.
VideoPlayer::~VideoPlayer() {
    AVIFileExit();
    if (detach != nullptr) {
        detach(scriptObject);
    }
    manager.Forget(this);
}

// A failing step returns at once and leaves what was already opened in the members; the caller
// must then call Destroy, which releases whatever is set.
bool VideoPlayer::Open(const std::string& path, bool audioWanted, render::IRenderer* renderer, audio::IAudio* audio) {
    const HRESULT opened = AVIFileOpen(&file, path.c_str(), OF_READ, nullptr);
    if (opened != AVIERR_OK) {
        common::LogError("AVIFileOpen %s failed, error code: %d", path.c_str(), opened);
        return false;
    }
    fileName = path;
    AVIFILEINFO info{};
    const HRESULT described = AVIFileInfo(file, &info, sizeof(info));
    if (described != AVIERR_OK) {
        common::LogError("AVIFileInfo failed, error code: %d", described);
        return false;
    }
    width = static_cast<int32_t>(info.dwWidth);
    height = static_cast<int32_t>(info.dwHeight);
    const HRESULT found = AVIFileGetStream(file, &videoStream, streamtypeVIDEO, 0);
    // AVIERR_NODATA means the file has no video stream, which is accepted: `videoStream` stays
    // null and the player runs on sound alone.
    if (found != AVIERR_OK && found != AVIERR_NODATA) {
        common::LogError("AVIFileGetStream get video stream failed, error code: %d", found);
        return false;
    }
    if (videoStream != nullptr && !OpenVideo(renderer)) {
        return false;
    }
    withAudio = audioWanted;
    if (!withAudio) {
        return true;
    }
    if (!track.Open(file, fileName, audio)) {
        return false;
    }
    if (videoStream != nullptr) {
        track.SetPicture(static_cast<double>(endSample) / samplesPerSecond, 1.0 / samplesPerSecond);
    } else {
        track.SetPicture(0.0, kSoundOnlyFrameTime);
    }
    track.SetLoop(loop);
    return true;
}

bool VideoPlayer::OpenVideo(render::IRenderer* renderer) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        common::LogError("video %s has pictures of %dx%d: only 1 to %d pixels a side are played", fileName.c_str(),
                         width, height, kMaxPictureSide);
        return false;
    }
    AVISTREAMINFO stream{};
    if (AVIStreamInfo(videoStream, &stream, sizeof(stream)) != AVIERR_OK || stream.dwRate == 0 || stream.dwScale == 0) {
        common::LogError("video stream of %s has no frame rate", fileName.c_str());
        return false;
    }
    // The rate is a fraction: 30000 / 1001 gives 29.97 frames per second, kept exact for timing,
    // while `frameRate` is rounded to 30 for display.
    samplesPerSecond = static_cast<double>(stream.dwRate) / stream.dwScale;
    frameRate = static_cast<int32_t>(std::lround(samplesPerSecond));
    firstSample = AVIStreamStart(videoStream);
    // One past the last frame: a stream that starts at 0 with 250 frames has endSample 250 and
    // last frame 249.
    endSample = firstSample + AVIStreamLength(videoStream);
    if (endSample <= firstSample) {
        common::LogError("video stream of %s has no frames", fileName.c_str());
        return false;
    }
    int32_t error = 0;
    if (!decoder.Create(width, height, &error)) {
        common::LogError("xvid_decore XVID_DEC_CREATE failed, error code %d", error);
        return false;
    }
    // Room for one uncompressed picture plus the padding: 320x240 gives 230400 + 64 = 230464
    // bytes. Reads are limited to the part before the padding, which therefore stays zero.
    readBuffer.assign(static_cast<size_t>(width) * height * kBytesPerPixel + kReadPadding, 0);
    // The first picture's header tells the size the stream's pictures really have.
    const LONG first = AVIStreamFindSample(videoStream, static_cast<LONG>(firstSample), FIND_NEXT | FIND_ANY);
    LONG bytes = 0;
    // Only a header that was read and then rejected fails the open; a first picture that cannot be
    // found or read does not.
    if (first >= 0 &&
        AVIStreamRead(videoStream, first, 1, readBuffer.data(), static_cast<LONG>(readBuffer.size() - kReadPadding),
                      &bytes, nullptr) == AVIERR_OK &&
        !decoder.ReadHeader(readBuffer.data(), bytes)) {
        if (decoder.IsRefused()) {
            common::LogError("video %s has pictures of %dx%d where the file says %dx%d", fileName.c_str(),
                             decoder.RefusedWidth(), decoder.RefusedHeight(), width, height);
        } else {
            common::LogError("video %s: Xvid finds no MPEG-4 part 2 header in its first picture", fileName.c_str());
        }
        return false;
    }
    std::fill(readBuffer.begin(), readBuffer.end(), 0);
    texture = renderer != nullptr ? renderer->CreateEmptyTexture(fileName.c_str(), width, height,
                                                                 image::PixelFormat::R8G8B8.value, false, 1, 0, 0)
                                  : nullptr;
    if (texture == nullptr) {
        common::LogError("CreateTextureEmpty failed");
        return false;
    }
    return true;
}

void VideoPlayer::Destroy() {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    if (videoStream != nullptr) {
        AVIStreamRelease(videoStream);
        videoStream = nullptr;
    }
    track.Release();
    if (file != nullptr) {
        AVIFileRelease(file);
        file = nullptr;
    }
    decoder.Destroy();
    // No member may be touched after this. The destructor detaches the script object and leaves
    // the manager's live set, which is what lets Video::Shutdown loop until the set is empty.
    delete this;
}

bool VideoPlayer::GetVideoInfo(VideoInfo* info) {
    if (file == nullptr || videoStream == nullptr || info == nullptr) {
        return false;
    }
    info->fileName = fileName.c_str();
    info->width = width;
    info->height = height;
    info->frameRate = frameRate;
    return true;
}

bool VideoPlayer::DecodeFrame(int32_t index, void* buffer, int32_t size) {
    if (videoStream == nullptr || buffer == nullptr ||
        static_cast<int64_t>(size) < static_cast<int64_t>(width) * height * kBytesPerPixel || !InStream(index)) {
        return false;
    }
    // Moves the same decoder that playback uses, so `decodedFrame` changes and the next shown
    // frame continues from here or goes back to a key frame.
    return DecodeThrough(index, static_cast<uint8_t*>(buffer), width * kBytesPerPixel);
}

void VideoPlayer::SetPlay(bool play) {
    // Playing on keeps the clock and the sound as they run.
    if (play && playing) {
        return;
    }
    // Time is counted from this anchor. Paused at 2.5 s and resumed at tick 10000, the player is
    // at 2.5 + 0.4 = 2.9 s when Update comes with tick 10400.
    baseTime = currentTime;
    if (play) {
        startTick = manager.TickCount();
    }
    playing = play;
    laps = 0;
    if (withAudio) {
        if (play) {
            track.Play(currentTime, startTick);
        } else {
            track.Pause();
        }
    }
}

void VideoPlayer::SetLoop(bool on) {
    loop = on;
    if (withAudio) {
        track.SetLoop(on);
    }
}

void VideoPlayer::LocateCurTime(float seconds) {
    if (videoStream != nullptr) {
        // Snaps to the start of the frame: at 25 frames per second, 1.03 s falls in frame 25 and
        // becomes 1.0 s.
        currentTime = static_cast<float>(static_cast<double>(FrameAt(seconds)) / samplesPerSecond);
    } else {
        currentTime = seconds > 0.0f ? seconds : 0.0f;
    }
    // The sound starts again at the new time with the picture.
    SetPlay(false);
    // The pause before this is needed: on a running player SetPlay(true) returns early and would
    // not take the new time as its base.
    SetPlay(true);
}

void VideoPlayer::SetScriptObject(void* object, DetachFunction routine) {
    scriptObject = object;
    detach = object != nullptr ? routine : nullptr;
}

void VideoPlayer::Update(uint32_t now) {
    if (!playing) {
        return;
    }
    // The unsigned difference stays right when the tick count wraps: from 4294967000 to 704 it is
    // 1000 ms, thus 1 second.
    double position = baseTime + static_cast<uint32_t>(now - startTick) * 0.001;
    bool wrapped = false;
    // Without a video stream there is no known end here, so the position simply runs on.
    if (videoStream != nullptr && position * samplesPerSecond > static_cast<double>(endSample)) {
        const double duration = static_cast<double>(endSample) / samplesPerSecond;
        if (loop) {
            // The clock counts on from the last play: a wrap is a new lap of it.
            const int64_t lap = static_cast<int64_t>(position / duration);
            // True only on the first update of a new lap. With a duration of 10 s, position 23 is
            // lap 2 at 3 s; at 23.04 the lap is still 2, so the sound is followed and not wrapped
            // again.
            wrapped = lap != laps;
            laps = lap;
            position = std::fmod(position, duration);
        } else {
            position = duration;
            playing = false;
        }
    }
    currentTime = static_cast<float>(position);
    if (withAudio) {
        if (!playing) {
            track.Stop();
        } else if (wrapped) {
            track.Wrap(currentTime, now);
        } else {
            track.Follow(currentTime, now);
        }
    }
    // The update that ends playback draws nothing, so the last picture stays on the texture.
    if (playing && videoStream != nullptr) {
        const int64_t index = FrameAt(position);
        if (index != shownFrame) {
            ShowFrame(index);
        }
    }
}

int64_t VideoPlayer::FrameAt(double seconds) const {
    // The tolerance lifts a product of 7.9995 to 8.0005 and so to frame 8, while 7.998 stays in
    // frame 7.
    const double frame = std::floor(seconds * samplesPerSecond + kFrameTolerance);
    // Written as a negation so that NaN also ends up at the first frame.
    if (!(frame >= static_cast<double>(firstSample))) {
        return firstSample;
    }
    return frame > static_cast<double>(endSample) ? endSample : static_cast<int64_t>(frame);
}

bool VideoPlayer::HasPicture(int64_t sample) {
    LONG bytes = 0;
    // A null buffer asks only for the size of the sample; zero bytes mark a dropped frame.
    if (AVIStreamRead(videoStream, static_cast<LONG>(sample), 1, nullptr, 0, &bytes, nullptr) != AVIERR_OK ||
        bytes == 0) {
        return false;
    }
    // A compressed frame larger than an uncompressed picture does not fit the read buffer and is
    // skipped, with one warning per player.
    if (static_cast<size_t>(bytes) > readBuffer.size() - kReadPadding) {
        if (!oversizeLogged) {
            common::LogWarning("video %s: frame %lld holds %d bytes, more than a picture's, and is skipped",
                               fileName.c_str(), static_cast<long long>(sample), bytes);
            oversizeLogged = true;
        }
        return false;
    }
    return decoder.IsCreated();
}

void VideoPlayer::ShowFrame(int64_t index) {
    // A frame without a picture of its own (a dropped frame, one past the end) keeps the one shown.
    if (!InStream(index) || !HasPicture(index)) {
        // A dropped frame counts as shown, so Update does not ask for it again.
        shownFrame = InStream(index) ? index : shownFrame;
        return;
    }
    void* pixels = nullptr;
    uint32_t pitch = 0;
    if (!texture->Lock(&pixels, &pitch, false, 0, 0, nullptr, 0)) {
        // `shownFrame` is left alone, so the next update tries this frame again.
        return;
    }
    DecodeThrough(index, static_cast<uint8_t*>(pixels), static_cast<int32_t>(pitch));
    texture->Unlock(0, 0);
    shownFrame = index;
}

// Decodes what the wanted frame depends on, then the frame itself. With decodedFrame 10, index 20
// decodes 11 to 19 without output; index 21 looks for a key frame instead. Key frame 15 starts
// there, but key frame 5 continues from 11, as the decoder is already past it. Asking for 10 again
// goes back to a key frame, since the decoder cannot repeat a frame.
bool VideoPlayer::DecodeThrough(int64_t index, uint8_t* pixels, int32_t stride) {
    int64_t from = decodedFrame + 1;
    if (index <= decodedFrame || index > decodedFrame + kMaxSkippedFrames + 1) {
        const LONG key = AVIStreamFindSample(videoStream, static_cast<LONG>(index), FIND_PREV | FIND_KEY);
        from = key >= 0 ? key : firstSample;
        // Past that key frame the decoder already stands on the way to the index.
        if (decodedFrame >= from && decodedFrame < index) {
            from = decodedFrame + 1;
        }
    }
    for (LONG sample = AVIStreamFindSample(videoStream, static_cast<LONG>(from), FIND_NEXT | FIND_ANY);
         sample >= 0 && sample < index; sample = AVIStreamFindSample(videoStream, sample + 1, FIND_NEXT | FIND_ANY)) {
        DecodeSample(sample, nullptr, 0, false);
    }
    const bool decoded = DecodeSample(index, pixels, stride, true);
    // Recorded even when decoding failed, so the next forward request goes on from the following
    // frame.
    decodedFrame = index;
    return decoded;
}

bool VideoPlayer::DecodeSample(int64_t sample, uint8_t* pixels, int32_t stride, bool display) {
    if (!HasPicture(sample)) {
        return false;
    }
    LONG bytes = 0;
    if (AVIStreamRead(videoStream, static_cast<LONG>(sample), 1, readBuffer.data(),
                      static_cast<LONG>(readBuffer.size() - kReadPadding), &bytes, nullptr) != AVIERR_OK) {
        return false;
    }
    const bool decoded = decoder.Decode(readBuffer.data(), bytes, pixels, stride, display);
    // The flag limits this to one message per player, however many frames follow.
    if (decoder.IsRefused() && !refusalLogged) {
        common::LogError("video %s has pictures of %dx%d where the file says %dx%d", fileName.c_str(),
                         decoder.RefusedWidth(), decoder.RefusedHeight(), width, height);
        refusalLogged = true;
    }
    return decoded;
}

}  // namespace zubo::video
