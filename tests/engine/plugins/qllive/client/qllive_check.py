# Added to a copy of the sample game by the live-stream module's client test: at start it loads
# zbqllive.dll and plays video/window.ts once with a qllive.player; once the player has a picture it makes a
# render.texture of the player's data provider and shows it over the whole window through the
# post-process stage "video" the test adds to the sample's pipeline; a few frames after the clip has ended
# it saves the window, which the test compares with ffmpeg's last picture of the clip. Without the player
# library nothing plays, and the game goes on.
import frame_counter
import game3d
import render

SHOWN_FRAMES = 5
player = None
texture = None
completed_at = None
frames = 0


def start():
    global player
    game3d.load_plugin('zbqllive.dll')
    import qllive
    player = qllive.player()
    player.video_ready_callback = ready
    player.video_complete_callback = completed
    player.error_callback = failed
    player.play_vod('res/video/window.ts')
    print 'qllive check: playing'
    render.logic = logic


def ready(played):
    print 'qllive check: ready %s' % (played is player)


def completed(played):
    global completed_at
    completed_at = frames
    print 'qllive check: completed at %d ms of %d' % (played.current_position, played.duration)


def failed(played):
    print 'qllive check: error'


def logic():
    global texture, frames
    frames += 1
    frame_counter.logic()
    if texture is None:
        provider = player.fetch_data_provider()
        if provider is not None:
            texture = render.texture('qllive_frame', data_provider=provider)
            print 'qllive check: texture of %dx%d' % provider.size
            render.set_post_process_input_texture('video_frame', texture)
            render.set_post_process_active('video', True)
    if completed_at is not None and frames == completed_at + SHOWN_FRAMES:
        print 'qllive check: saving %s' % render.save_screen_to_file('qllive_frame.png', render.IFF_PNG, True)
    if frames == 120:
        print 'qllive check: frame 120'
