# The HUD over the scene, nodes of the UI's running scene: the frame time, what the hero is doing and
# the gate's round trip in the top-left corner, below them a scrolling table of the last events (a
# ccext table fed by a script data source), a button in the bottom-right one that plays the chime
# through the audio module, and a panel in the top-right one where the video module plays a looping
# clip. Letting go of the button over it plays the sound. The HUD's nodes hang under one root the
# HUD holds, which follows the director to each new running scene, and keep to their corners when the
# window's size changes.
import game3d
import render

import battle
import events
import game_clock
import ping

# In the UI's points from the window's corners: the button's left from the right edge, its bottom from
# the bottom edge, its width and height; the video's left from the right edge and its bottom from the
# top edge; the first line's left and top from the top-left corner.
BUTTON = (140.0, 40.0, 120.0, 36.0)
BUTTON_FRAME = 'hud_chime_button'
PANEL = (148.0, 96.0)
LINES_AT = (16.0, 16.0)
LINE_HEIGHT = 18.0
FONT = ('DejaVu Sans', 13)
# The events table: its left and top from the top-left corner, its width, height and row height.
TABLE = (16.0, 100.0, 220.0, 108.0, 18.0)
TABLE_BACKGROUND = (0, 0, 0, 140)

lines = []
root = None
button = None
player = None
panel = None
table = None
backdrop = None
table_shown = False
placed_for = None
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
    show_events(cc)
    # The lines change their text as the game runs: drawn after the rest.
    for row in range(3):
        line = text(cc, '')
        line.setAnchorPoint(cc.Vec2(0, 1))
        root.addChild(line, 2)
        lines.append(line)
    place(cc)


def window_edges(cc):
    """The window's left, bottom, right and top in the UI's points. The UI keeps its design's aspect
    across the window's width: a window taller than the design shows more above and below it."""
    view = cc.Director.getInstance().getOpenGLView()
    design = view.getDesignResolutionSize()
    frame = view.getFrameSize()
    width = frame.width / view.getScaleX()
    height = frame.height / view.getScaleX()
    return ((design.width - width) / 2, (design.height - height) / 2,
            (design.width + width) / 2, (design.height + height) / 2)


def place(cc):
    """Puts the nodes at their corners of the window as it is now."""
    global placed_for
    frame = cc.Director.getInstance().getOpenGLView().getFrameSize()
    placed_for = (frame.width, frame.height)
    left, bottom, right, top = window_edges(cc)
    for row, line in enumerate(lines):
        line.setPosition(left + LINES_AT[0], top - LINES_AT[1] - row * LINE_HEIGHT)
    button.setPosition(right - BUTTON[0], bottom + BUTTON[1])
    backdrop.setPosition(left + TABLE[0], top - TABLE[1] - TABLE[3])
    if panel is not None:
        panel.setPosition(right - PANEL[0], top - PANEL[1])


def chime_button(cc):
    """A widget button over a small colour picture stretched to its size; it shrinks while held and
    plays the chime when let go over it."""
    global button
    import ccui
    width, height = BUTTON[2:]
    frames = cc.SpriteFrameCache.getInstance()
    if frames.getSpriteFrame(BUTTON_FRAME) is None:
        texture = cc.Texture2D.createWithITexture(render.texture.create_color(8, 4, 0xFF3070D0, 0))
        frames.addSpriteFrame(cc.SpriteFrame.createWithTexture(texture, cc.Rect(0, 0, 8, 4)), BUTTON_FRAME)
    button = ccui.Button.create(BUTTON_FRAME, '', '', ccui.WIDGET_TEXTURERESTYPE_PLIST)
    button.setScale9Enabled(True)
    button.setContentSize(cc.Size(width, height))
    button.setAnchorPoint(cc.Vec2(0, 0))
    button.setTitleFontName(FONT[0])
    button.setTitleFontSize(FONT[1])
    button.setTitleText('Chime')
    button.addTouchEventListener(lambda sender, event: pressed() if event == ccui.TOUCH_EVENT_ENDED else None)
    return button


def text(cc, words):
    return cc.Label.createWithSystemFont(words, FONT[0], FONT[1])


def show_events(cc):
    """The last events, newest on top, in a table over a dim backdrop; it reloads with each event and
    scrolls by dragging."""
    global table, backdrop
    import ccext
    width, height, row = TABLE[2:]
    source = ccext.TableViewDataSourceEx.create()
    source.setNumberOfCellsInTableViewCB(lambda view: len(events.rows))
    source.setTableCellSizeForIndexCB(lambda view, index: cc.Size(width, row))
    source.setTableCellAtIndexCB(event_cell)
    backdrop = cc.LayerColor.create(cc.Color4B(*TABLE_BACKGROUND), width, height)
    table = ccext.TableView.create(source, cc.Size(width, height))
    table.setDirection(ccext.SCROLLVIEW_DIRECTION_VERTICAL)
    table.setVerticalFillOrder(ccext.TABLEVIEW_VERTICALFILLORDER_TOP_DOWN)
    backdrop.addChild(table)
    root.addChild(backdrop, 1)
    events.listeners.append(table.reloadData)
    table.reloadData()


def event_cell(view, index):
    global table_shown
    import cc
    import ccext
    cell = view.dequeueCell()
    if cell is None:
        cell = ccext.TableViewCell.create()
        label = text(cc, '')
        label.setAnchorPoint(cc.Vec2(0, 0))
        label.setPosition(6, 2)
        label.setTag(1)
        cell.addChild(label)
    words = events.rows[index] if index < len(events.rows) else ''
    cell.getChildByTag(1).setString(words)
    if not table_shown:
        table_shown = True
        print 'sample: the HUD table shows "%s"' % words
    return cell


def show_video(cc):
    global player, panel
    game3d.load_plugin('video.dll')
    import video
    player = video.videoplayer('video/life.avi', False)
    player.loop = True
    player.play = True
    panel = cc.Sprite.createWithTexture(cc.Texture2D.createWithITexture(player.get_texture()))
    panel.setAnchorPoint(cc.Vec2(0, 0))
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
    now = game_clock.now()
    if last_frame is not None:
        frame_times.append(now - last_frame)
        del frame_times[:-60]
    last_frame = now
    if root is None:
        return
    follow_the_running_scene()
    import cc
    frame = cc.Director.getInstance().getOpenGLView().getFrameSize()
    if (frame.width, frame.height) != placed_for:
        place(cc)
    average = sum(frame_times) / len(frame_times) * 1000.0 if frame_times else 0.0
    # A label draws its text again when it changes: the figures change four times a second at most.
    if frames % 15 == 1:
        lines[0].setString('frame %.1f ms' % average)
    lines[1].setString('hero: %s' % battle.state())
    trip = ping.round_trip_ms
    lines[2].setString('gate ping: %s' % ('%.1f ms' % trip if trip is not None else 'waiting'))
