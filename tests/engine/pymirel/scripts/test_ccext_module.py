# The module `ccext` as scripts see it: its types with their bases and the type map, its constants,
# and the editor-document reader: documents read in their three forms, script-controlled lists,
# the animation manager's sequences, channels and keyframes, the reads at the cursor, and a corpus
# of cut and mutated documents. The documents come from the .ccbi encoder (python3).
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import _pymirel_test as probe
import cc
import ccext
import ccui
from ui_checks import error_of

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'fixtures', 'pymirel')
folder = None


def setUpModule():
    global folder
    folder = tempfile.mkdtemp()
    subprocess.check_call(['/usr/bin/python3', os.path.join(FIXTURES, 'make_ccext_documents.py'), folder])


def tearDownModule():
    shutil.rmtree(folder)


def path(name):
    return os.path.join(folder, name)


def read_rows(name):
    with open(os.path.join(FIXTURES, name)) as rows:
        return [line.split() for line in rows if line.strip()]


def module_of(name):
    scope, _, short = name.partition('.')
    return getattr({'cc': cc, 'ccext': ccext}[scope], short)


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def running_scene():
    scene = cc.Scene.create()
    director = cc.Director.getInstance()
    director.replaceScene(scene) if director.getRunningScene() is not None else director.runWithScene(scene)
    probe.frame()
    return scene


def reader_in_folder():
    reader = ccext.CCBReader.create()
    reader.setCCBRootPath(folder + '/')
    return reader


METHODS = {
    'CCBReader': 'addDocumentCallbackControlEvents addDocumentCallbackName addDocumentCallbackNode '
                 'addOwnerCallbackControlEvents addOwnerCallbackName addOwnerCallbackNode addOwnerOutletName '
                 'addOwnerOutletNode create createSceneWithNodeGraphFromFile deletePathExtension endsWith '
                 'getActionManager getAnimationManagersForNodes getCCBRootPath getNodesWithAnimationManagers '
                 'getOwner getOwnerCallbackControlEvents getOwnerCallbackNames getOwnerCallbackNodes '
                 'getOwnerOutletNames getOwnerOutletNodes getResolutionScale lastPathComponent readBool readByte '
                 'readCachedString readCallbackKeyframesForSeq readFloat readInt readNodeGraphFromFile '
                 'readSoundKeyframesForSeq readUTF8 setActionManager setCCBRootPath setResolutionScale toLowerCase',
    'CCBAnimationManager': 'actionForCallbackChannel actionForSoundChannel addDocumentCallbackControlEvents '
                           'addDocumentCallbackName addDocumentCallbackNode addDocumentOutletName '
                           'addDocumentOutletNode debug getAutoPlaySequenceId getContainerSize '
                           'getDocumentCallbackControlEvents getDocumentCallbackNames getDocumentCallbackNodes '
                           'getDocumentControllerName getDocumentOutletNames getDocumentOutletNodes '
                           'getKeyframeCallbacks getLastCompletedSequenceName getRootContainerSize getRootNode '
                           'getRunningSequenceName getSequenceDuration getSequenceId getSequences init '
                           'moveAnimationsFromNode runAnimationsForSequenceIdTweenDuration '
                           'runAnimationsForSequenceNamed runAnimationsForSequenceNamedTweenDuration '
                           'setAutoPlaySequenceId setBaseValue setDocumentControllerName setObject '
                           'setRootContainerSize setRootNode setSequences',
    'CCBSequence': 'getCallbackChannel getChainedSequenceId getDuration getName getSequenceId getSoundChannel '
                   'setCallbackChannel setChainedSequenceId setDuration setName setSequenceId setSoundChannel',
    'CCBSequenceProperty': 'getKeyframes getName getType init setName setType',
    'CCBKeyframe': 'getEasingOpt getEasingType getObject getTime getValue setEasingOpt setEasingType setObject '
                   'setTime setValue',
}


class ModuleTest(unittest.TestCase):
    def test_the_module_is_the_one_of_the_parent_and_of_sys_modules(self):
        self.assertIs(probe.ccext, sys.modules['ccext'])
        self.assertIs(probe.ccext, ccext)
        self.assertEqual(ccext.__doc__, 'Mirel2d UI System: ccext')
        # Made after cc and before ccui: the parent's attributes in the order they were added.
        self.assertIs(probe.ccui, ccui)

    def test_every_type_with_its_base_and_layout(self):
        rows = read_rows('ccext_types.txt')
        self.assertEqual(len(rows), 40)
        types = [value for value in vars(ccext).values() if isinstance(value, type)]
        self.assertEqual(sorted(t.__name__ for t in types), sorted(name for name, _, _ in rows))
        for name, base, layout in rows:
            kind = getattr(ccext, name)
            self.assertEqual(kind.__module__ + '.' + kind.__name__, 'ccext.' + name)
            self.assertIs(kind.__base__, object if base == '-' else module_of(base), name)
            if layout == 'object':
                self.assertEqual(kind.__basicsize__, cc.Node.__basicsize__, name)
                self.assertNotEqual(kind.__dictoffset__, 0, name)
            else:
                self.assertEqual(kind.__basicsize__, cc.FileUtils.__basicsize__, name)
                self.assertEqual(kind.__dictoffset__, 0, name)
            self.assertEqual(error_of(kind), 'RuntimeError: Use %s::create() instead' % name)

    def test_the_type_map_holds_the_wrapped_types(self):
        counted = [row for row in read_rows('ccext_types.txt') if row[2] == 'object']
        self.assertEqual(len(counted), 37)
        # cc's 241, ccui's 31, sp's two skeleton nodes, the test module's probe type, the particle
        # presets' eleven run-time names, ccext's 37, ccs's 54 and the layout loader.
        self.assertEqual(probe.type_map_size(), 244 + 11 + 31 + 37 + 54 + 1)

    def test_every_constant(self):
        rows = read_rows('ccext_constants.txt')
        self.assertEqual(len(rows), 135)
        constants = dict((name, value) for name, value in vars(ccext).items() if isinstance(value, int))
        self.assertEqual(constants, dict((name, int(value)) for name, value in rows))
        self.assertEqual(ccext.CONTROL_EVENTTYPE_VALUE_CHANGED, 256)
        self.assertEqual(ccext.SCROLLVIEW_DIRECTION_NONE, -1)
        # Beside ccui's directions of the same name, ccext's are the extension view's own.
        self.assertEqual((ccext.SCROLLVIEW_DIRECTION_BOTH, ccui.SCROLLVIEW_DIRECTION_BOTH), (2, 3))

    def test_every_method_table(self):
        for name, methods in METHODS.items():
            kind = getattr(ccext, name)
            own = sorted(key for key in vars(kind) if not key.startswith('__'))
            self.assertEqual(own, sorted(methods.split()), name)
        self.assertEqual([len(METHODS[name].split()) for name in sorted(METHODS)], [36, 10, 37, 12, 6])
        for name in ('NodeLoader', 'NodeLoaderLibrary', 'ControlLoader', 'NodeLoaderListener', 'ControlUtils'):
            self.assertEqual([key for key in vars(getattr(ccext, name)) if not key.startswith('__')], [], name)


class DocumentTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_names_get_the_suffix_and_the_three_forms_read(self):
        reader = reader_in_folder()
        root = reader.readNodeGraphFromFile(path('ccext_plain'))
        self.assertIs(type(root), cc.Layer)
        self.assertIs(type(reader.readNodeGraphFromFile(path('ccext_plain.ccbi'))), cc.Layer)
        self.assertIsNone(reader.readNodeGraphFromFile(''))
        owner = cc.Node.create()
        self.assertIs(type(reader.readNodeGraphFromFile(path('ccext_plain'), owner)), cc.Layer)
        self.assertIs(reader.getOwner(), owner)
        sized = reader.readNodeGraphFromFile(path('ccext_plain'), owner, cc.Size(64, 32))
        self.assertIs(type(sized), cc.Layer)
        size = reader.getActionManager().getRootContainerSize()
        self.assertEqual((size.width, size.height), (64.0, 32.0))
        for call in (reader.readNodeGraphFromFile, reader.createSceneWithNodeGraphFromFile):
            name = call.__name__
            self.assertEqual(error_of(call, path('ccext_plain'), None),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_extension_CCBReader_' + name)
            self.assertEqual(error_of(call, path('ccext_plain'), owner, (1, 2)),
                             'RuntimeError: cannot resolve overload function in '
                             'pymirel_mirel2d_extension_CCBReader_' + name)
        for arguments in ((path('ccext_plain'),), (path('ccext_plain'), owner),
                          (path('ccext_plain'), owner, cc.Size(10, 10))):
            scene = reader.createSceneWithNodeGraphFromFile(*arguments)
            self.assertIs(type(scene), cc.Scene)
            self.assertEqual([type(child) for child in scene.getChildren() if type(child) is not cc.Camera],
                             [cc.Layer])

    def test_a_wrong_magic_or_version_gives_none_with_the_warning(self):
        reader = reader_in_folder()
        probe.catch_log()
        self.assertIsNone(reader.readNodeGraphFromFile(path('ccext_magic')))
        self.assertNotIn('Incompatible', probe.caught_log())
        self.assertIsNone(reader.readNodeGraphFromFile(path('ccext_version4')))
        self.assertIn('WARNING! Incompatible ccbi file version (file: 4 reader: 5)', probe.caught_log())
        self.assertIsNone(reader.readNodeGraphFromFile(path('no_such_document')))

    def test_a_script_controlled_document_gives_its_node_lists(self):
        reader = reader_in_folder()
        owner = cc.Node.create()
        root = reader.readNodeGraphFromFile(path('ccext_script'), owner)
        self.assertIs(type(root), cc.Node)
        callers = reader.getOwnerCallbackNodes()
        self.assertEqual(len(callers), 1)
        self.assertIs(callers[0], root.getChildren()[0])
        outlets = reader.getOwnerOutletNodes()
        self.assertEqual(outlets, [root.getChildren()[0]])
        for getter in (reader.getOwnerCallbackNames, reader.getOwnerOutletNames, reader.getOwnerCallbackControlEvents):
            self.assertIsNone(getter())
        manager = reader.getActionManager()
        self.assertIs(type(manager), ccext.CCBAnimationManager)
        self.assertIs(manager.getRootNode(), root)
        self.assertEqual(manager.getDocumentCallbackNodes(), [root.getChildren()[1]])
        self.assertEqual(manager.getDocumentOutletNodes(), [root.getChildren()[1]])
        for getter in (manager.getDocumentCallbackNames, manager.getDocumentOutletNames,
                       manager.getDocumentCallbackControlEvents, manager.getKeyframeCallbacks):
            self.assertIsNone(getter())
        self.assertEqual(manager.getDocumentControllerName(), 'Controller')
        nodes = reader.getNodesWithAnimationManagers()
        managers = reader.getAnimationManagersForNodes()
        self.assertEqual(len(nodes), 2)
        self.assertEqual(len(managers), 2)
        self.assertIn(root, nodes)
        self.assertIs(managers[nodes.index(root)], manager)
        other = managers[1 - nodes.index(root)]
        self.assertIsNot(other, manager)
        self.assertIs(other.getRootNode(), nodes[1 - nodes.index(root)])
        self.assertEqual(other.getRunningSequenceName(), 'turn')
        self.assertIsNot(reader.getNodesWithAnimationManagers(), nodes)

    def test_the_reader_made_manager_and_adding_to_its_lists(self):
        reader = reader_in_folder()
        # Kept past the pool's drain below.
        reader.retain()
        self.addCleanup(reader.release)
        own = reader.getActionManager()
        self.assertIs(type(own), ccext.CCBAnimationManager)
        self.assertIsNone(own.getRunningSequenceName())
        self.assertEqual(own.getLastCompletedSequenceName(), '')
        node = cc.Node.create()
        reader.addOwnerCallbackNode(node)
        reader.addOwnerOutletNode(node)
        reader.addOwnerCallbackName('x')
        reader.addOwnerCallbackControlEvents(ccext.CONTROL_EVENTTYPE_TOUCH_DOWN)
        self.assertEqual(error_of(reader.addOwnerCallbackControlEvents, 'down'),
                         'RuntimeError: cannot convert argument 1 to mirel2d::extension::Control::EventType')
        self.assertEqual((reader.getOwnerCallbackNodes(), reader.getOwnerOutletNodes()), ([node], [node]))
        # A script's node stays alive while the manager names it.
        extra = cc.Node.create()
        reader.addDocumentCallbackNode(extra)
        own.addDocumentOutletNode(extra)
        own.setRootNode(extra)
        count = probe.count(extra)
        del extra
        probe.drain()
        self.assertEqual(type(own.getRootNode()), cc.Node)
        self.assertEqual(own.getDocumentCallbackNodes(), [own.getRootNode()])
        self.assertEqual(own.getDocumentOutletNodes(), [own.getRootNode()])
        self.assertEqual(probe.count(own.getRootNode()), count - 1)
        replacement = ccext.CCBReader.create().getActionManager()
        reader.setActionManager(replacement)
        self.assertIs(reader.getActionManager(), replacement)
        self.assertEqual(error_of(reader.setActionManager, node),
                         'RuntimeError: cannot convert argument 1 to mirelbuilder::CCBAnimationManager*')

    def test_the_string_helpers_and_the_resolution_scale(self):
        R = ccext.CCBReader
        self.assertTrue(R.endsWith('scene.ccbi', '.ccbi'))
        self.assertFalse(R.endsWith('scene.ccb', '.ccbi'))
        self.assertEqual(R.deletePathExtension('a/b.c/scene.x.ccbi'), 'a/b.c/scene.x')
        self.assertEqual(R.lastPathComponent('a/b/scene.ccbi'), 'scene.ccbi')
        self.assertEqual(R.toLowerCase('MiXeD'), 'mixed')
        scale = R.getResolutionScale()
        R.setResolutionScale(2.5)
        self.assertEqual(R.getResolutionScale(), 2.5)
        R.setResolutionScale(scale)
        reader = R.create()
        reader.setCCBRootPath('docs/')
        self.assertEqual(reader.getCCBRootPath(), 'docs/')
        self.assertEqual(error_of(reader.setCCBRootPath, 5), 'RuntimeError: cannot convert argument 1 to char*')


class AnimationTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def read(self):
        self.reader = reader_in_folder()
        self.reader.retain()
        self.addCleanup(self.reader.release)
        self.root = self.reader.readNodeGraphFromFile(path('ccext_reader'))
        self.root.retain()
        running_scene().addChild(self.root)
        self.manager = self.reader.getActionManager()
        return self.manager

    def tearDownRoot(self):
        self.root.removeFromParent()
        self.root.release()

    def test_sequences_channels_and_keyframes(self):
        manager = self.read()
        self.addCleanup(self.tearDownRoot)
        sequences = manager.getSequences()
        self.assertEqual([type(s) for s in sequences], [ccext.CCBSequence] * 2)
        intro, loop = sequences
        self.assertEqual((intro.getName(), intro.getSequenceId(), intro.getDuration(), intro.getChainedSequenceId()),
                         ('intro', 0, 1.0, 1))
        self.assertEqual((manager.getSequenceId('loop'), manager.getSequenceDuration('loop')), (1, 2.0))
        self.assertEqual(manager.getSequenceId('absent'), -1)
        self.assertEqual(manager.getAutoPlaySequenceId(), -1)
        callbacks = intro.getCallbackChannel()
        self.assertIs(type(callbacks), ccext.CCBSequenceProperty)
        self.assertEqual([k.getTime() for k in callbacks.getKeyframes()], [0.25, 0.5])
        self.assertIsNone(loop.getCallbackChannel())
        action = manager.actionForCallbackChannel(callbacks)
        self.assertIs(type(action), cc.Sequence)
        self.assertIs(type(manager.actionForSoundChannel(intro.getSoundChannel())), cc.Sequence)
        self.assertEqual(error_of(manager.actionForCallbackChannel, intro),
                         'RuntimeError: cannot convert argument 1 to mirelbuilder::CCBSequenceProperty*')
        self.assertEqual(error_of(intro.setSoundChannel, None),
                         'RuntimeError: cannot convert argument 1 to mirelbuilder::CCBSequenceProperty*')
        intro.setName('first')
        self.assertEqual(manager.getSequenceId('first'), 0)
        manager.setSequences([loop])
        self.assertEqual(manager.getSequences(), [loop])
        self.assertEqual(error_of(manager.setSequences, (loop,)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirelbuilder::CCBSequence *>')

    def test_keyframes_with_their_easing_and_values_that_do_not_cross(self):
        keyframe = ccext.CCBKeyframe
        self.assertEqual(error_of(keyframe), 'RuntimeError: Use CCBKeyframe::create() instead')
        property_ = ccext.CCBSequenceProperty
        manager = self.read()
        self.addCleanup(self.tearDownRoot)
        sound = manager.getSequences()[0].getSoundChannel()
        self.assertEqual(len(sound.getKeyframes()), 1)
        one = sound.getKeyframes()[0]
        self.assertIsNone(one.getValue())
        for value in (1, 'text', None, cc.Vec2()):
            self.assertEqual(error_of(one.setValue, value), 'RuntimeError: cannot convert argument 1 to mirel2d::Value')
            self.assertEqual(error_of(manager.setBaseValue, value, self.root, 'color'),
                             'RuntimeError: cannot convert argument 1 to mirel2d::Value')
        self.assertEqual(error_of(one.setValue)[:10], 'TypeError:')
        self.assertEqual(error_of(manager.setBaseValue, 1, self.root)[:10], 'TypeError:')
        one.setEasingType(ccext.CCBKEYFRAME_EASINGTYPE_BOUNCE_OUT)
        self.assertEqual(one.getEasingType(), 9)
        self.assertEqual(error_of(one.setEasingType, 'in'),
                         'RuntimeError: cannot convert argument 1 to mirelbuilder::CCBKeyframe::EasingType')
        one.setEasingOpt(0.1)
        self.assertEqual(one.getEasingOpt(), f32(0.1))
        self.assertIsNone(one.getObject())
        node = cc.Node.create()
        one.setObject(node)
        self.assertIs(one.getObject(), node)
        self.assertTrue(sound.init())
        sound.setType(ccext.CCBREADER_PROPERTYTYPE_COLOR3)
        sound.setName('tint')
        self.assertEqual((sound.getType(), sound.getName()), (13, 'tint'))
        self.assertEqual(error_of(property_), 'RuntimeError: Use CCBSequenceProperty::create() instead')
        self.assertEqual(error_of(manager.setObject, node, node, 7),
                         'RuntimeError: cannot convert argument 3 to std::string')
        self.assertEqual(error_of(manager.moveAnimationsFromNode, node, 'to'),
                         'RuntimeError: cannot convert argument 2 to mirel2d::Node*')
        self.assertIsNone(manager.debug())
        self.assertTrue(manager.init())

    def test_running_a_sequence_by_name_and_id(self):
        manager = self.read()
        self.addCleanup(self.tearDownRoot)
        layer = self.root.getChildren()[0]
        self.assertIs(type(layer), cc.LayerColor)
        self.assertIsNone(manager.getRunningSequenceName())
        manager.runAnimationsForSequenceNamed('intro')
        self.assertEqual(manager.getRunningSequenceName(), 'intro')
        colour = layer.getColor()
        self.assertEqual((colour.r, colour.g, colour.b), (1, 2, 3))
        manager.runAnimationsForSequenceIdTweenDuration(1, 0.0)
        self.assertEqual(manager.getRunningSequenceName(), 'loop')
        manager.runAnimationsForSequenceNamedTweenDuration('intro', 0.0)
        actions = cc.Director.getInstance().getActionManager()
        for _ in range(12):
            actions.update(0.1)
        # intro (1 s) ends and chains to loop.
        self.assertEqual(manager.getLastCompletedSequenceName(), 'intro')
        self.assertEqual(manager.getRunningSequenceName(), 'loop')
        colour = layer.getColor()
        # loop animates nothing: the base colour comes back.
        self.assertEqual((colour.r, colour.g, colour.b), (9, 9, 9))
        container = manager.getContainerSize(layer)
        self.assertEqual((container.width, container.height), (4.0, 4.0))


class CursorTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_the_values_after_the_graph_read_at_the_cursor(self):
        reader = reader_in_folder()
        self.assertIsNotNone(reader.readNodeGraphFromFile(path('ccext_reader')))
        self.assertIs(reader.readBool(), True)
        self.assertEqual(reader.readByte(), 200)
        self.assertEqual(reader.readInt(False), 5)
        self.assertEqual(reader.readInt(True), -3)
        self.assertEqual(reader.readFloat(), 1.25)
        self.assertEqual(reader.readUTF8(), u'h\u00e9'.encode('utf-8'))
        self.assertEqual(reader.readCachedString(), 'intro')
        # An index past the string cache gives "" and leaves the cursor: the next read fails the same.
        self.assertEqual(reader.readCachedString(), '')
        self.assertEqual(reader.readCachedString(), '')
        self.assertEqual(reader.readInt(False), 99)
        self.assertEqual(error_of(reader.readInt)[:10], 'TypeError:')
        self.assertEqual(error_of(reader.readInt, 1), 'RuntimeError: cannot convert argument 1 to bool')

    def test_past_the_end_or_with_nothing_loaded_the_reads_answer_empty(self):
        loaded = reader_in_folder()
        self.assertIsNotNone(loaded.readNodeGraphFromFile(path('ccext_plain')))
        for reader in (ccext.CCBReader.create(), loaded):
            for _ in range(2):
                self.assertEqual([reader.readBool(), reader.readByte(), reader.readInt(True), reader.readInt(False),
                                  reader.readFloat(), reader.readUTF8(), reader.readCachedString()],
                                 [False, 0, 0, 0, 0.0, '', ''])
            sequence = ccext.CCBReader.create().getActionManager()
            self.assertEqual(error_of(reader.readCallbackKeyframesForSeq, sequence),
                             'RuntimeError: cannot convert argument 1 to mirelbuilder::CCBSequence*')
        # A channel read past the end answers False and sets nothing.
        reader = reader_in_folder()
        reader.readNodeGraphFromFile(path('ccext_reader'))
        sequence = reader.getActionManager().getSequences()[1]
        values = [reader.readBool(), reader.readByte(), reader.readInt(False), reader.readInt(True),
                  reader.readFloat(), reader.readUTF8(), reader.readInt(False), reader.readInt(False)]
        self.assertEqual(values[-1], 99)
        self.assertFalse(reader.readCallbackKeyframesForSeq(sequence))
        self.assertFalse(reader.readSoundKeyframesForSeq(sequence))
        self.assertIsNone(sequence.getCallbackChannel())


class CorpusTest(unittest.TestCase):
    def test_cut_and_mutated_documents_read_cleanly(self):
        names = sorted(os.listdir(path('corpus')))
        self.assertGreater(len(names), 1000)
        read = 0
        for name in names:
            reader = reader_in_folder()
            root = reader.readNodeGraphFromFile(path(os.path.join('corpus', name)))
            if root is not None:
                read += 1
                reader.getNodesWithAnimationManagers()
                manager = reader.getActionManager()
                for sequence in manager.getSequences():
                    manager.runAnimationsForSequenceNamed(sequence.getName())
                cc.Director.getInstance().getActionManager().update(0.5)
            reader.readInt(True)
            reader.readUTF8()
            probe.drain()
        # Some mutations leave a readable document; none crashes or leaks.
        self.assertGreater(read, 0)
        self.assertLess(read, len(names))


if __name__ == '__main__':
    unittest.main()
