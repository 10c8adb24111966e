# The image side's rows as scripts call them: sprite and frame factories in their overload order,
# blend tuples, the frame cache's sheet modes, batch defaults and frame animations.
import unittest

import _pymirel_test as probe
import cc
from ui_checks import error_of

VALUE_MAP = ('std::unordered_map<std::basic_string<char>, mirel2d::Value, std::hash<string>, '
             'std::equal_to<std::basic_string<char> >, std::allocator<std::pair<const std::basic_string<char>, '
             'mirel2d::Value> > >')


class SpriteRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_create_forms(self):
        sprite = cc.Sprite.create()
        self.assertIs(type(sprite), cc.Sprite)
        self.assertEqual(error_of(cc.Sprite.create, sprite),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Sprite_create_static')
        self.assertEqual(error_of(cc.Sprite.createWithTexture, 1, cc.Rect(0, 0, 1, 1), 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_Sprite_createWithTexture_static')
        self.assertEqual(error_of(cc.Sprite.createWithSpriteFrame, 'x'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::SpriteFrame*')

    def test_blend_tuples_go_in_and_come_back(self):
        sprite = cc.Sprite.create()
        blend = sprite.getBlendFunc()
        self.assertEqual((type(blend), len(blend)), (tuple, 2))
        sprite.setBlendFunc((0x0302, 0x0303))
        self.assertEqual(sprite.getBlendFunc(), (0x0302, 0x0303))
        sprite.setBlendFunc(blend)
        self.assertEqual(sprite.getBlendFunc(), blend)
        self.assertEqual(error_of(sprite.setBlendFunc, list(blend)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::BlendFunc')
        self.assertEqual(error_of(sprite.setBlendFunc, (1, 2, 3)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::BlendFunc')

    def test_sprite_state_rows(self):
        sprite = cc.Sprite.create()
        sprite.setFlippedX(True)
        self.assertEqual((sprite.isFlippedX(), sprite.isFlippedY()), (True, False))
        self.assertEqual(error_of(sprite.setFlippedY, 1), 'RuntimeError: cannot convert argument 1 to bool')
        sprite.setTextureRect(cc.Rect(1, 2, 3, 4))
        rect = sprite.getTextureRect()
        self.assertIs(type(rect), cc.Rect)
        self.assertEqual((rect.x, rect.y, rect.width, rect.height), (1, 2, 3, 4))
        self.assertIsNot(sprite.getTextureRect(), rect)
        self.assertIs(type(sprite.getOffsetPosition()), cc.Vec2)
        self.assertEqual(error_of(sprite.setTextureRect, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Sprite_setTextureRect')
        self.assertIsNone(sprite.getBatchNode())
        self.assertGreater(sprite.GetMemSize(), 0)

    def test_dead_sprites_name_their_wrappers(self):
        sprite = cc.Sprite.create()
        probe.drain()
        self.assertEqual(error_of(sprite.getBlendFunc),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Sprite_getBlendFunc')
        self.assertEqual(error_of(sprite.setSpriteFrame, 'x'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_Sprite_setSpriteFrame')


class FrameCacheRowsTest(unittest.TestCase):
    def test_sheet_modes(self):
        cache = cc.SpriteFrameCache.getInstance()
        self.assertIs(cc.SpriteFrameCache.getInstance(), cache)
        self.assertEqual(error_of(cache.addSpriteFrames, 'none.plist', 3),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile')
        self.assertEqual(error_of(cache.removeSpriteFramesFromFile, 'none.plist', 2),
                         'RuntimeError: cannot convert argument 2 to 0 or 1')
        self.assertIsNone(cache.getSpriteFrame('none.png'))
        self.assertTrue(cache.init())

    def test_a_destroyed_cache_leaves_a_dead_wrapper(self):
        cache = cc.SpriteFrameCache.getInstance()
        cc.SpriteFrameCache.destroyInstance()
        self.assertEqual(error_of(cache.getSpriteFrame, 'x'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_SpriteFrameCache_getSpriteFrameByName')
        self.assertEqual(error_of(cache.addSpriteFrames, 'x'),
                         'RuntimeError: self == NULL in pymirel_mirel2d_SpriteFrameCache_addSpriteFramesWithFile')
        fresh = cc.SpriteFrameCache.getInstance()
        self.assertIsNot(fresh, cache)
        self.assertIsNone(fresh.getSpriteFrame('x'))


class AnimationRowsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_defaults_and_lists(self):
        animation = cc.Animation.createWithSpriteFrames([])
        self.assertEqual((animation.getDelayPerUnit(), animation.getLoops()), (0.0, 1))
        self.assertEqual(error_of(cc.Animation.createWithSpriteFrames, ()),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirel2d::SpriteFrame *>')
        self.assertEqual(cc.Animation.create().getFrames(), [])
        self.assertEqual(error_of(cc.Animation.create, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Animation_create_static')
        animation.setLoops(3)
        self.assertEqual(animation.clone().getLoops(), 3)

    def test_value_maps_have_no_script_form(self):
        self.assertEqual(error_of(cc.AnimationFrame.create, 1, 1.0, {}),
                         'RuntimeError: cannot convert argument 1 to mirel2d::SpriteFrame*')
        cache = cc.AnimationCache.getInstance()
        self.assertEqual(error_of(cache.addAnimationsWithDictionary, {}, 'a.plist'),
                         'RuntimeError: cannot convert argument 1 to ' + VALUE_MAP)
        self.assertTrue(cache.init())
        self.assertIsNone(cache.getAnimation('none'))
        animation = cc.Animation.create()
        cache.addAnimation(animation, 'walk')
        self.assertIs(cache.getAnimation('walk'), animation)
        cache.removeAnimation('walk')
        self.assertIsNone(cache.getAnimation('walk'))


if __name__ == '__main__':
    unittest.main()
