# Window and system notices of the engine.
import frame_counter


def on_window_resize(width, height):
    print 'sample: window %dx%d' % (width, height)


def on_window_set_focus():
    print 'sample: focus'


def on_window_kill_focus():
    print 'sample: focus lost'


def on_key_msg(kind, key):
    if kind == 4:
        print 'sample: key %d down' % key


def on_exit():
    print 'sample: exit after %d frames' % frame_counter.frames
