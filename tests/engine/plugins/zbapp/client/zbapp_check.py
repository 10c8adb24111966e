# Added to a copy of the sample game by the orientation module's client test: at start it loads
# zbapp.dll and listens for orientation changes; on the 30th frame it asks for the portrait orientation.
# The log says what the request answered, every change the module reports and when 30 frames have
# passed since the request.
import frame_counter
import game3d
import render

REQUEST_FRAME = 30
frames = 0


def start():
    game3d.load_plugin('zbapp.dll')
    import zbapp
    zbapp.set_orient_changed_callback(changed)
    print 'zbapp check: started in %s' % (zbapp.current_directed_orient(),)
    render.logic = logic


def changed(orient, inverse):
    print 'zbapp check: orientation (%d, %s)' % (orient, inverse)


def logic():
    global frames
    frames += 1
    frame_counter.logic()
    if frames == REQUEST_FRAME:
        import zbapp
        print 'zbapp check: portrait asked, %s' % zbapp.request_orient(zbapp.PORTRAIT)
    if frames == REQUEST_FRAME + 30:
        print 'zbapp check: 30 frames after the request'
