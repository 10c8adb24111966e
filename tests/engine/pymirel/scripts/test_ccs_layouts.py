# The older editor's GUI layouts as scripts read them: both files' forms and both property
# generations through `ccs.GUIReader`, the root coming back as its widget's own type, the version
# arithmetic, the folder and the font aliases.
import os
import shutil
import subprocess
import tempfile
import unittest

import _pymirel_test as probe
import ccs
import ccui
from ui_checks import ROOT, checked_docs, error_of

FOLDER = tempfile.mkdtemp(prefix='ccs-layouts-')
HEADERS = {'GUIReader': 'engine/mirel2d/mirel/editor-support/layout/gui_reader.h'}


def layout(name):
    return os.path.join(FOLDER, name)


def setUpModule():
    # The layouts Python's json writes (and their binary tree form), as the reader's own tests use.
    subprocess.check_call(['/usr/bin/python3', os.path.join(ROOT, 'tests', 'fixtures', 'mirel2d', 'make_gui_layouts.py'),
                           layout('expected.inc')])


def tearDownModule():
    shutil.rmtree(FOLDER, ignore_errors=True)


def named(widget, name):
    return ccui.Helper.seekWidgetByName(widget, name)


class GUIReaderBindingsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_both_forms_and_both_generations_give_the_roots_own_type(self):
        reader = ccs.GUIReader.getInstance()
        self.assertIs(reader, ccs.GUIReader.getInstance())
        self.assertIs(type(reader), ccs.GUIReader)
        for read, name in [(reader.widgetFromJsonFile, 'modern.json'), (reader.widgetFromBinaryFile, 'modern.csb')]:
            root = read(layout(name))
            self.assertIs(type(root), ccui.Layout, name)
            self.assertIs(type(named(root, 'button')), ccui.Button, name)
            self.assertIs(type(named(root, 'caption')), ccui.Text, name)
            self.assertEqual(reader.getFilePath(), FOLDER + '/')
        old = reader.widgetFromJsonFile(layout('old.json'))
        self.assertIs(type(old), ccui.Layout)
        self.assertIs(type(named(old, 'text button')), ccui.Button)
        self.assertIs(type(named(old, 'scroll')), ccui.ScrollView)
        self.assertIsNone(reader.widgetFromJsonFile(layout('nowhere.json')))
        self.assertIsNone(reader.widgetFromBinaryFile(layout('nowhere.csb')))
        self.assertEqual(error_of(reader.widgetFromJsonFile, None), 'RuntimeError: cannot convert argument 1 to char*')
        self.assertEqual(error_of(reader.widgetFromBinaryFile, 3), 'RuntimeError: cannot convert argument 1 to char*')

    def test_the_version_arithmetic_the_folder_and_the_aliases(self):
        reader = ccs.GUIReader.getInstance()
        for text, number in [('0.2.4.0', 240), ('1.0.0.0', 1000), ('0.2.5.0', 250), ('1.0', 0)]:
            self.assertEqual(reader.getVersionInteger(text), number, text)
        reader.setFilePath('ui/')
        self.assertEqual(reader.getFilePath(), 'ui/')
        self.assertEqual(ccs.GUIReader.getFontAlias('never registered'), 'never registered')
        ccs.GUIReader.setFontAlias('Title', 'fonts/title.ttf')
        self.assertEqual(ccs.GUIReader.getFontAlias('Title'), 'fonts/title.ttf')
        self.assertEqual(error_of(ccs.GUIReader.setFontAlias, 'Title'),
                         'TypeError: function takes exactly 2 arguments (1 given)')
        self.assertEqual(error_of(ccs.GUIReader.getFontAlias, None),
                         'RuntimeError: cannot convert argument 1 to std::string')

    def test_a_wrapper_kept_over_the_readers_end_is_dead(self):
        kept = ccs.GUIReader.getInstance()
        ccs.GUIReader.destroyInstance()
        self.assertEqual(error_of(kept.getFilePath),
                         'RuntimeError: self == NULL in pymirel_mirel2d_studio_GUIReader_getFilePath')
        fresh = ccs.GUIReader.getInstance()
        self.assertIsNot(fresh, kept)
        self.assertIs(type(fresh.widgetFromJsonFile(layout('modern.json'))), ccui.Layout)

    def test_the_docs_are_the_declarations_as_clangs_lexer_reads_them(self):
        self.assertEqual(checked_docs(self, ccs, HEADERS), 9)


if __name__ == '__main__':
    unittest.main()
