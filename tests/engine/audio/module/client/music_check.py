# Added to a copy of the sample game by the scene music client test: it stands the listener inside
# the scene's market area, loads a scene file holding an effect with both sound kinds, and reports the
# changes of music area the scene tells the game module of. At frame 120 it walks the listener into
# the plaza, at frame 240 it is done.
import audio
import frame_counter
import game
import math3d
import render

frames = 0


def area_changed(previous, name):
    print 'music check: area %r -> %r' % (previous, name)


def start(scene):
    game.onScnAreaChanged = area_changed
    loaded, layer = scene.load('scene/music_fx.scn')
    print 'music check: effects %s' % loaded
    audio.set_3d_listener(math3d.vector(5, 0, 5), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))
    render.logic = logic


def logic():
    global frames
    frames += 1
    frame_counter.logic()
    if frames == 120:
        audio.set_3d_listener(math3d.vector(25, 0, 5), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))
    if frames == 240:
        print 'music check: done'
