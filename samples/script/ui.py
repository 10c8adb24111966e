# The sample's UI: the UI module's plug-in and its toolkit module cc, which the UI module makes
# beside its own module, and a small scene graph that the director runs. The first frames walk the
# director's scene stack: a second scene pushed over the first and popped again, then a third that
# replaces the first; each scene says when it enters and exits. A touch listener says where the
# window was touched, in the UI's points, and a keyboard listener which keys were pressed. The
# third scene shows the sample's picture "ui/picture.png" when the folder has one, as a sprite drawn
# with a custom program of the sample's shaders, and a colour texture of the render module, and
# the text scene of ui_labels and the action scene of ui_actions when the folder has their files.
# Frame 8 uses the toolkit's services (ui_services). The UI's design follows the window's size.
import game3d

import ui_actions
import ui_labels
import ui_services

director = None
scenes = {}
loose = None
listeners = []
# The window's size in pixels the UI last saw.
window_size = None


def make_scene(name):
    import cc
    scene = cc.Scene.create()
    scene.setName(name)
    for tag in range(3):
        child = cc.Node.create()
        child.setPosition(40 * tag, 20)
        scene.addChild(child, tag, tag)
    scene.setOnEnterCallback(lambda: say('%s enters' % name))
    scene.setOnExitCallback(lambda: say('%s exits' % name))
    scene.data = {'name': name}
    scenes[name] = scene
    return scene


def show_picture(scene):
    import cc
    texture = director.getTextureCache().addImage('ui/picture.png')
    if texture is None:
        return scene
    sprite = cc.Sprite.createWithTexture(texture)
    sprite.setFlippedX(True)
    program = cc.GLProgramCache.getInstance().getOrCreateCustomGLProgram('gray_gl', (('GRAY_LEVEL', '1'),))
    scene.addChild(sprite)
    say('picture %dx%d flipped %s, blend %r, custom program %s with its companion %s' % (
        texture.getPixelsWide(), texture.getPixelsHigh(), sprite.isFlippedX(), sprite.getBlendFunc(),
        type(program).__name__, type(program.getSeparateAlphaProgram()).__name__))
    return scene


def show_engine_texture(scene):
    import cc
    import render
    try:
        cc.Texture2D.createWithITexture(1)
    except TypeError as error:
        say('an engine texture from 1: %s' % error)
    texture = cc.Texture2D.createWithITexture(render.texture.create_color(8, 4, 0xff2040c0, 0))
    sprite = cc.Sprite.createWithTexture(texture)
    sprite.setPosition(100, 100)
    scene.addChild(sprite)
    say('engine texture %dx%d' % (texture.getPixelsWide(), texture.getPixelsHigh()))
    merged = cc.MergedSpriteFrameMgr.getInstance()
    if merged is not None:
        try:
            merged.note = 1
        except AttributeError:
            say('merged frames: the same manager %s, a frame %s, attributes refused' % (
                merged is cc.MergedSpriteFrameMgr.getInstance(), merged.getSpriteFrame('ui/picture.png')))
    return scene


def say(text):
    print 'sample: ui %s' % text


def start():
    global director
    game3d.load_plugin('mirelui.dll')
    import cc
    import mirelui
    say('cc is mirelui.cc: %s' % (cc is mirelui.cc))
    say('cc.KNODEONCLEANUP %d' % cc.KNODEONCLEANUP)
    try:
        cc.Node()
    except RuntimeError as error:
        say('cc.Node() raised %s: %s' % (type(error).__name__, error))
    director = cc.Director.getInstance()
    size = director.getWinSize()
    say('window %dx%d' % (size.width, size.height))
    director.runWithScene(make_scene('first'))
    listen(cc, director.getEventDispatcher())


def touched(touch, event):
    at = touch.getLocation()
    say('touch %d at (%.2f, %.2f)' % (touch.getId(), at.x, at.y))
    return True


def listen(cc, dispatcher):
    touches = cc.EventListenerTouchOneByOne.create()
    touches.setOnTouchBeganCallback(touched)
    touches.setOnTouchEndedCallback(lambda touch, event: say('touch %d ended' % touch.getId()))
    keys = cc.EventListenerKeyboard.create()
    keys.setOnKeyPressedCallback(key_pressed)
    dispatcher.addEventListenerWithFixedPriority(touches, 1)
    dispatcher.addEventListenerWithFixedPriority(keys, 2)
    # The dispatcher holds them; the script keeps their wrappers for their handlers' sake only.
    listeners.extend([touches, keys])


def key_pressed(code, event):
    say('key %d pressed' % code)
    ui_services.key_pressed(director, code)


def running():
    scene = director.getRunningScene()
    return scene.data['name'] if scene is not None else None


def follow_window():
    """The UI is laid out in the window's pixels: when the window's size changes, so does the design's,
    unless a script chose a design of its own."""
    global window_size
    view = director.getOpenGLView()
    frame = view.getFrameSize()
    design = view.getDesignResolutionSize()
    if window_size is not None and (design.width, design.height) == window_size != (frame.width, frame.height):
        view.setDesignResolutionSize(frame.width, frame.height, view.getResolutionPolicy())
    window_size = (frame.width, frame.height)


def logic(frame):
    global loose
    if director is None:
        return
    follow_window()
    ui_actions.logic(say)
    if frame == 8:
        ui_services.services(director)
    if frame > 7:
        return
    if frame > 1:
        say('frame %d runs %s' % (frame, running()))
    if frame == 2:
        director.pushScene(make_scene('second'))
    elif frame == 3:
        director.popScene()
    elif frame == 4:
        director.replaceScene(
            ui_actions.show(ui_labels.show(show_engine_texture(show_picture(make_scene('third'))), say), say))
    elif frame == 5:
        # Never added: the frame's end takes it.
        import cc
        loose = cc.Node.create()
    elif frame == 6:
        try:
            loose.setRotation(10)
        except RuntimeError as error:
            say('the loose node: %s' % error)
