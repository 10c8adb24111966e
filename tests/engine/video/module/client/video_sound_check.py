# Added to a copy of the sample game by the video module's client test: plays video/chirp.avi (16 s,
# its track a chirp) with its sound, pauses it a second in, seeks it to 12.5 s, pauses it a second
# later and resumes it, lets it wrap round once (it loops) and pauses it a second into the new lap.
# It logs the picture's time at each step; the test holds those times against what SDL's disk driver
# recorded.
import time

import frame_counter
import game3d
import render

PAUSE = 0.3  # seconds each pause lasts
player = None
step = 0
resume_at = None
last_time = 0.0


def start():
    global player
    game3d.load_plugin('video.dll')
    import video
    player = video.videoplayer('video/chirp.avi', True)
    player.play = True
    print 'video sound: playing from %.3f' % player.cur_time
    render.logic = logic


def pause():
    global resume_at
    player.play = False
    print 'video sound: paused at %.3f' % player.cur_time
    resume_at = time.time() + PAUSE


def logic():
    global step, last_time
    frame_counter.logic()
    now = time.time()
    at = player.cur_time
    if step == 0 and at >= 1.0:
        pause()
        step = 1
    elif step == 1 and now >= resume_at:
        player.cur_time = 12.5
        print 'video sound: seek to %.3f' % player.cur_time
        step = 2
    elif step == 2 and at >= 13.5:
        pause()
        step = 3
    elif step == 3 and now >= resume_at:
        player.play = True
        print 'video sound: resumed at %.3f' % player.cur_time
        step = 4
    elif step == 4 and at < last_time:
        print 'video sound: wrapped to %.3f' % at
        step = 5
    elif step == 5 and at >= 1.0:
        pause()
        step = 6
    elif step == 6 and now >= resume_at:
        print 'video sound: done'
        step = 7
    last_time = at
