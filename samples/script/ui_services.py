# The UI toolkit's services as the game's scripts use them: the file utilities read a resource of
# the game (also after the script made them again), the debug console answers a client on a socket
# the script listens on, and a log function hears the toolkit's warnings. When the folder has the
# picture "ui/design.png" the UI is laid out at half the window's size, stretched to fit it, and F2
# shows that picture as a sprite. When it has the skeleton "ui/skeleton/rig.json" with its atlas, a
# skeleton animation of it says when its animation starts.
# The game's interpreter has only its built-in modules: the socket and descriptor calls are theirs.
import _socket
import posix

RESOURCE = 'common/pipeline/pipeline.xml'
DESIGN_PICTURE = 'ui/design.png'
# The design size is half the window's; the sprite's centre in design points.
DESIGN_SPRITE_AT = (120, 90)

design_sprite = None


def say(text):
    print 'sample: ui %s' % text


def check_files():
    import cc
    files = cc.FileUtils.getInstance()
    ours = open('res/' + RESOURCE, 'rb').read()
    say('file utilities read %s as Python does: %s' % (RESOURCE, files.getStringFromFile(RESOURCE) == ours))
    say('file utilities find no ui/missing.png: %s' % (not files.isFileExist('ui/missing.png')))
    say('writable path %s' % files.getWritablePath())
    # Made again, the utilities still read the game's resources; the old wrapper reaches the new ones.
    cc.FileUtils.destroyInstance()
    say('after destroyInstance the old wrapper reads %s as Python does: %s' % (
        RESOURCE, files.getStringFromFile(RESOURCE) == ours))


def check_log_function():
    import cc
    heard = []
    cc.Console.setLogFunction(lambda level, text: heard.append((level, text)))
    files = cc.FileUtils.getInstance()
    # A folder name without its closing slash is refused with a warning.
    files.removeDirectory(files.getWritablePath() + 'no-such-folder')
    cc.Console.setLogFunction(None)
    for level, text in heard:
        say('log function heard %d: %s' % (level, text))


def check_console(director):
    console = director.getConsole()
    listener = _socket.socket(_socket.AF_INET, _socket.SOCK_STREAM)
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    # The console closes the socket it serves when it stops: it gets a descriptor of its own.
    listening = console.listenOnFileDescriptor(posix.dup(listener.fileno()))
    client = _socket.socket(_socket.AF_INET, _socket.SOCK_STREAM)
    client.settimeout(5)
    answer = ''
    try:
        client.connect(listener.getsockname())
        client.sendall('projection\n')
        while '\n' not in answer:
            more = client.recv(256)
            if not more:
                break
            answer += more
    finally:
        client.close()
        console.stop()
        listener.close()
    say('console listening %s answered %r' % (listening, answer))


def lay_out_at_half(director):
    import cc
    if not cc.FileUtils.getInstance().isFileExist(DESIGN_PICTURE):
        return
    view = director.getOpenGLView()
    frame = view.getFrameSize()
    view.setDesignResolutionSize(frame.width / 2, frame.height / 2, cc.RESOLUTIONPOLICY_EXACT_FIT)
    # A window pixel reaches the toolkit in the view's points, as touches do.
    at = director.convertToGL(cc.Vec2(300 / view.getScaleX(), 200 / view.getScaleY()))
    say('design %dx%d, the window pixel (300, 200) at (%.2f, %.2f)' % (
        frame.width / 2, frame.height / 2, at.x, at.y))


def show_skeleton(director):
    import cc
    files = cc.FileUtils.getInstance()
    if not files.isFileExist('ui/skeleton/rig.json'):
        return
    import sp
    skeleton = sp.SkeletonAnimation.createWithFile('ui/skeleton/rig.json', 'ui/skeleton/rig.atlas')
    skeleton.setStartListener(lambda entry: say('skeleton animation starts: %r' % sorted(entry.items())))
    skeleton.setAnimation(0, 'wave', True)
    skeleton.setPosition(700, 150)
    director.getRunningScene().addChild(skeleton)


def services(director):
    check_files()
    check_log_function()
    check_console(director)
    lay_out_at_half(director)
    show_skeleton(director)


def key_pressed(director, code):
    import cc
    global design_sprite
    if code != 48 or design_sprite is not None or not cc.FileUtils.getInstance().isFileExist(DESIGN_PICTURE):
        return
    design_sprite = cc.Sprite.create(DESIGN_PICTURE)
    design_sprite.setPosition(*DESIGN_SPRITE_AT)
    director.getRunningScene().addChild(design_sprite)
    size = design_sprite.getContentSize()
    say('design sprite %dx%d at (%d, %d)' % (size.width, size.height, DESIGN_SPRITE_AT[0], DESIGN_SPRITE_AT[1]))
