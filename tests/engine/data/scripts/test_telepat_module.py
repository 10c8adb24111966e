# The module's functions, definitions swapped by script code while a call runs, and decoding of
# random and mutated bytes.
import random
import threading
import unittest

import telepat
from bson.objectid import ObjectId
from telepat_defs import MESSAGES, MESSAGES_TEXT, TYPES_TEXT
from object_census import FlatCensus, raising

SAMPLES = {
    'str': ['abc'], 'oid': [ObjectId('abcdefghijkl')], 'uint': [300], 'bool': [True], 'float': [1.5],
    'double': [-2.5], 'sint': [-3], 'lowo': [1.0], 'higho': [2.0], 'mappos': [-5000.0], 'ints': [[1, 2, 3]],
    'names': [['a', 'bc']], 'units': [[{'hp': 1, 'kind': 'pet', 'pos': (1, 2)}, {'hp': 5, 'kind': 'npc', 'pos': (9000, 0)}]],
    'empties': [[(), ()]], 'pos': [(1.5, -2.5)], 'mixed': [(False, 'x', 'npc', ObjectId('mnopqrstuvwx'))],
    'kind': ['hero'], 'unit': [{'hp': 3, 'kind': 'npc', 'pos': (1.0, 2.0)}], 'mask': [-3, 3.0],
    'defaults': [8, -8, False, 0.25, 2.0, 3.0, 0.5, 'tail'], 'none': [],
}


def load():
    telepat.load_defs(TYPES_TEXT, MESSAGES_TEXT)


class Reloading(object):
    """A sequence whose items swap or drop the definitions while the list is written."""

    def __init__(self, action, count=3):
        self.action = action
        self.count = count

    def __len__(self):
        return self.count

    def __getitem__(self, index):
        if index >= self.count:
            raise IndexError(index)
        self.action()
        return index


class ModuleTest(unittest.TestCase):
    def setUp(self):
        load()

    def tearDown(self):
        load()

    def test_contents(self):
        self.assertIsNone(telepat.__doc__)
        constants = ['MT_Default', 'MT_UnitCmd', 'MT_AOICtrl', 'MT_BFCtrl', 'MT_UnitReq', 'MT_AOIReq', 'MT_BFReq']
        self.assertEqual([getattr(telepat, name) for name in constants], range(1, 8))
        docs = {'load_defs': 'Load define files.', 'unload_defs': 'Unload define files.',
                'encode_message': 'Encode message.', 'decode_message': 'Decode message.',
                'has_message': 'Has message.', 'dump_message_defs': 'Dump all message defines.'}
        for name, doc in docs.items():
            self.assertEqual(getattr(telepat, name).__doc__, doc)

    def test_argument_errors(self):
        cases = [
            (telepat.load_defs, ('{}',), 'invalid parameters, must specify type and method definations'),
            (telepat.load_defs, ('{}', 5), 'invalid parameters, must specify type and method definations'),
            (telepat.decode_message, ('sint',), 'decode_message need one string argument'),
            (telepat.decode_message, (5, ''), 'decode_message need one string argument'),
            (telepat.decode_message, ('sint', u'\x05'), 'decode_message only argument must be string'),
            (telepat.decode_message, ('sint', bytearray('\x05')), 'decode_message only argument must be string'),
            (telepat.has_message, (), 'get_message_type need message name as argument'),
            (telepat.has_message, ('a', 'b'), 'get_message_type need message name as argument'),
        ]
        for function, args, text in cases:
            with self.assertRaises(TypeError) as raised:
                function(*args)
            self.assertEqual(str(raised.exception), text)

    def test_without_definitions(self):
        self.assertTrue(telepat.has_message('sint'))
        with self.assertRaises(RuntimeError):
            telepat.load_defs('{}', '[')
        self.assertFalse(telepat.has_message('sint'))
        self.assertEqual(telepat.dump_message_defs(), [])
        with self.assertRaises(RuntimeError) as raised:
            telepat.encode_message('sint', 1)
        self.assertEqual(str(raised.exception), 'Encode msg failed: Cannot find method with name=sint')
        with self.assertRaises(RuntimeError) as raised:
            telepat.decode_message('sint', '\x02')
        self.assertEqual(str(raised.exception), 'Decode msg failed err=Cannot find message name=sint')
        load()
        self.assertIsNone(telepat.unload_defs())
        self.assertFalse(telepat.has_message('sint'))

    def test_every_message_round_trips(self):
        self.assertEqual(sorted(SAMPLES), sorted(name for name in MESSAGES if name != 'ndict'))
        for name, args in SAMPLES.items():
            data = telepat.encode_message(name, *args)
            self.assertEqual(telepat.encode_message(name, *telepat.decode_message(name, data)), data, name)

    def test_definitions_swapped_while_encoding(self):
        actions = [telepat.unload_defs, load, lambda: telepat.load_defs('{}', '{}')]
        for action in actions:
            load()
            data = telepat.encode_message('ints', Reloading(action))
            self.assertEqual(data, '\x03\x00\x02\x04')

    def test_definitions_swapped_by_a_repr(self):
        class Loud(object):
            def __repr__(self):
                telepat.unload_defs()
                return 'loud'

        with self.assertRaises(RuntimeError) as raised:
            telepat.encode_message('sint', Loud())
        self.assertEqual(str(raised.exception), 'Encode msg failed: Python arg type check failed msg=sint, '
                                                'arg_seq=0, arg_type=7, elem=loud')

    def test_definitions_swapped_while_decoding(self):
        import bson.objectid
        original = bson.objectid.ObjectId

        class Reloader(original):
            def __init__(self, oid):
                telepat.unload_defs()
                original.__init__(self, oid)

        bson.objectid.ObjectId = Reloader
        try:
            load()
        finally:
            bson.objectid.ObjectId = original
        values = telepat.decode_message('mixed', '\x01\x01a\x00abcdefghijkl')
        self.assertEqual(values, [(True, 'a', 'hero', ObjectId('abcdefghijkl'))])
        self.assertFalse(telepat.has_message('mixed'))

    def test_definitions_swapped_by_another_thread(self):
        def swap():
            for _ in range(300):
                load()
                telepat.unload_defs()

        swapper = threading.Thread(target=swap)
        swapper.start()
        failures = set()
        while swapper.is_alive():
            try:
                # Python-level items let the interpreter switch threads mid-call.
                data = telepat.encode_message('ints', Reloading(lambda: None, 200))
                self.assertEqual(telepat.decode_message('ints', data), [range(200)])
            except RuntimeError as error:
                failures.add(str(error))
        swapper.join()
        self.assertLessEqual(failures, set(['Encode msg failed: Cannot find method with name=ints',
                                            'Decode msg failed err=Cannot find message name=ints']))

    def test_a_sequence_that_shrinks_fails_cleanly(self):
        items = [1, 2, 3]

        class Shrinking(object):
            def __len__(self):
                return 3

            def __getitem__(self, index):
                if index == 1:
                    del items[:]
                return items[index]

        with self.assertRaises(IndexError):
            telepat.encode_message('ints', Shrinking())
        with self.assertRaises(ZeroDivisionError):
            telepat.encode_message('ints', Reloading(lambda: 1 / 0))

    def test_random_and_mutated_bytes_decode_cleanly(self):
        generator = random.Random(58)
        encoded = dict((name, telepat.encode_message(name, *args)) for name, args in SAMPLES.items())
        names = sorted(MESSAGES)
        for name in names:
            inputs = [''.join(chr(generator.randrange(256)) for _ in range(generator.randrange(40)))
                      for _ in range(300)]
            sample = encoded.get(name, '\x05abcde')
            for _ in range(300):
                data = bytearray(sample)
                for _ in range(generator.randrange(1, 4)):
                    if data and generator.random() < 0.7:
                        data[generator.randrange(len(data))] = generator.randrange(256)
                    else:
                        data.insert(generator.randrange(len(data) + 1), generator.randrange(256))
                inputs.append(str(data))
            inputs += [sample[:cut] for cut in range(len(sample))]
            for data in inputs:
                try:
                    values = telepat.decode_message(name, data)
                except RuntimeError as error:
                    self.assertTrue(str(error).startswith('Decode msg failed err=Parse message param error: '))
                else:
                    self.assertEqual(type(values), list)



class ObjectCensus(FlatCensus, unittest.TestCase):
    def setUp(self):
        load()

    def tearDown(self):
        telepat.unload_defs()

    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        units = SAMPLES['units'][0]
        data = telepat.encode_message('units', units)
        self.assertCallsLeaveNothing([
            ('encode', lambda: telepat.encode_message('units', units)),
            ('decode', lambda: telepat.decode_message('units', data)),
            ('definitions loaded again', lambda: (telepat.unload_defs(), load())),
            ('an unknown message', raising(lambda: telepat.encode_message('nothing', units), RuntimeError)),
            ('a wrong element', raising(lambda: telepat.encode_message('units', [units[0], 7]), RuntimeError)),
            ('cut bytes', raising(lambda: telepat.decode_message('units', data[:-1]))),
        ], held=[units, data])


if __name__ == '__main__':
    unittest.main()
