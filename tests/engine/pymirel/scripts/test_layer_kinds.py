# The rows of layers, menus, clipping nodes, progress timers, atlases and particle systems as scripts call them: factories in
# their overload order, the telling rows, the types made natively, and the ceilings that keep a
# script's numbers from driving allocations. What needs the device (drawing nodes, render textures)
# runs in the client's scene.
import unittest

import _pymirel_nodes as nodes
import _pymirel_test as probe
import cc
from ui_checks import error_of

MENU_TYPES = ['Menu', 'MenuItem', 'MenuItemLabel', 'MenuItemAtlasFont', 'MenuItemFont', 'MenuItemSprite',
              'MenuItemImage', 'MenuItemToggle', 'LayerMultiplex']
PRESETS = ['ParticleSmoke', 'ParticleSnow', 'ParticleRain', 'ParticleFire', 'ParticleFireworks', 'ParticleSun',
           'ParticleGalaxy', 'ParticleFlower', 'ParticleMeteor', 'ParticleSpiral', 'ParticleExplosion']


def overload_error(name):
    return 'RuntimeError: cannot resolve overload function in pymirel_mirel2d_' + name


class LayerRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_layer_factories_try_their_forms_in_order(self):
        colour = cc.Color4B(10, 20, 30, 40)
        cases = [
            ((colour, 100.0, 50.0), (100.0, 50.0)),
            ((), None),
            ((colour,), None),
        ]
        for arguments, size in cases:
            layer = cc.LayerColor.create(*arguments)
            self.assertIs(type(layer), cc.LayerColor)
            if size is not None:
                content = layer.getContentSize()
                self.assertEqual((content.width, content.height), size)
        self.assertEqual(cc.LayerColor.create(colour).getOpacity(), 40)
        self.assertEqual(error_of(cc.LayerColor.create, colour, 5.0), overload_error('LayerColor_create_static'))
        self.assertEqual(error_of(cc.LayerColor.create, (1, 2, 3, 4)), overload_error('LayerColor_create_static'))
        gradient = cc.LayerGradient.create(cc.Color4B(255, 0, 0, 255), cc.Color4B(0, 0, 255, 128), cc.Vec2(1, 0))
        self.assertIs(type(gradient), cc.LayerGradient)
        self.assertEqual((gradient.getVector().x, gradient.getVector().y), (1.0, 0.0))
        self.assertIs(type(cc.LayerGradient.create()), cc.LayerGradient)
        self.assertEqual(error_of(cc.LayerGradient.create, colour), overload_error('LayerGradient_create_static'))
        self.assertIs(type(cc.Layer.create()), cc.Layer)

    def test_gradient_rows(self):
        gradient = cc.LayerGradient.create(cc.Color4B(255, 0, 0, 255), cc.Color4B(0, 0, 255, 128))
        for given, kept in [(300, 44), (-1, 255), (128, 128)]:
            gradient.setStartOpacity(given)
            gradient.setEndOpacity(given)
            self.assertEqual((gradient.getStartOpacity(), gradient.getEndOpacity()), (kept, kept))
        end = gradient.getEndColor()
        self.assertIs(type(end), cc.Color3B)
        self.assertEqual((end.r, end.g, end.b), (0, 0, 255))
        self.assertIsNot(gradient.getEndColor(), end)
        gradient.setStartColor(cc.Color3B(1, 2, 3))
        start = gradient.getStartColor()
        self.assertEqual((start.r, start.g, start.b), (1, 2, 3))
        gradient.setCompressedInterpolation(False)
        self.assertFalse(gradient.isCompressedInterpolation())
        self.assertEqual(error_of(gradient.setCompressedInterpolation, 0), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertGreater(gradient.GetMemSize(), cc.LayerColor.create().GetMemSize())
        self.assertGreater(cc.LayerColor.create().GetMemSize(), cc.Layer.create().GetMemSize())

    def test_colour_layer_rows(self):
        layer = cc.LayerColor.create(cc.Color4B(1, 2, 3, 4), 10.0, 10.0)
        layer.changeWidthAndHeight(30.0, 20.0)
        layer.changeWidth(40.0)
        size = layer.getContentSize()
        self.assertEqual((size.width, size.height), (40.0, 20.0))
        layer.setBlendFunc((1, 0x0303))
        self.assertEqual(layer.getBlendFunc(), (1, 0x0303))
        self.assertEqual(error_of(layer.setBlendFunc, [1, 0x0303]), 'RuntimeError: cannot convert argument 1 to mirel2d::BlendFunc')


class MenuRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_menu_types_have_no_maker(self):
        for name in MENU_TYPES:
            kind = getattr(cc, name)
            self.assertNotIn('create', kind.__dict__, name)
            self.assertEqual(error_of(kind), 'RuntimeError: Use %s::create() instead' % name)

    def test_items_made_natively_arrive_as_their_types(self):
        image = nodes.image_item()
        toggle = nodes.toggle()
        menu = nodes.menu([image, toggle])
        self.assertEqual([type(item) for item in (menu, image, toggle)], [cc.Menu, cc.MenuItemImage, cc.MenuItemToggle])
        self.assertIs(menu.getChildren()[0], image)
        self.assertTrue(menu.isEnabled())
        menu.setEnabled(False)
        self.assertFalse(menu.isEnabled())
        self.assertEqual(error_of(menu.setEnabled, 1), 'RuntimeError: cannot convert argument 1 to bool')
        image.setContentSize(cc.Size(20, 10))
        toggle.setContentSize(cc.Size(30, 10))
        menu.alignItemsHorizontallyWithPadding(10.0)
        self.assertEqual([item.getPositionX() for item in (image, toggle)], [-20.0, 15.0])
        menu.alignItemsVertically()
        self.assertEqual([item.getPositionY() for item in (image, toggle)], [7.5, -7.5])

    def test_item_states_and_rect(self):
        item = nodes.image_item()
        self.assertEqual((item.isEnabled(), item.isSelected()), (True, False))
        item.selected()
        self.assertTrue(item.isSelected())
        item.unselected()
        item.setEnabled(False)
        self.assertEqual((item.isEnabled(), item.isSelected()), (False, False))
        item.activate()
        item.setContentSize(cc.Size(8, 6))
        item.setPosition(10, 20)
        rect = item.rect()
        self.assertIs(type(rect), cc.Rect)
        self.assertEqual((rect.x, rect.y, rect.width, rect.height), (6.0, 17.0, 8.0, 6.0))
        self.assertIsNone(item.getNormalImage())
        normal = cc.Sprite.create()
        normal.setContentSize(cc.Size(12, 4))
        item.setNormalImage(normal)
        self.assertIs(item.getNormalImage(), normal)
        self.assertEqual(item.getContentSize().width, 12.0)
        self.assertEqual(error_of(item.setSelectedImage, None), 'RuntimeError: cannot convert argument 1 to mirel2d::Node*')

    def test_label_items(self):
        label = cc.Sprite.create()
        label.setContentSize(cc.Size(14, 9))
        item = nodes.label_item(label)
        self.assertIs(type(item), cc.MenuItemLabel)
        self.assertIs(item.getLabel(), label)
        self.assertEqual(item.getContentSize().width, 14.0)
        self.assertEqual((label.getAnchorPoint().x, label.getAnchorPoint().y), (0.0, 0.0))
        item.setDisabledColor(cc.Color3B(9, 8, 7))
        colour = item.getDisabledColor()
        self.assertEqual((colour.r, colour.g, colour.b), (9, 8, 7))
        other = cc.Sprite.create()
        item.setLabel(other)
        self.assertIs(item.getLabel(), other)
        self.assertIsNone(label.getParent())
        item.setString('no text interface')
        self.assertEqual(error_of(item.setString, 3), 'RuntimeError: cannot convert argument 1 to std::string')

    def test_font_items_and_their_class_defaults(self):
        self.assertEqual((cc.MenuItemFont.getFontSize(), cc.MenuItemFont.getFontName()), (32, 'Marker Felt'))
        cc.MenuItemFont.setFontSize(20)
        cc.MenuItemFont.setFontName('Serif')
        try:
            item = nodes.font_item(cc.Sprite.create())
            self.assertIs(type(item), cc.MenuItemFont)
            self.assertEqual((item.getFontSizeObj(), item.getFontNameObj()), (20, 'Serif'))
            item.setFontSizeObj(11)
            item.setFontNameObj('Mono')
            self.assertEqual((item.getFontSizeObj(), item.getFontNameObj()), (11, 'Mono'))
            self.assertEqual((cc.MenuItemFont.getFontSize(), cc.MenuItemFont.getFontName()), (20, 'Serif'))
        finally:
            cc.MenuItemFont.setFontSize(32)
            cc.MenuItemFont.setFontName('Marker Felt')

    def test_toggle_items(self):
        toggle = nodes.toggle()
        first, second = nodes.image_item(), nodes.image_item()
        second.setContentSize(cc.Size(10, 6))
        toggle.setSubItems([first, second])
        self.assertEqual(nodes.sub_item_count(toggle), 2)
        self.assertEqual(error_of(toggle.setSubItems, [first, 1]),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirel2d::MenuItem *>')
        self.assertEqual(error_of(toggle.setSubItems, (first,)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirel2d::MenuItem *>')
        self.assertEqual(nodes.sub_item_count(toggle), 2)
        self.assertIs(toggle.getSelectedItem(), first)
        toggle.setSelectedIndex(1)
        self.assertEqual(toggle.getSelectedIndex(), 1)
        self.assertIs(toggle.getSelectedItem(), second)
        self.assertIs(second.getParent(), toggle)
        self.assertEqual((second.getPositionX(), second.getPositionY()), (5.0, 3.0))
        toggle.setSelectedIndex(7)
        self.assertEqual(toggle.getSelectedIndex(), 1)
        toggle.addSubItem(nodes.image_item())
        self.assertEqual(nodes.sub_item_count(toggle), 3)
        toggle.setSubItems([])
        self.assertIsNone(toggle.getSelectedItem())
        probe.drain()
        self.assertEqual(error_of(first.isEnabled), 'RuntimeError: self == NULL in pymirel_mirel2d_MenuItem_isEnabled')

    def test_multiplex_switches_its_layers(self):
        multiplex = nodes.multiplex()
        probe.retain(multiplex)
        first, second = cc.Layer.create(), cc.Layer.create()
        multiplex.addLayer(first)
        multiplex.addLayer(second)
        multiplex.switchTo(1)
        self.assertIs(second.getParent(), multiplex)
        multiplex.switchToAndReleaseMe(0)
        probe.drain()
        self.assertIs(first.getParent(), multiplex)
        self.assertEqual(error_of(second.getParent), 'RuntimeError: self == NULL in pymirel_mirel2d_Node_getParent')
        probe.release(multiplex)


class ClippingAndDrawingRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_clipping_factories_and_state(self):
        stencil = cc.Node.create()
        clipping = cc.ClippingNode.create(stencil)
        self.assertIs(type(clipping), cc.ClippingNode)
        self.assertIs(clipping.getStencil(), stencil)
        self.assertIsNone(cc.ClippingNode.create().getStencil())
        self.assertEqual(error_of(cc.ClippingNode.create, 1), overload_error('ClippingNode_create_static'))
        self.assertEqual(error_of(clipping.setStencil, None), 'RuntimeError: cannot convert argument 1 to mirel2d::Node*')
        clipping.setAlphaThreshold(0.5)
        clipping.setInverted(True)
        self.assertEqual((clipping.getAlphaThreshold(), clipping.isInverted(), clipping.hasContent()), (0.5, True, False))
        rectangle = cc.ClippingRectangleNode.create(cc.Rect(1, 2, 3, 4))
        region = rectangle.getClippingRegion()
        self.assertEqual((region.x, region.y, region.width, region.height), (1, 2, 3, 4))
        self.assertTrue(cc.ClippingRectangleNode.create().isClippingEnabled())
        self.assertEqual(error_of(cc.ClippingRectangleNode.create, 1),
                         overload_error('ClippingRectangleNode_create_static'))

    def test_each_visit_phase_queues_its_own_commands(self):
        renderer = nodes.renderer()
        self.assertIs(type(renderer), cc.IRenderer)
        clipping = cc.ClippingNode.create(cc.Node.create())
        rectangle = cc.ClippingRectangleNode.create(cc.Rect(0, 0, 5, 5))
        nodes.recorded()
        cases = [
            (clipping.visitHelper_before_children, 'group push custom quad custom'),
            (clipping.visitHelper_after_stencil, 'custom'),
            (clipping.visitHelper_after_children, 'custom pop'),
            (rectangle.visitHelper_before_children, 'custom'),
            (rectangle.visitHelper_after_children, 'custom'),
        ]
        for phase, words in cases:
            phase(renderer, cc.Mat4(), 0)
            self.assertEqual(nodes.recorded(), words, phase.__name__)
        self.assertEqual(error_of(clipping.visitHelper_after_stencil, None, cc.Mat4(), 0),
                         'RuntimeError: cannot convert argument 1 to mirel2d::IRenderer*')

    def test_progress_timer_rows(self):
        self.assertEqual(error_of(cc.ProgressTimer.create, cc.Node.create()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Sprite*')
        timer = cc.ProgressTimer.create(cc.Sprite.create())
        self.assertIs(type(timer), cc.ProgressTimer)
        self.assertIs(type(timer.getSprite()), cc.Sprite)
        timer.setType(cc.PROGRESSTIMER_TYPE_BAR)
        self.assertEqual(timer.getType(), 1)
        timer.setReverseDirection(True)
        self.assertTrue(timer.isReverseDirection())
        self.assertEqual(error_of(timer.setReverseDirection, 1), overload_error('ProgressTimer_setReverseDirection'))
        timer.setPercentage(140.0)
        self.assertEqual(timer.getPercentage(), 100.0)
        timer.setMidpoint(cc.Vec2(2, 0.5))
        self.assertEqual((timer.getMidpoint().x, timer.getMidpoint().y), (1.0, 0.5))
        timer.setBarChangeRate(cc.Vec2(1, 0))
        self.assertIsNot(timer.getBarChangeRate(), timer.getBarChangeRate())

    def test_streaks_and_atlases(self):
        self.assertEqual(error_of(cc.MotionStreak.create, 1.0, 2.0, 3.0, cc.Color3B(1, 2, 3), None),
                         overload_error('MotionStreak_create_static'))
        streak = cc.MotionStreak.create(1.0, 2.0, 3.0, cc.Color3B(1, 2, 3), 'missing.png')
        if streak is not None:
            self.assertIs(type(streak), cc.MotionStreak)
            streak.setFastMode(True)
            self.assertTrue(streak.isFastMode())
        self.assertEqual(error_of(cc.AtlasNode.create, 'tiles.png', 8, 8),
                         'TypeError: function takes exactly 4 arguments (3 given)')
        self.assertEqual(error_of(cc.TileMapAtlas.create, 'tiles.png', 'map.tga', 8, 'x'),
                         'RuntimeError: cannot convert argument 4 to int')

    def test_ceilings_answer_none_or_draw_nothing(self):
        nodes.logged()
        self.assertIsNone(cc.ParticleSystemQuad.createWithTotalParticles(10 ** 7))
        self.assertIsNone(cc.ParticleSmoke.createWithTotalParticles(10 ** 7))
        self.assertIsNone(cc.AtlasNode.create('tiles.png', 8, 8, 10 ** 8))
        lines = nodes.logged()
        self.assertIn('10000000 particles pass the ceiling of 100000', lines)
        self.assertIn('100000000 quads pass the ceiling of 262144', lines)
        system = cc.ParticleSystemQuad.createWithTotalParticles(10)
        system.setTotalParticles(10 ** 7)
        self.assertEqual(system.getTotalParticles(), 10)
        self.assertIn('pass the ceiling', nodes.logged())


class ParticleRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_factories(self):
        self.assertIs(type(cc.ParticleSystemQuad.create()), cc.ParticleSystemQuad)
        self.assertEqual(error_of(cc.ParticleSystemQuad.create, {}), overload_error('ParticleSystemQuad_create_static'))
        self.assertEqual(error_of(cc.ParticleSystem.create, 1),
                         'RuntimeError: cannot convert argument 1 to std::string')
        self.assertIs(type(cc.ParticleSystem.createWithTotalParticles(5)), cc.ParticleSystem)
        for name in PRESETS:
            kind = getattr(cc, name)
            for system in (kind.create(), kind.createWithTotalParticles(20)):
                self.assertIs(type(system), kind, name)
            self.assertEqual(kind.createWithTotalParticles(20).getTotalParticles(), 20)

    def test_batch_capacity_defaults_to_500(self):
        texture = cc.ParticleFire.create().getTexture()
        self.assertIs(type(texture), cc.Texture2D)
        batch = cc.ParticleBatchNode.createWithTexture(texture)
        self.assertIs(type(batch), cc.ParticleBatchNode)
        self.assertEqual(nodes.batch_capacity(batch), 500)
        self.assertEqual(nodes.batch_capacity(cc.ParticleBatchNode.createWithTexture(texture, 7)), 7)
        self.assertEqual(error_of(cc.ParticleBatchNode.create, 'fire.png', 'many'),
                         'RuntimeError: cannot convert argument 2 to int')
        system = cc.ParticleSystemQuad.createWithTotalParticles(4)
        system.setTexture(texture)
        batch.addChild(system)
        self.assertIs(system.getBatchNode(), batch)
        batch.removeChildAtIndex(0, True)
        self.assertIsNone(system.getBatchNode())
        batch.setBlendFunc((1, 1))
        self.assertEqual(batch.getBlendFunc(), (1, 1))
        self.assertIs(batch.getTexture(), texture)

    def test_system_rows(self):
        system = cc.ParticleSystemQuad.createWithTotalParticles(8)
        system.setScale(1.5)
        self.assertEqual(system.getScale(), 1.5)
        self.assertEqual(error_of(system.setScale, 1.0, 2.0), 'TypeError: function takes exactly 1 argument (2 given)')
        system.setRotation(30.0)
        system.setEmitterMode(cc.PARTICLESYSTEM_MODE_RADIUS)
        self.assertEqual(system.getEmitterMode(), 1)
        system.setPositionType(cc.PARTICLESYSTEM_POSITIONTYPE_GROUPED)
        self.assertEqual(system.getPositionType(), 2)
        system.setStartColor(cc.Color4F(0.5, 0.25, 1, 1))
        colour = system.getStartColor()
        self.assertIs(type(colour), cc.Color4F)
        self.assertEqual((colour.r, colour.g), (0.5, 0.25))
        system.setGravity(cc.Vec2(3, 4))
        self.assertEqual((system.getGravity().x, system.getGravity().y), (3.0, 4.0))
        self.assertEqual((system.isFull(), system.getParticleCount()), (False, 0))
        self.assertTrue(system.addParticle())
        self.assertEqual(system.getParticleCount(), 1)
        system.setBlendAdditive(True)
        self.assertTrue(system.isBlendAdditive())
        system.stopSystem()
        self.assertFalse(system.isActive())
        self.assertIsNone(system.getBatchNode())
        self.assertEqual(error_of(system.setBatchNode, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ParticleBatchNode*')
        self.assertEqual(error_of(system.listenRendererRecreated, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::EventCustom*')


if __name__ == '__main__':
    unittest.main()
