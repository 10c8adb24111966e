# Added to a copy of the sample game by the voice module's client test: at start it records what the
# microphone (SDL's disk driver, a sox tone) hears as AMR for two seconds, stops, and plays the file
# back, printing the play states its callback hears.
import frame_counter
import game3d
import render
import time

# Seconds of the clock, not frames: a loaded machine runs fewer frames a second while the microphone
# goes on at its own pace.
RECORD_SECONDS = 2.0

# In the game's folder, the current one.
path = 'voice_check.amr'
recording = False
started = None


def on_voice(state, voice_id):
    print 'voice check: state (%d, %d)' % (state, voice_id)


def start():
    global recording, started
    game3d.load_plugin('voice.dll')
    import voice
    voice.set_voice_cb(on_voice)
    recording = voice.start_recording(path, 'amr', 1, 8000)
    started = time.time()
    print 'voice check: recording %s' % recording
    render.logic = logic


def logic():
    global recording
    frame_counter.logic()
    if recording and time.time() - started >= RECORD_SECONDS:
        import voice
        # A frame of a loaded machine can end well past the two seconds: the test compares with this.
        print 'voice check: recorded %.2f seconds' % (time.time() - started)
        voice.stop_recording()
        recording = False
        print 'voice check: playing %d' % voice.play_voice(path)
