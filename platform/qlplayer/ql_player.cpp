/*
 * Plays sources on a thread of the player's own: the control methods store what is wanted under
 * mutex and signal wake, while Run waits for a source and Play decodes it, paces it and feeds the
 * callback. The counter generation goes up with each start, stop, refresh and release, and Play
 * gives up once it differs from the value it began with. Seeks and variant switches travel in
 * requests, taken as a whole on each turn of Play's loop. Callbacks run on the player's thread
 * without mutex held, so that they can call these methods.
 */
#include "platform/qlplayer/ql_player.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/qlplayer/media_source.h"
#include "platform/qlplayer/player_messages.h"

namespace qlplayer {

namespace {

// Seconds of playing between two progress messages.
constexpr double kProgressInterval = 0.25;
// A picture this close before the place sought counts as at it.
constexpr double kSeekTolerance = 0.001;
constexpr std::chrono::seconds kTimeJump{2};
// Pictures whose time falls back by no more than this keep the running clock.
constexpr double kTimeStepBack = 0.1;
constexpr const char kLiveAddressVariable[] = "QLPLAYER_LIVE_URL";

// Set by Run on its own thread and null elsewhere, so Release can tell a call made from inside a
// callback.
thread_local const QLPlayer* t_player = nullptr;

std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

QLPlayer::QLPlayer(TAMLORN_QL::ZAvizOZIdezirCallback* callback) : callback(callback) {
    thread = std::thread([this] { Run(); });
}

bool QLPlayer::OnThisPlayersThread() const { return t_player == this; }

// Reads the counter without mutex, so it can be asked from within a blocking libavformat call as
// well as under the lock.
bool QLPlayer::Ended(uint64_t playing) { return generation.load() != playing; }

void QLPlayer::Start(Source source) {
    std::lock_guard<std::mutex> guard(mutex);
    next = std::move(source);
    // Requests still pending were meant for the source before and must not reach the new one.
    requests = {};
    paused = false;
    generation.fetch_add(1);
    wake.notify_all();
}

// Without the environment variable the address is empty, and Play answers with kErrorOpen.
void QLPlayer::PlayLive(int32_t channel, const char* login) {
    // The login means nothing to the addresses this player opens; it is neither kept nor shown.
    Start({Kind::kStream, LiveChannelUrl(std::getenv(kLiveAddressVariable), channel), "", 0.0});
}

void QLPlayer::PlayVod(const char* url) { Start({Kind::kRecorded, Text(url), "", 0.0}); }

void QLPlayer::PlayUrl(const char* url, const char* src, const char* urs, const char* gameUid, const char* deviceId,
                       const char* vbr, const char* extraInfo) {
    Start({Kind::kStream, Text(url), Text(vbr), 0.0});
}

// A stop is an empty source put in place of the current one: the new generation ends the running
// Play.
void QLPlayer::Stop() { Start({}); }

void QLPlayer::Release() {
    {
        std::lock_guard<std::mutex> guard(mutex);
        quit = true;
        generation.fetch_add(1);
        wake.notify_all();
        // A thread cannot join itself, so a release from a callback leaves the deletion to the end
        // of Run.
        if (OnThisPlayersThread()) {
            ownsItself = true;
            return;
        }
    }
    // The lock is already given up here; the thread needs it to see quit and leave.
    thread.join();
    delete this;
}

float QLPlayer::GetVolume() {
    std::lock_guard<std::mutex> guard(mutex);
    return volume;
}

void QLPlayer::SetVolume(float newVolume) {
    std::lock_guard<std::mutex> guard(mutex);
    volume = newVolume;
}

void QLPlayer::Seek(float share) {
    std::lock_guard<std::mutex> guard(mutex);
    requests.seek = true;
    // The share is of the whole length: 0.25 of a 200 s recording is 50 s. A newer seek replaces
    // one not yet taken.
    requests.seekShare = std::clamp(static_cast<double>(share), 0.0, 1.0);
    wake.notify_all();
}

void QLPlayer::Pause() {
    std::lock_guard<std::mutex> guard(mutex);
    paused = true;
    wake.notify_all();
}

void QLPlayer::Resume() {
    std::lock_guard<std::mutex> guard(mutex);
    paused = false;
    wake.notify_all();
}

void QLPlayer::SetVbr(const char* vbr) {
    std::lock_guard<std::mutex> guard(mutex);
    requests.switchVariant = true;
    requests.variant = Text(vbr);
    // Kept with the source too, so that a later Refresh opens it with this variant.
    next.vbr = requests.variant;
    wake.notify_all();
}

void QLPlayer::Refresh() {
    std::lock_guard<std::mutex> guard(mutex);
    if (next.kind == Kind::kNone) {
        return;
    }
    // A recording goes on from its last position, a stream begins anew. Unlike Start, this leaves
    // paused as it is.
    next.from = next.kind == Kind::kRecorded ? position : 0.0;
    requests = {};
    generation.fetch_add(1);
    wake.notify_all();
}

void QLPlayer::SetLoopCount(int32_t count) {
    std::lock_guard<std::mutex> guard(mutex);
    // Zero and negative counts mean one play.
    loopCount = std::max<int32_t>(count, 1);
}

void QLPlayer::Run() {
    t_player = this;
    uint64_t seen = 0;
    for (;;) {
        Source source;
        uint64_t playing = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Comparing with seen catches a source set while Play was still busy, when nobody was
            // waiting for the signal.
            wake.wait(lock, [&] { return quit || generation.load() != seen; });
            if (quit) {
                break;
            }
            // Number and source are read under one lock, so they belong together.
            playing = seen = generation.load();
            source = next;
            position = source.from;
        }
        if (source.kind != Kind::kNone) {
            Play(source, playing);
        }
    }
    bool selfOwned = false;
    {
        std::lock_guard<std::mutex> guard(mutex);
        selfOwned = ownsItself;
    }
    if (selfOwned) {
        // Destroying a std::thread that is still joinable ends the process, so it is detached
        // first. Nothing may touch the object after the delete.
        thread.detach();
        delete this;
    }
}

// True when the time came undisturbed; false as soon as a pause, a request or a new generation
// needs the loop's attention.
bool QLPlayer::WaitUntil(Clock::time_point due, uint64_t playing) {
    std::unique_lock<std::mutex> lock(mutex);
    return !wake.wait_until(lock, due,
                            [&] { return Ended(playing) || paused || requests.seek || requests.switchVariant; });
}

void QLPlayer::Play(const Source& source, uint64_t playing) {
    // Lets a new generation break off a network read that is still waiting.
    MediaSource media([this, playing] { return Ended(playing); });
    if (source.url.empty() || !media.Open(source.url) || !media.Choose(source.vbr)) {
        if (!Ended(playing)) {
            callback->OnError(TAMLORN_QL::kErrorOpen);
        }
        return;
    }
    // A callback may have stopped the source (or released the player): nothing more is said of it then.
    auto tellVariants = [&] {
        if (Ended(playing)) {
            return;
        }
        std::vector<std::string> names;
        for (const Variant& variant : media.Variants()) {
            names.push_back(variant.name);
        }
        callback->OnMessage(VariantsMessage(media.Current(), names).c_str());
    };
    tellVariants();
    const double whole = media.Duration();
    const bool recorded = source.kind == Kind::kRecorded;
    // Pictures before showFrom are decoded and left out (a seek lands on the key frame before its place).
    double showFrom = 0.0;
    // A refresh goes on after the last picture shown.
    if (source.from > 0.0 && whole > 0.0 && media.Seek(source.from)) {
        // The loop drops pictures earlier than showFrom less one tolerance. After a last picture
        // at 12.48, those before 12.481 are left out, so it is not shown twice and one at 12.52 is
        // next.
        showFrom = source.from + 2 * kSeekTolerance;
    }
    Picture picture;
    bool holding = false;    // a decoded picture waits for its time
    bool setClock = true;    // the next picture shown sets the clock: first, after a seek, a pause, a loop
    bool reportNext = true;  // the next picture shown is reported at once
    double reported = 0.0;
    double shownLast = 0.0;
    int32_t plays = 1;
    Clock::time_point start;
    for (;;) {
        Requests asked;
        bool isPaused = false;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (Ended(playing)) {
                return;
            }
            asked = std::exchange(requests, {});
            isPaused = paused;
        }
        // The current variant's name, or one not in the list, changes nothing.
        if (asked.switchVariant && asked.variant != media.Current() &&
            std::any_of(media.Variants().begin(), media.Variants().end(),
                        [&](const Variant& variant) { return variant.name == asked.variant; })) {
            double at = 0.0;
            {
                std::lock_guard<std::mutex> guard(mutex);
                at = position;
            }
            if (!media.Choose(asked.variant)) {
                if (!Ended(playing)) {
                    callback->OnError(TAMLORN_QL::kErrorOpen);
                }
                return;
            }
            // Without a known length there is no seek, and the new variant goes on from where the
            // demuxer stands.
            if (whole > 0.0 && media.Seek(at)) {
                showFrom = at + 2 * kSeekTolerance;
            }
            // The picture held back belongs to the old variant.
            holding = false;
            setClock = true;
            tellVariants();
        }
        if (asked.seek && whole > 0.0) {
            const double target = asked.seekShare * whole;
            media.Seek(target);
            showFrom = target;
            holding = false;
            setClock = true;
            reportNext = true;
        }
        // With reportNext set one picture still gets through, so a seek made during a pause shows
        // its new place before the loop waits here.
        if (isPaused && !reportNext) {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return Ended(playing) || !paused || requests.seek || requests.switchVariant; });
            // The clock ran on during the pause; kept as it was, it would make the next pictures
            // overdue.
            setClock = true;
            continue;
        }
        if (!holding) {
            const MediaSource::Next next = media.Decode(picture);
            if (next == MediaSource::Next::kEnd) {
                int32_t loops = 1;
                {
                    std::lock_guard<std::mutex> guard(mutex);
                    loops = loopCount;
                }
                // With a loop count of 3 the source is rewound twice. The count is read at each
                // end, so a change made while playing still matters.
                if (recorded && plays < loops && media.Seek(0.0)) {
                    ++plays;
                    showFrom = 0.0;
                    setClock = true;
                    continue;
                }
                {
                    std::lock_guard<std::mutex> guard(mutex);
                    position = whole;
                }
                callback->OnMessage(ProgressMessage(whole, whole).c_str());
                // The progress callback just made may have stopped or replaced the source.
                if (!Ended(playing)) {
                    callback->OnMessage(CompletedMessage().c_str());
                }
                return;
            }
            if (next != MediaSource::Next::kPicture) {
                if (!Ended(playing) && next != MediaSource::Next::kInterrupted) {
                    callback->OnError(next == MediaSource::Next::kTooLarge ? TAMLORN_QL::kErrorFrameSize
                                                                           : TAMLORN_QL::kErrorRead);
                }
                return;
            }
            // After a seek to 50 with a key frame at 48, the pictures from 48 up to just before
            // 49.999 are decoded but not shown.
            if (picture.time < showFrom - kSeekTolerance) {
                continue;
            }
            holding = true;
        }
        const Clock::time_point now = Clock::now();
        const auto offset = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(picture.time));
        // A picture far from its time, or before the one shown last (a stream whose times jump, a decoder far
        // behind), sets the clock again.
        if (setClock || start + offset > now + kTimeJump || start + offset < now - kTimeJump ||
            picture.time < shownLast - kTimeStepBack) {
            // start is the moment at which time 0 would have been due: a picture at 50 s shown now
            // puts it 50 s back, and one at 50.04 is then due 40 ms from now.
            start = now - offset;
            setClock = false;
        } else if (!WaitUntil(start + offset, playing)) {
            // holding stays set, so the picture is kept for another try unless a seek or switch
            // discards it.
            continue;
        }
        holding = false;
        shownLast = picture.time;
        callback->OnVideoUpdated(picture.width, picture.height, picture.pixels.data());
        {
            std::lock_guard<std::mutex> guard(mutex);
            position = picture.time;
            if (Ended(playing)) {
                return;
            }
        }
        // A time below the last one reported comes from a loop or a seek backwards and is told at
        // once.
        if (reportNext || picture.time - reported >= kProgressInterval || picture.time < reported) {
            callback->OnMessage(ProgressMessage(picture.time, whole).c_str());
            reported = picture.time;
            reportNext = false;
        }
    }
}

}  // namespace qlplayer
