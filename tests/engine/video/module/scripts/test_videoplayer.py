# video.videoplayer's members over a 640x480, 25 fps file and a file of sound alone: the flags that
# only True switches on, the time, the texture, the file's information, the constructor's errors,
# and the object's death taking its player with it.
import sys
import unittest

import _video_test as host
import video
from object_census import objects_left_by, references_gained, raising

CLIP = host.fixture('clip25_mp3.avi')


class Members(unittest.TestCase):
    def setUp(self):
        self.player = video.videoplayer(CLIP)

    def tearDown(self):
        del self.player

    def test_a_new_player_loops_and_waits(self):
        self.assertIsInstance(self.player, video.videoplayer)
        self.assertEqual(type(self.player).__module__, 'video')
        self.assertIs(self.player.loop, True)
        self.assertIs(self.player.play, False)
        self.assertEqual(self.player.cur_time, 0.0)
        self.assertEqual(repr(self.player), 'videoplayer')
        self.assertEqual(str(self.player), 'videoplayer')

    def test_only_true_switches_the_flags_on(self):
        for value, expected in ((True, True), (1, False), ('yes', False), (False, False), (None, False)):
            self.player.play = True
            self.player.play = value
            self.assertIs(self.player.play, expected, repr(value))
            self.player.loop = True
            self.player.loop = value
            self.assertIs(self.player.loop, expected, repr(value))

    def test_the_time_plays_and_seeks(self):
        self.player.play = True
        host.advance(1500)
        self.assertAlmostEqual(self.player.cur_time, 1.5, places=5)
        self.player.cur_time = 4
        self.assertAlmostEqual(self.player.cur_time, 4.0, places=5)
        self.assertIs(self.player.play, True)
        self.player.play = False
        self.player.cur_time = 20.0
        self.assertAlmostEqual(self.player.cur_time, 10.0, places=5)
        self.assertIs(self.player.play, True, 'a seek plays')
        with self.assertRaises(TypeError):
            self.player.cur_time = 'soon'
        self.assertAlmostEqual(self.player.cur_time, 10.0, places=5)

    def test_the_file_information(self):
        self.assertEqual(self.player.get_video_info(), (640, 480, 25, CLIP))

    def test_the_texture_is_a_render_texture_holding_a_reference(self):
        before = host.texture_references()
        texture = self.player.get_texture()
        self.assertEqual((type(texture).__module__, type(texture).__name__), ('render', 'texture'))
        self.assertEqual(host.texture_references(), before + 1)
        del texture
        self.assertEqual(host.texture_references(), before)
        self.assertEqual(objects_left_by(self.player.get_texture), 0)
        self.assertEqual(objects_left_by(self.player.get_video_info), 0)


class WithoutPictures(unittest.TestCase):
    def test_no_texture_and_no_information(self):
        player = video.videoplayer(host.fixture('sound_only.avi'), True)
        self.assertIsNone(player.get_texture())
        self.assertIsNone(player.get_video_info())
        player.play = True
        host.advance(250)
        self.assertAlmostEqual(player.cur_time, 0.25, places=5)


class Construction(unittest.TestCase):
    def test_the_parsers_errors(self):
        self.assertRaises(TypeError, video.videoplayer)
        self.assertRaises(TypeError, video.videoplayer, 5)
        self.assertRaises(TypeError, video.videoplayer, CLIP, 'audio')

    def test_a_file_that_cannot_be_played(self):
        missing = host.fixture('missing.avi')
        with self.assertRaises(RuntimeError) as raised:
            video.videoplayer(missing)
        self.assertEqual(str(raised.exception), 'videoplayer cannot play ' + missing)
        self.assertEqual(host.count('AVIFileOpen ' + missing + ' failed'), 1)
        self.assertEqual(host.players(), 0)
        self.assertLessEqual(objects_left_by(raising(lambda: video.videoplayer(missing), RuntimeError), rounds=20), 0)

    def test_the_object_takes_its_player_with_it(self):
        player = video.videoplayer(CLIP)
        self.assertEqual(host.players(), 1)
        texture_references = host.texture_references()
        del player
        self.assertEqual(host.players(), 0)
        self.assertEqual(host.texture_references(), texture_references - 1)

    def test_constructing_again_plays_the_new_file(self):
        player = video.videoplayer(CLIP)
        player.__init__(host.fixture('clip30_pcm.avi'), True)
        self.assertEqual(host.players(), 1)
        self.assertEqual(player.get_video_info()[:3], (320, 240, 30))


if __name__ == '__main__':
    unittest.main()
