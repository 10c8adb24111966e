# Added to a copy of the sample game by the voice module's client test: it records a second of what
# the microphone (SDL's disk driver) hears as WAV, then has the "tamlorn" recognizer (whose service
# the copy's zubo.xml points at the test's loopback server) recognize it and prints what its callback
# hears; and it stops a recording of the voice-chat bridge, whose callback hears of it at once.
import frame_counter
import game3d
import render

FRAMES = 60
# In the game's folder, the current one.
path = 'recognize_check.wav'
frames = 0
recording = False


def on_recognized(request_id, error_number, message, results):
    print 'recognize check: %r' % ((request_id, error_number, message, results),)


def on_record_finished(success, text, value, code):
    print 'qavoice check: %r' % ((success, text, value, code),)


def start():
    global recording
    game3d.load_plugin('voice.dll')
    import voice
    recording = voice.start_recording(path, 'wav', 1, 8000)
    print 'recognize check: recording %s' % recording
    game3d.load_plugin('qavoice.dll')
    import qavoice
    qavoice.addRecordFinishCallBack(on_record_finished)
    qavoice.stopRecord()
    render.logic = logic


def logic():
    global frames, recording
    frames += 1
    frame_counter.logic()
    if recording and frames >= FRAMES:
        import voice
        voice.stop_recording()
        recording = False
        recognizer = voice.get_recognizer('tamlorn')
        recognizer.initialize('a token', 'player 1')
        print 'recognize check: request %d' % recognizer.recognize(path, 'wav', 8000, 1, 'english', on_recognized)
