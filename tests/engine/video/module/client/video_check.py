# Added to a copy of the sample game by the video module's client test: at start it plays
# video/clip.avi with its sound track; once the clip has played a second it pauses, shows the
# player's texture in the window through the post-process stage "video" the test adds to the
# sample's pipeline, and a few frames later saves the window, which the test compares with
# ffmpeg's picture of the frame it logged.
import frame_counter
import game3d
import render

SHOWN_FRAMES = 3
player = None
paused_at = None
frames_shown = 0


def start():
    global player
    game3d.load_plugin('video.dll')
    import video
    player = video.videoplayer('video/clip.avi', True)
    player.loop = False
    player.play = True
    print 'video check: info %r' % (player.get_video_info(),)
    render.logic = logic


def logic():
    global paused_at, frames_shown
    frame_counter.logic()
    if paused_at is None and player.cur_time >= 1.0:
        player.play = False
        paused_at = player.cur_time
        print 'video check: frame %d' % int(paused_at * player.get_video_info()[2] + 1e-3)
        render.set_post_process_input_texture('video_frame', player.get_texture())
        render.set_post_process_active('video', True)
    elif paused_at is not None:
        frames_shown += 1
        if frames_shown == SHOWN_FRAMES:
            print 'video check: saving %s' % render.save_screen_to_file('video_frame.png', render.IFF_PNG, True)
