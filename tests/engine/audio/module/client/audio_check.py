# Added to a copy of the sample game by the audio module's client test: at start it loads a scene
# content file with a speaker, sets the listener, plays a sound and a 3D event through the audio
# module; from frame 150 it mutes all sound, which must hold across focus changes, once SDL's disk
# driver has written what the test measures: 2.3 s from the start and a second of the speaker, which
# starts with the frame after the scene's load. On a loaded machine the driver falls behind the
# frames and the first frames come seconds late: a mute at frame 150 alone came before the speaker's
# measured stretch or in it.
import audio
import frame_counter
import math3d
import render

MUTE_FRAME = 150
# The driver's file (the test's SDL_DISKAUDIOFILE, beside the game's folder), float32 stereo at 48 kHz.
PLAYED_FILE = '../played.raw'
BYTES_PER_SECOND = 48000 * 2 * 4
MUTE_AFTER_START_SECONDS = 2.3
MUTE_AFTER_SPEAKER_SECONDS = 1.0
SPEAKER_FRAME = 2
frames = 0
played_at_start = None
played_at_speaker = None


def played():
    try:
        played_file = open(PLAYED_FILE, 'rb')
    except IOError:
        return 0
    try:
        played_file.seek(0, 2)
        return played_file.tell()
    finally:
        played_file.close()


def start(scene):
    global played_at_start
    played_at_start = played()
    loaded, layer = scene.load('scene/audio_content.scn')
    print 'audio check: content %s' % loaded
    audio.set_3d_listener(math3d.vector(0, 0, 0), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))
    print 'audio check: sound %s' % audio.play_sound('sound/tone440.wav')
    print 'audio check: event %s' % audio.play_event('sample/world/beep', 1.0, math3d.vector(3, 0, 4))
    render.logic = logic


def logic():
    global frames, played_at_speaker
    frames += 1
    frame_counter.logic()
    if frames == SPEAKER_FRAME:
        played_at_speaker = played()
    if frames >= MUTE_FRAME and not audio.is_mute():
        now = played()
        if now - played_at_start >= MUTE_AFTER_START_SECONDS * BYTES_PER_SECOND and \
                now - played_at_speaker >= MUTE_AFTER_SPEAKER_SECONDS * BYTES_PER_SECOND:
            audio.set_mute(True)
            print 'audio check: muted %s' % audio.is_mute()
