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


def on_capture_finish():
    # The client's screenshots of chosen frames (client/CaptureStart, CaptureInterval, CaptureCount in zubo.xml,
    # none by default) are written: where the hero stood in the first says what it shows.
    at = frame_counter.captured_at
    if at is not None:
        print 'sample: captured at frame %d, the hero at (%.3f, %.3f)' % (frame_counter.capture_frame, at[0], at[1])
