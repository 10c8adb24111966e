# The sample's action scene, run in the UI's third scene when the game folder has the marker
# picture "ui/actions/marker.png": on a grey board a sprite runs a sequence of a move, a fade, an eased scale and
# a call that pauses it and says so; then a touch starts a fade transition to a second scene that
# shows a sprite of another colour.
BOARD = (520, 300, 400, 240)
MARKER = 'ui/actions/marker.png'

state = {}


def board(cc, render, colour, width, height):
    texture = cc.Texture2D.createWithITexture(render.texture.create_color(8, 4, colour, 0))
    sprite = cc.Sprite.createWithTexture(texture)
    sprite.setAnchorPoint(cc.Vec2(0, 0))
    sprite.setScaleX(width / 8.0)
    sprite.setScaleY(height / 4.0)
    return sprite


# A grey board with a sprite of the colour, size and place given, in the scene.
def on_board(cc, render, scene, colour, width, height, x, y):
    back = board(cc, render, 0xff808080, BOARD[2], BOARD[3])
    back.setPosition(BOARD[0], BOARD[1])
    scene.addChild(back)
    sprite = board(cc, render, colour, width, height)
    sprite.setPosition(x, y)
    scene.addChild(sprite)
    return sprite


def finished(cc, sprite, say):
    sprite.pause()
    at = sprite.getPosition()
    say('actions: the sequence ended at (%.1f, %.1f), opacity %d, scale %.2f' % (
        at.x, at.y, sprite.getOpacity(), sprite.getScale()))
    state['ended'] = True


def show(scene, say):
    import cc
    import render
    if cc.Director.getInstance().getTextureCache().addImage(MARKER) is None:
        return scene
    sprite = on_board(cc, render, scene, 0xff40c080, 16, 16, 540, 320)
    sequence = cc.Sequence.create([
        cc.MoveTo.create(0.3, cc.Vec2(600, 380)),
        cc.FadeTo.create(0.3, 128),
        cc.EaseSineOut.create(cc.ScaleTo.create(0.3, 2.0 * 16 / 8.0, 2.0 * 16 / 4.0)),
        cc.CallFunc.create(lambda: finished(cc, sprite, say)),
    ])
    sprite.runAction(sequence)
    listener = cc.EventListenerTouchOneByOne.create()
    listener.setOnTouchBeganCallback(lambda touch, event: fade(cc, say))
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 3)
    state['listener'] = listener
    say('actions: a %s of %.1f s runs' % (type(sequence).__name__, sequence.getDuration()))
    return scene


def fade(cc, say):
    if not state.get('ended') or 'second' in state:
        return False
    import render
    second = cc.Scene.create()
    second.setName('after the fade')
    on_board(cc, render, second, 0xffc04020, 40, 20, 700, 400)
    state['second'] = second
    cc.Director.getInstance().replaceScene(cc.TransitionFade.create(0.3, second))
    say('actions: a fade to the second scene starts')
    return True


def logic(say):
    if 'second' not in state or state.get('arrived'):
        return
    import cc
    running = cc.Director.getInstance().getRunningScene()
    if running is state['second']:
        state['arrived'] = True
        say('actions: the running scene is %s' % running.getName())
