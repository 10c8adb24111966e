# Added to a copy of the sample game by the audio module's client test: at start it loads a scene
# content file with a speaker, sets the listener, plays a sound and a 3D event through the audio
# module; at frame 150 it mutes all sound, which must hold across focus changes.
import audio
import frame_counter
import math3d
import render

MUTE_FRAME = 150
frames = 0


def start(scene):
    loaded, layer = scene.load('scene/audio_content.scn')
    print 'audio check: content %s' % loaded
    audio.set_3d_listener(math3d.vector(0, 0, 0), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))
    print 'audio check: sound %s' % audio.play_sound('sound/tone440.wav')
    print 'audio check: event %s' % audio.play_event('sample/world/beep', 1.0, math3d.vector(3, 0, 4))
    render.logic = logic


def logic():
    global frames
    frames += 1
    frame_counter.logic()
    if frames == MUTE_FRAME:
        audio.set_mute(True)
        print 'audio check: muted %s' % audio.is_mute()
