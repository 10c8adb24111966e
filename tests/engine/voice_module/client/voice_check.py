# Added to a copy of the sample game by the voice module's client test: at start it records what the
# microphone (SDL's disk driver, a sox tone) hears as AMR for two seconds, stops, and plays the file
# back, printing the play states its callback hears.
import frame_counter
import game3d
import render

RECORD_SECONDS = 2.0
FRAMES_PER_SECOND = 60

# In the game's folder, the current one.
path = 'voice_check.amr'
frames = 0
recording = False


def on_voice(state, voice_id):
    print 'voice check: state (%d, %d)' % (state, voice_id)


def start():
    global recording
    game3d.load_plugin('voice.dll')
    import voice
    voice.set_voice_cb(on_voice)
    recording = voice.start_recording(path, 'amr', 1, 8000)
    print 'voice check: recording %s' % recording
    render.logic = logic


def logic():
    global frames, recording
    frames += 1
    frame_counter.logic()
    if recording and frames >= RECORD_SECONDS * FRAMES_PER_SECOND:
        import voice
        voice.stop_recording()
        recording = False
        print 'voice check: playing %d' % voice.play_voice(path)
