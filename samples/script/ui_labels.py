# The sample's text scene, shown in the UI's third scene when the game folder has its fonts under
# "ui/labels/": a char-map picture "digits.png" of 8 x 12 cells from '0', a bitmap font
# "letters.fnt" and a TrueType face "rich.ttf". Over a black board it writes a system-font label,
# a bitmap-font label, a char-map label, a system-font sprite label and a rich label with a colour
# tag; a touch on the system-font label changes its text.
FONTS = 'ui/labels/'
BOARD = (20, 300, 480, 240)
SYSTEM_FONT = ('DejaVu Sans', 24)

labels = {}


def board(cc, render):
    texture = cc.Texture2D.createWithITexture(render.texture.create_color(8, 4, 0xff000000, 0))
    sprite = cc.Sprite.createWithTexture(texture)
    sprite.setAnchorPoint(cc.Vec2(0, 0))
    sprite.setPosition(BOARD[0], BOARD[1])
    sprite.setScaleX(BOARD[2] / 8.0)
    sprite.setScaleY(BOARD[3] / 4.0)
    return sprite


def placed(cc, scene, label, name, x, y):
    label.setAnchorPoint(cc.Vec2(0, 0))
    label.setPosition(x, y)
    label.setName(name)
    scene.addChild(label)
    labels[name] = label
    return label


def touched(cc, label, touch, say):
    at = label.convertToNodeSpace(touch.getLocation())
    size = label.getContentSize()
    if not (0 <= at.x < size.width and 0 <= at.y < size.height):
        return False
    label.setString('Touched')
    say('labels: the system-font label now says %s' % label.getString())
    return True


def show(scene, say):
    import cc
    import render
    director = cc.Director.getInstance()
    if director.getTextureCache().addImage(FONTS + 'digits.png') is None:
        return scene
    scene.addChild(board(cc, render))
    system = placed(cc, scene, cc.Label.createWithSystemFont('Zubo', SYSTEM_FONT[0], SYSTEM_FONT[1]), 'system', 40,
                    480)
    bitmap = placed(cc, scene, cc.Label.createWithBMFont(FONTS + 'letters.fnt', 'ABBA'), 'bitmap', 40, 420)
    charmap = placed(cc, scene, cc.Label.createWithCharMap(FONTS + 'digits.png', 8, 12, 48), 'charmap', 40, 380)
    charmap.setString('0123456789')
    placed(cc, scene, cc.LabelNew.create('New', SYSTEM_FONT[0], 20), 'sprite', 260, 480)
    rich = placed(cc, scene, cc.LabelRich.create(), 'rich', 40, 320)
    rich.setFontName(FONTS + 'rich.ttf')
    rich.setFontSize(20)
    rich.setString('#cFF8000Rich')
    found = [type(scene.getChildByName(name)).__name__ for name in ('system', 'bitmap', 'charmap', 'sprite', 'rich')]
    say('labels: %s' % ', '.join(found))
    say('labels: letter 3 of the char map is a %s' % type(charmap.getLetter(3)).__name__)
    say('labels: %s' % rich.getDescription())
    say('labels: a shadow on a sprite label gives %s' % rich.enableShadow(cc.Size(1, 1), 0.5, 1.0))
    listener = cc.EventListenerTouchOneByOne.create()
    listener.setOnTouchBeganCallback(lambda touch, event: touched(cc, system, touch, say))
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, system)
    labels['listener'] = listener
    return scene
