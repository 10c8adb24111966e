# The HUD over the scene: the frame time, what the hero is doing and the gate's round trip in the
# top-left corner, a button in the bottom-right one that plays the chime through the audio module, and
# a panel in the top-right one where the video module plays a looping clip. The button and the panel
# are nodes of the UI's running scene; a touch inside the button plays the sound.
import time

import game3d
import render

import battle
import ping

BUTTON = (820.0, 40.0, 120.0, 36.0)  # left, bottom, width, height in the UI's points
PANEL = (812.0, 504.0)  # the video's left and bottom
LINES_AT = (16.0, 16.0)
LINE_HEIGHT = 18.0

lines = []
button = None
caption = None
player = None
listener = None
frame_times = []
last_frame = None


def start(scene):
    """Adds the button to the UI's running scene; scene: that scene."""
    global button, caption, listener
    import cc
    left, bottom, width, height = BUTTON
    texture = cc.Texture2D.createWithITexture(
        render.texture.create_color(int(width), int(height), 0xFF3070D0, 0))
    button = cc.Sprite.createWithTexture(texture)
    button.setAnchorPoint(cc.Vec2(0, 0))
    button.setPosition(left, bottom)
    scene.addChild(button, 10)
    size = cc.Director.getInstance().getWinSize()
    caption = render.text('Chime', 0xFFFFFFFF, left + 38.0, size.height - bottom - height + 10.0)
    for row in range(3):
        lines.append(render.text('', 0xFFFFFFFF, LINES_AT[0], LINES_AT[1] + row * LINE_HEIGHT))
    show_video(cc, scene)
    listener = cc.EventListenerTouchOneByOne.create()
    listener.setSwallowTouches(True)
    listener.setOnTouchBeganCallback(lambda touch, event: inside(touch.getLocation()))
    listener.setOnTouchEndedCallback(lambda touch, event: pressed())
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1)


def show_video(cc, scene):
    global player
    game3d.load_plugin('video.dll')
    import video
    player = video.videoplayer('video/life.avi', False)
    player.loop = True
    player.play = True
    panel = cc.Sprite.createWithTexture(cc.Texture2D.createWithITexture(player.get_texture()))
    panel.setAnchorPoint(cc.Vec2(0, 0))
    panel.setPosition(*PANEL)
    scene.addChild(panel, 10)
    width, height, rate = player.get_video_info()[:3]
    print 'sample: the video panel plays %dx%d at %d frames a second' % (width, height, rate)


def inside(at):
    left, bottom, width, height = BUTTON
    return left <= at.x <= left + width and bottom <= at.y <= bottom + height


def pressed():
    try:
        import audio
    except ImportError:
        # The engine makes the module only with a sound device.
        print 'sample: no sound device for the chime'
        return
    print 'sample: the chime plays %s' % audio.play_sound('sound/chime.wav')


def logic():
    global last_frame
    now = time.time()
    if last_frame is not None:
        frame_times.append(now - last_frame)
        del frame_times[:-60]
    last_frame = now
    if not lines:
        return
    average = sum(frame_times) / len(frame_times) * 1000.0 if frame_times else 0.0
    lines[0].set_text('frame %.1f ms' % average)
    lines[1].set_text('hero: %s' % battle.state())
    trip = ping.round_trip_ms
    lines[2].set_text('gate ping: %s' % ('%.1f ms' % trip if trip is not None else 'waiting'))
