# The HUD over the scene, nodes of the UI's running scene: the frame time, what the hero is doing and
# the gate's round trip in the top-left corner, a button in the bottom-right one that plays the chime
# through the audio module, and a panel in the top-right one where the video module plays a looping
# clip. Letting go of the button over it plays the sound. The HUD's nodes hang under one root the
# HUD holds, which follows the director to each new running scene.
import time

import game3d
import render

import battle
import ping

BUTTON = (820.0, 40.0, 120.0, 36.0)  # left, bottom, width, height in the UI's points
BUTTON_FRAME = 'hud_chime_button'
PANEL = (812.0, 504.0)  # the video's left and bottom
LINES_AT = (16.0, 584.0)  # the first line's left and top
LINE_HEIGHT = 18.0
FONT = ('DejaVu Sans', 13)

lines = []
root = None
button = None
player = None
frame_times = []
last_frame = None
frames = 0
first_frame = None


def show_from(frame):
    """The HUD shows from the logic frame given on."""
    global first_frame
    first_frame = frame


def start(scene):
    """Adds the HUD to the UI's running scene; scene: that scene."""
    global root
    import cc
    root = cc.Node.create()
    root.retain()
    scene.addChild(root, 10)
    root.addChild(chime_button(cc))
    show_video(cc)
    # The lines change their text as the game runs: drawn after the rest.
    for row in range(3):
        line = text(cc, '')
        line.setAnchorPoint(cc.Vec2(0, 1))
        line.setPosition(LINES_AT[0], LINES_AT[1] - row * LINE_HEIGHT)
        root.addChild(line, 2)
        lines.append(line)


def chime_button(cc):
    """A widget button over a small colour picture stretched to its size; it shrinks while held and
    plays the chime when let go over it."""
    global button
    import ccui
    left, bottom, width, height = BUTTON
    frames = cc.SpriteFrameCache.getInstance()
    if frames.getSpriteFrame(BUTTON_FRAME) is None:
        texture = cc.Texture2D.createWithITexture(render.texture.create_color(8, 4, 0xFF3070D0, 0))
        frames.addSpriteFrame(cc.SpriteFrame.createWithTexture(texture, cc.Rect(0, 0, 8, 4)), BUTTON_FRAME)
    button = ccui.Button.create(BUTTON_FRAME, '', '', ccui.WIDGET_TEXTURERESTYPE_PLIST)
    button.setScale9Enabled(True)
    button.setContentSize(cc.Size(width, height))
    button.setAnchorPoint(cc.Vec2(0, 0))
    button.setPosition(left, bottom)
    button.setTitleFontName(FONT[0])
    button.setTitleFontSize(FONT[1])
    button.setTitleText('Chime')
    button.addTouchEventListener(lambda sender, event: pressed() if event == ccui.TOUCH_EVENT_ENDED else None)
    return button


def text(cc, words):
    return cc.Label.createWithSystemFont(words, FONT[0], FONT[1])


def show_video(cc):
    global player
    game3d.load_plugin('video.dll')
    import video
    player = video.videoplayer('video/life.avi', False)
    player.loop = True
    player.play = True
    panel = cc.Sprite.createWithTexture(cc.Texture2D.createWithITexture(player.get_texture()))
    panel.setAnchorPoint(cc.Vec2(0, 0))
    panel.setPosition(*PANEL)
    root.addChild(panel)
    width, height, rate = player.get_video_info()[:3]
    print 'sample: the video panel plays %dx%d at %d frames a second' % (width, height, rate)


def pressed():
    try:
        import audio
    except ImportError:
        # The engine makes the module only with a sound device.
        print 'sample: no sound device for the chime'
        return
    print 'sample: the chime plays %s' % audio.play_sound('sound/chime.wav')


def follow_the_running_scene():
    import cc
    running = cc.Director.getInstance().getRunningScene()
    if running is not None and root.getParent() is not running:
        root.removeFromParent()
        running.addChild(root, 10)


def logic():
    global last_frame, frames
    frames += 1
    if frames == first_frame:
        import cc
        start(cc.Director.getInstance().getRunningScene())
    now = time.time()
    if last_frame is not None:
        frame_times.append(now - last_frame)
        del frame_times[:-60]
    last_frame = now
    if root is None:
        return
    follow_the_running_scene()
    average = sum(frame_times) / len(frame_times) * 1000.0 if frame_times else 0.0
    # A label draws its text again when it changes: the figures change four times a second at most.
    if frames % 15 == 1:
        lines[0].setString('frame %.1f ms' % average)
    lines[1].setString('hero: %s' % battle.state())
    trip = ping.round_trip_ms
    lines[2].setString('gate ping: %s' % ('%.1f ms' % trip if trip is not None else 'waiting'))
