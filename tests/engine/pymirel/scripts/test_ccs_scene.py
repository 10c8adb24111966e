# The scene components and the scene reader as scripts drive them: the kinds' two factories, the
# silent audio component, the render component's node, the attribute store's defaults and its JSON
# file, and the scene reader, a new plain wrapper on every look-up whose target hears of each
# component (a raising target printed, a replaced one let go, a wrapper kept over the reader's end).
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccs
import ccui
from ui_checks import ROOT, Captured, Keeping, checked_docs, error_of

FOLDER = tempfile.mkdtemp(prefix='ccs-scene-')
SCENE = 'engine/mirel2d/mirel/editor-support/scene/'
HEADERS = {'ComAudio': SCENE + 'com_audio.h', 'ComRender': SCENE + 'com_render.h',
           'ComController': SCENE + 'com_controller.h', 'ComAttribute': SCENE + 'com_attribute.h',
           'SceneReader': SCENE + 'scene_reader.h'}


def path(name):
    return os.path.join(FOLDER, name)


def write_json(name, document):
    with open(path(name), 'w') as out:
        json.dump(document, out)
    return path(name)


def setUpModule():
    subprocess.check_call(['convert', '-size', '8x6', 'xc:red', 'PNG32:' + path('red.png')])
    # The scene reader's own fixtures: a scene of every component kind in both forms, its resources,
    # and the tree it must give.
    os.mkdir(path('reader'))
    subprocess.check_call(['/usr/bin/python3', os.path.join(ROOT, 'tests', 'fixtures', 'mirel2d',
                                                            'make_scene_fixtures.py'), path('reader/out.inc')])
    cc.FileUtils.getInstance().addSearchPath(path('reader'), True)


def tearDownModule():
    shutil.rmtree(FOLDER, ignore_errors=True)


KINDS = (ccs.ComAudio, ccs.ComRender, ccs.ComController, ccs.ComAttribute)
# The scene file's component classes and the kinds the reader makes of them.
FACTORY = dict([(name, ccs.ComRender) for name in ('CCSprite', 'CCTMXTiledMap', 'CCParticleSystemQuad', 'CCArmature',
                                                    'GUIComponent')] +
               [('CCComAudio', ccs.ComAudio), ('CCBackgroundAudio', ccs.ComAudio),
                ('CCComController', ccs.ComController), ('CCComAttribute', ccs.ComAttribute)])


def component(classname, name, file_path, **more):
    entry = {'classname': classname, 'name': name, 'fileData': {'path': file_path, 'plistFile': '', 'resourceType': 0}}
    entry.update(more)
    return entry


def game_object(tag, components, children=()):
    return {'classname': 'CCNode', 'objecttag': tag, 'name': 'object %d' % tag, 'x': tag * 10.0, 'y': 5.0,
            'components': list(components), 'gameobjects': list(children)}


class ComponentBindingsTest(Keeping, unittest.TestCase):
    def test_both_factories_give_the_kinds_own_type(self):
        for kind in (ccs.ComAudio, ccs.ComRender, ccs.ComController, ccs.ComAttribute):
            self.assertIs(type(kind.create()), kind)
            # The object factory's maker is typed as a plain object.
            self.assertIs(type(kind.createInstance()), kind)
            self.assertIsNone(kind.createInstance.__doc__)
            self.assertTrue(issubclass(kind, cc.Component))
        self.assertEqual(ccs.ComAudio.create().getName(), 'CCComAudio')
        self.assertEqual(error_of(ccs.ComAudio), 'RuntimeError: Use ComAudio::create() instead')

    def test_the_audio_component_records_and_plays_nothing(self):
        audio = self.keep(ccs.ComAudio.create())
        audio.setFile('theme.ogg')
        audio.setLoop(True)
        self.assertEqual((audio.getFile(), audio.isLoop()), ('theme.ogg', True))
        audio.preloadEffect('click.wav')
        self.assertEqual((audio.getFile(), audio.isLoop()), ('click.wav', False))
        audio.setLoop(True)
        audio.preloadBackgroundMusic('theme.ogg')
        self.assertEqual((audio.getFile(), audio.isLoop()), ('theme.ogg', False))
        for arguments in [('click.wav',), ('click.wav', True), ()]:
            self.assertEqual(audio.playEffect(*arguments), 0)
            self.assertIsNone(audio.playBackgroundMusic(*arguments))
        self.assertEqual((audio.isBackgroundMusicPlaying(), audio.willPlayBackgroundMusic()), (False, False))
        audio.setBackgroundMusicVolume(0.5)
        audio.setEffectsVolume(0.5)
        self.assertEqual((audio.getBackgroundMusicVolume(), audio.getEffectsVolume()), (0.0, 0.0))
        for call in (audio.stopBackgroundMusic, audio.pauseBackgroundMusic, audio.resumeBackgroundMusic,
                     audio.rewindBackgroundMusic, audio.pauseAllEffects, audio.resumeAllEffects, audio.stopAllEffects,
                     audio.end):
            self.assertIsNone(call())
        self.assertIsNone(audio.stopBackgroundMusic(True))
        for call in (audio.pauseEffect, audio.resumeEffect, audio.stopEffect):
            self.assertIsNone(call(2 ** 32 + 3))
            self.assertEqual(error_of(call, 'one'), 'RuntimeError: cannot convert argument 1 to unsigned int')
        self.assertIsNone(audio.unloadEffect('click.wav'))
        self.assertEqual(error_of(audio.setFile, None), 'RuntimeError: cannot convert argument 1 to char*')
        for method in ('playBackgroundMusic', 'playEffect'):
            self.assertEqual(error_of(getattr(audio, method), 'a', 1),
                             'RuntimeError: cannot resolve overload function in pymirel_mirel2d_studio_ComAudio_' +
                             method)
        self.assertEqual(error_of(audio.stopBackgroundMusic, 1),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ComAudio_stopBackgroundMusic')

    def test_the_render_component_keeps_its_node(self):
        sprite = cc.Sprite.create(path('red.png'))
        render = self.keep(ccs.ComRender.create(sprite, 'picture'))
        self.assertEqual(render.getName(), 'picture')
        self.assertIs(render.getNode(), sprite)
        self.assertIs(type(render.getNode()), cc.Sprite)
        probe.drain()
        self.assertIs(render.getNode(), sprite, 'retained')
        self.assertEqual(error_of(render.setNode, None), 'RuntimeError: cannot convert argument 1 to mirel2d::Node*')
        self.assertIsNone(ccs.ComRender.create().getNode())
        self.assertEqual(error_of(ccs.ComRender.create, sprite),
                         'RuntimeError: cannot resolve overload function in '
                         'pymirel_mirel2d_studio_ComRender_create_static')

    def test_the_attribute_getters_defaults_and_the_file_behind_them(self):
        attributes = self.keep(ccs.ComAttribute.create())
        self.assertEqual((attributes.getInt('missing'), attributes.getInt('missing', 7)), (0, 7))
        self.assertEqual((attributes.getFloat('missing'), attributes.getFloat('missing', 1.5)), (0.0, 1.5))
        self.assertEqual((attributes.getBool('missing'), attributes.getBool('missing', True)), (False, True))
        self.assertEqual((attributes.getString('missing'), attributes.getString('missing', 'x')), ('', 'x'))
        self.assertEqual(error_of(attributes.getBool, 'missing', 1), 'RuntimeError: cannot convert argument 2 to bool')
        self.assertEqual(error_of(attributes.getInt, 'missing', None), 'RuntimeError: cannot convert argument 2 to int')
        self.assertEqual(error_of(attributes.getInt), 'TypeError: function takes at least 1 argument (0 given)')
        written = {'hp': 120, 'speed': 2.5, 'boss': True, 'title': 'gate keeper', 'shadow': False}
        self.assertTrue(attributes.parse(write_json('attributes.json', written)))
        self.assertEqual((attributes.getInt('hp'), attributes.getFloat('speed'), attributes.getBool('boss'),
                          attributes.getString('title'), attributes.getBool('shadow', True)),
                         (120, 2.5, True, 'gate keeper', False))
        # A key set here wins over the file's member.
        attributes.setInt('hp', 80)
        attributes.setFloat('speed', 0.25)
        attributes.setBool('boss', False)
        attributes.setString('title', 'door')
        self.assertEqual((attributes.getInt('hp'), attributes.getFloat('speed'), attributes.getBool('boss'),
                          attributes.getString('title')), (80, 0.25, False, 'door'))
        self.assertFalse(attributes.parse(path('nowhere.json')))
        self.assertEqual(error_of(attributes.setBool, 'boss', 1), 'RuntimeError: cannot convert argument 2 to bool')


class SceneReaderBindingsTest(unittest.TestCase):
    def tearDown(self):
        ccs.SceneReader.getInstance().setTarget(lambda component, record: None)
        probe.drain()

    def scene_file(self, name='scene.json'):
        layout = write_json('panel.json', {
            'version': '1.0.0.0', 'designWidth': 40, 'designHeight': 30, 'textures': [],
            'widgetTree': {'classname': 'Panel', 'options': {'width': 40, 'height': 30, 'tag': 9}, 'children': []}})
        attributes = write_json('scene_attributes.json', {'hp': 3})
        return write_json(name, game_object(1, [], [
            game_object(2, [component('CCSprite', 'picture', path('red.png')),
                            component('CCComAttribute', 'numbers', attributes)]),
            game_object(3, [component('GUIComponent', 'panel', layout),
                            component('CCComAudio', 'click', 'click.wav', loop=1)],
                        [game_object(4, [component('CCComController', 'brain', '')])])]))

    def test_each_look_up_is_a_new_wrapper_on_the_one_reader(self):
        first, second = ccs.SceneReader.getInstance(), ccs.SceneReader.getInstance()
        self.assertIsNot(first, second)
        self.assertIs(type(first), ccs.SceneReader)
        self.assertEqual(ccs.SceneReader.sceneReaderVersion(), '1.0.0.0')
        root = first.createNodeWithSceneFile(self.scene_file())
        self.assertIs(type(root), cc.Node)
        # The other wrapper sees the scene the first built.
        self.assertIs(second.getNodeByTag(1), root)
        self.assertEqual(second.getNodeByTag(4).getName(), 'object 4')
        self.assertIsNone(second.getNodeByTag(99))
        self.assertEqual(second.getAttachComponentType(), ccs.SCENEREADER_ATTACHCOMPONENTTYPE_EMPTY_NODE)
        picture = root.getChildByTag(2).getComponent('picture')
        self.assertIs(type(picture), ccs.ComRender)
        self.assertIs(type(picture.getNode()), cc.Sprite)
        self.assertEqual(root.getChildByTag(2).getComponent('numbers').getInt('hp'), 3)
        panel = root.getChildByTag(3).getComponent('panel')
        self.assertIs(type(panel.getNode()), ccui.Layout)
        audio = root.getChildByTag(3).getComponent('click')
        self.assertEqual((type(audio), audio.isLoop()), (ccs.ComAudio, False))
        self.assertEqual(error_of(first.createNodeWithSceneFile, self.scene_file(), 'render'),
                         'RuntimeError: cannot convert argument 2 to mirelstudio::SceneReader::AttachComponentType')
        with_render = second.createNodeWithSceneFile(self.scene_file(), ccs.SCENEREADER_ATTACHCOMPONENTTYPE_RENDER_NODE)
        self.assertEqual(first.getAttachComponentType(), ccs.SCENEREADER_ATTACHCOMPONENTTYPE_RENDER_NODE)
        self.assertIs(type(with_render.getChildByTag(2)), cc.Sprite)
        self.assertIsNone(first.createNodeWithSceneFile(path('scene.txt')))
        self.assertEqual(error_of(ccs.SceneReader), 'RuntimeError: Use SceneReader::create() instead')

    def test_the_target_hears_each_component_and_a_raising_one_is_printed(self):
        reader = ccs.SceneReader.getInstance()
        heard = []
        reader.setTarget(lambda made, record: heard.append((type(made).__name__, record)))
        self.assertIsNotNone(reader.createNodeWithSceneFile(self.scene_file()))
        self.assertEqual(heard, [('ComRender', None), ('ComAttribute', None), ('ComRender', None),
                                 ('ComAudio', None), ('ComController', None)])

        def raising(made, record):
            heard.append(type(made).__name__)
            raise ValueError('no %s here' % type(made).__name__)
        reader.setTarget(raising)
        del heard[:]
        with Captured() as captured:
            root = reader.createNodeWithSceneFile(self.scene_file())
        self.assertIsNotNone(root)
        self.assertEqual(len(heard), 5)
        self.assertEqual(captured.value().count('ValueError: no '), 5)
        self.assertEqual(root.getChildByTag(3).getChildByTag(4).getName(), 'object 4')
        self.assertEqual(error_of(reader.setTarget, 3),
                         'RuntimeError: cannot convert argument 1 to std::function<void (mirel2d::Ref *, void *)>')

    def test_the_readers_own_scene_in_both_forms_as_scripts_see_it(self):
        with open(path('reader/scene.expected.json')) as expected_file:
            expected = json.load(expected_file)

        def objects(entry):
            return [child for child in entry['children'] if 'render' not in child]

        def compare(node, entry):
            self.assertIs(type(node), cc.Node, entry['name'])
            self.assertEqual((node.getName(), node.getTag(), node.isVisible(), node.getLocalZOrder()),
                             (entry['name'], entry['tag'], entry['visible'], entry['zorder']))
            self.assertEqual([round(value, 4) for value in (node.getPositionX(), node.getPositionY(),
                                                             node.getRotation(), node.getScaleX(), node.getScaleY())],
                             [entry[key] for key in ('x', 'y', 'rotation', 'scalex', 'scaley')], entry['name'])
            for name in entry['components']:
                self.assertIn(type(node.getComponent(name)), KINDS, name)
            children = node.getChildren()
            self.assertEqual(len(children), len(entry['children']), entry['name'])
            for child, child_entry in zip(children, entry['children']):
                if 'render' in child_entry:
                    # A render component's node hangs under its game object.
                    self.assertIs(child, node.getComponent(child_entry['render']).getNode(), entry['name'])
                else:
                    compare(child, child_entry)

        def made(entry):
            """The kinds the reader makes for a game object's components, in its order."""
            if entry.get('classname') != 'CCNode':
                return []
            kinds = [FACTORY[one['classname']] for one in entry.get('components', []) if one['classname'] in FACTORY]
            return kinds + sum((made(child) for child in entry.get('gameobjects', [])), [])
        with open(path('reader/scene.json')) as scene_file:
            kinds = made(json.load(scene_file))
        self.assertEqual(len(kinds), 13)
        reader = ccs.SceneReader.getInstance()
        for name in ('scene.json', 'scene.csb'):
            heard = []
            reader.setTarget(lambda made, record: heard.append(type(made)))
            root = reader.createNodeWithSceneFile(path('reader/' + name))
            compare(root, expected)
            # Also the components that read nothing: the target hears of each one made.
            self.assertEqual(heard, kinds, name)

    def test_a_second_target_lets_the_first_go(self):
        reader = ccs.SceneReader.getInstance()
        first = lambda made, record: None
        before = sys.getrefcount(first)
        reader.setTarget(first)
        self.assertEqual(sys.getrefcount(first), before + 1)
        ccs.SceneReader.getInstance().setTarget(lambda made, record: None)
        self.assertEqual(sys.getrefcount(first), before)

    def test_a_wrapper_kept_over_the_readers_end_reaches_the_next_reader(self):
        kept = ccs.SceneReader.getInstance()
        kept.createNodeWithSceneFile(self.scene_file())
        ccs.SceneReader.destroyInstance()
        # The freed reader is never read: every method looks the reader up again.
        self.assertIsNone(kept.getNodeByTag(1))
        self.assertEqual(kept.getAttachComponentType(), ccs.SCENEREADER_ATTACHCOMPONENTTYPE_EMPTY_NODE)
        heard = []
        kept.setTarget(lambda made, record: heard.append(type(made).__name__))
        self.assertIsNotNone(kept.createNodeWithSceneFile(self.scene_file()))
        self.assertEqual(len(heard), 5)
        self.assertEqual(ccs.SceneReader.getInstance().getNodeByTag(2).getName(), 'object 2')


class SceneDocsTest(unittest.TestCase):
    def test_the_docs_are_the_declarations_as_clangs_lexer_reads_them(self):
        # Each overload counts; `createInstance` has none.
        self.assertEqual(checked_docs(self, ccs, HEADERS), 32 + 4 + 1 + 10 + 7)


if __name__ == '__main__':
    unittest.main()
