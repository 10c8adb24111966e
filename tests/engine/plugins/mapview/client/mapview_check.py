# Added to a copy of the sample game by the map view's client test, whose loopback stand-in of the
# web-map service the game's options name: at start it loads zbmapview.dll, sets a key, asks where the
# player is and makes a view of the window's size; once the page answers it moves and zooms the view,
# shows the texture of the view's data provider over the whole window through the post-process stage
# "video" of the test's pipeline and saves the window a few frames later. It logs the view's centre and
# zoom whenever they change (the test drags the map and turns the wheel) and the position request's
# result.
import frame_counter
import game3d
import render

KEY = '0123456789abcdefABCDEF0123456789'
SHOWN_FRAMES = 30
view = None
texture = None
moved_at = None
shown_at = None
centre = None
zoom = None
frames = 0


def start():
    global view
    game3d.load_plugin('zbmapview.dll')
    import mapview
    mapview.set_key(KEY)
    mapview.set_request_coord_callback(heard)
    print 'mapview check: request %d' % mapview.request_coord()
    view = mapview.mapview()
    view.size = (960, 600)
    print 'mapview check: view of %dx%d' % view.size
    render.logic = logic


def heard(is_success, lat, lng, coord_type):
    print 'mapview check: coord %s %r %r %d' % (is_success, lat, lng, coord_type)


def logic():
    global texture, moved_at, shown_at, centre, zoom, frames
    frames += 1
    frame_counter.logic()
    location = view.location
    if moved_at is None and location is not None:
        view.location = (30.5, 120.25)
        view.zoom = 12
        moved_at = frames
        print 'mapview check: moved to %r at zoom %r' % (view.location, view.zoom)
        return
    if moved_at is not None and location != centre:
        centre = location
        print 'mapview check: centre %r %r' % centre
    if moved_at is not None and view.zoom != zoom:
        zoom = view.zoom
        print 'mapview check: zoom %r' % zoom
    if texture is None and moved_at is not None:
        provider = view.fetch_data_provider()
        if provider is not None:
            texture = render.texture('mapview_frame', data_provider=provider)
            print 'mapview check: texture of %dx%d' % provider.size
            render.set_post_process_input_texture('video_frame', texture)
            render.set_post_process_active('video', True)
            shown_at = frames
    if shown_at is not None and frames == shown_at + SHOWN_FRAMES:
        print 'mapview check: saving %s' % render.save_screen_to_file('mapview_frame.png', render.IFF_PNG, True)
