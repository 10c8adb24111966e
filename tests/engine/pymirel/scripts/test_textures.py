# Textures, the texture cache and images as scripts call them: addImage's forms and its own bool
# error, the async-image table taken whole (records holding zero bytes), the texture rows on an
# ImageMagick-made PNG, dropped results and the image that writes nothing.
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
from ui_checks import error_of


def fnv1a(text):
    value = 0x811c9dc5
    for character in text:
        value = ((value ^ ord(character)) * 0x01000193) & 0xffffffff
    return value


class TextureCacheRowsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.png = os.path.join(cls.folder, 'red.png')
        subprocess.check_call(['convert', '-size', '4x2', 'xc:#ff000080', 'PNG32:' + cls.png])
        cls.cache = cc.Director.getInstance().getTextureCache()

    @classmethod
    def tearDownClass(cls):
        cls.cache.removeAllTextures()
        shutil.rmtree(cls.folder)

    def tearDown(self):
        probe.drain()

    def test_fnv1a_matches_the_published_vectors(self):
        self.assertEqual([fnv1a(text) for text in ('', 'a', 'foobar')], [0x811c9dc5, 0xe40c292c, 0xbf9cf968])

    def test_add_image_forms(self):
        texture = self.cache.addImage(self.png)
        self.assertIs(type(texture), cc.Texture2D)
        self.assertIs(self.cache.addImage(self.png, False), texture)
        self.assertIs(self.cache.getTextureForKey(self.png), texture)
        self.assertEqual(error_of(self.cache.addImage, self.png, 1), 'RuntimeError: cannot convert argument 2 to bool')
        self.assertEqual(error_of(self.cache.addImage, 5),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_TextureCache_addImage')
        self.assertIsNone(self.cache.addImage(os.path.join(self.folder, 'missing.png')))
        self.assertIn('red.png', self.cache.getCachedTextureInfo())

    def test_texture_rows(self):
        texture = self.cache.addImage(self.png)
        self.assertEqual((texture.getPixelsWide(), texture.getPixelsHigh()), (4, 2))
        size = texture.getContentSize()
        self.assertEqual((type(size), size.width, size.height), (cc.Size, 4.0, 2.0))
        self.assertIsNot(texture.getContentSizeInPixels(), texture.getContentSizeInPixels())
        self.assertIsNone(texture.getPixelFormatDescriptor())
        self.assertIsNone(texture.CompBlksShape())
        self.assertEqual(error_of(texture.initWithPixelFormatDescriptor, 1, 2, 3),
                         'RuntimeError: cannot convert argument 1 to unsigned long long')
        self.assertEqual(texture.getBitsPerPixelForFormat(), texture.getBitsPerPixelForFormat(texture.getPixelFormat()))
        self.assertFalse(texture.hasAlphaAtlas())
        texture.setTextureFileName('other.png')
        self.assertEqual(texture.getTextureFileName(), 'other.png')
        self.assertIsNone(texture.drawAtPoint(cc.Vec2(1, 1)))
        self.assertEqual(error_of(texture.initWithString, 'text', {}),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Texture2D_initWithString')

    def test_sprites_of_a_texture(self):
        texture = self.cache.addImage(self.png)
        self.assertEqual(error_of(cc.Sprite.createWithTexture, texture, cc.Rect(0, 0, 1, 1), 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_Sprite_createWithTexture_static')
        sprite = cc.Sprite.createWithTexture(texture, cc.Rect(0, 0, 2, 1))
        self.assertIs(sprite.getTexture(), texture)
        self.assertEqual(sprite.getContentSize().width, 2.0)
        self.assertEqual(cc.Sprite.create(self.png, cc.Rect(1, 0, 3, 2)).getContentSize().width, 3.0)
        self.assertEqual(error_of(cc.Sprite.create, texture),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Sprite_create_static')
        batch = cc.SpriteBatchNode.createWithTexture(texture)
        self.assertIs(batch.getTexture(), texture)
        self.assertEqual(batch.getBlendFunc(), batch.getBlendFunc())
        frame = cc.SpriteFrame.createWithTexture(texture, cc.Rect(0, 0, 4, 2))
        self.assertIs(frame.getTexture(), texture)
        self.assertEqual(frame.clone().getRect().width, 4.0)

    def test_a_sprite_shows_a_named_animation_frame(self):
        texture = self.cache.addImage(self.png)
        frames = [cc.SpriteFrame.createWithTexture(texture, cc.Rect(x, 0, 2, 2)) for x in (0, 2)]
        cc.AnimationCache.getInstance().addAnimation(cc.Animation.createWithSpriteFrames(frames, 0.1), 'walk')
        sprite = cc.Sprite.createWithSpriteFrame(frames[0])
        self.assertTrue(sprite.isFrameDisplayed(frames[0]))
        sprite.setDisplayFrameWithAnimationName('walk', 1)
        self.assertTrue(sprite.isFrameDisplayed(frames[1]))
        self.assertEqual(sprite.getTextureRect().x, 2.0)
        sprite.setDisplayFrameWithAnimationName('walk', 5)
        self.assertTrue(sprite.isFrameDisplayed(frames[1]))
        cc.AnimationCache.getInstance().removeAnimation('walk')

    def test_the_async_table_is_taken_whole(self):
        # A width of 256 and a zero hash byte put zero bytes inside the records.
        records = [(fnv1a(''), 1, 1), (fnv1a('a'), 256, 0x100), (fnv1a('foobar'), 7, 9)]
        table = ''.join(struct.pack('<IHH', *record) for record in records)
        self.assertIn('\0', table[:8])
        self.assertIsNone(self.cache.setAsyncImageData(table + '\0\0\0'))
        self.assertIsNone(self.cache.findAsyncImageData('foobar'))
        self.assertEqual(error_of(self.cache.setAsyncImageData, 5),
                         'RuntimeError: cannot convert argument 1 to std::string')
        self.assertIsNone(self.cache.addAsyncImageData('b', 65535, 0))
        self.cache.setAsyncImageData('')

    def test_the_memory_valve_is_in_megabytes(self):
        self.cache.setCachedFreeTextureMemValve(1.5)
        self.assertEqual(self.cache.getCachedFreeTextureMemValve(), 1.5)
        self.assertIsNone(self.cache.tick(0.0))


CUBE = 2


class EngineTextureRefusalsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_what_the_factories_refuse_makes_nothing_and_keeps_the_texture(self):
        # This runner has no UI renderer over an engine device: a texture that passes every check
        # still finds no device texture to share.
        unshared = 'TypeError: convert to texture normal failed!'
        cases = [
            (CUBE, 0, cc.Texture2D.createWithITexture, 'TypeError: try to init mirel rt with non-normal texture!'),
            (CUBE, 0, cc.RenderTexture.createWithITexture,
             'TypeError: try to init mirel rt with non-normal texture!'),
            (1, 2, cc.RenderTexture.createWithITexture, 'TypeError: texture usage error!'),
            (1, 7, cc.RenderTexture.createWithITexture, 'TypeError: texture usage error!'),
            (1, 2, cc.Texture2D.createWithITexture, unshared),
            (1, 1, cc.RenderTexture.createWithITexture, unshared),
        ]
        for kind, usage, factory, text in cases:
            texture = probe.engine_texture(kind, usage)
            references = sys.getrefcount(texture)
            self.assertEqual(error_of(factory, texture), text, (kind, usage, factory.__name__))
            self.assertEqual(sys.getrefcount(texture), references, (kind, usage))
        self.assertEqual(error_of(cc.RenderTexture.createWithITexture, 1), 'TypeError: a render.texture is required!')


class ImageRowsTest(unittest.TestCase):
    def test_save_image_to_png_writes_nothing(self):
        folder = tempfile.mkdtemp()
        try:
            path = os.path.join(folder, 'image.png')
            image = probe.new_image()
            self.assertIs(image.saveImageToPNG(path, True), False)
            self.assertIs(image.saveImageToPNG(path, False), False)
            self.assertEqual(os.listdir(folder), [])
            self.assertEqual(error_of(image.saveImageToPNG, path, 1), 'RuntimeError: cannot convert argument 2 to bool')
            self.assertEqual(error_of(image.saveImageToPNG, 5, True)[:10], 'TypeError:')
        finally:
            shutil.rmtree(folder)
            probe.drain()


if __name__ == '__main__':
    unittest.main()
