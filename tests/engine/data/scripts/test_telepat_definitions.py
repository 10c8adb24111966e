# Loading the two JSON texts: build and index order, limits and the error texts.
import json
import unittest

import telepat


def param(kind, inst=None, default=None):
    definition = {'param_type': kind}
    if inst is not None:
        definition['param_type_inst'] = inst
    if default is not None:
        definition['default_value'] = default
    return definition


class DefinitionsTest(unittest.TestCase):
    def tearDown(self):
        telepat.unload_defs()

    def assertLoadFails(self, text, types, messages='{}'):
        with self.assertRaises(RuntimeError) as raised:
            telepat.load_defs(types if isinstance(types, str) else json.dumps(types),
                              messages if isinstance(messages, str) else json.dumps(messages))
        self.assertEqual(str(raised.exception), 'Init module by definations failed: [%s]' % text)

    def assertLoadFailsWith(self, prefix, types, messages='{}'):
        with self.assertRaises(RuntimeError) as raised:
            telepat.load_defs(types, messages)
        self.assertTrue(str(raised.exception).startswith('Init module by definations failed: [' + prefix),
                        str(raised.exception))

    def test_empty_texts_load(self):
        telepat.load_defs('{}', '{} trailing text')
        self.assertEqual(telepat.dump_message_defs(), [])

    def test_parse_failures(self):
        cases = [
            ('5', '{}', 'Parse type json error: '), ('"text"', '{}', 'Parse type json error: '),
            ('{"a": 1, "a": 2}', '{}', 'Parse type json error: '), ('{} ', '{"m": {}, "m": {}}', 'Parse message json error: '),
('[' * 2000 + ']' * 2000, '{}', 'Parse type json error: '),
            ('[]', '{}', 'Prase types error: '), ('{}', '[]', 'Prase message error: '),
            ('{"L": []}', '{}', 'Prase types error: '), ('{}', '{"m": 5}', 'Prase message error: '),
            ('{}', '{"m": {"param_1": 5}}', 'Prase message error: Parse message[m] error: param_name=param_1 is invailid'),
        ]
        for types, messages, prefix in cases:
            self.assertLoadFailsWith(prefix, types, messages)

    def test_type_errors(self):
        fix = lambda fields: {'D': {'meta_type': 'FixDict', 'key_values': fields}}
        cases = [
            ({'A': {'meta_type': 'List', 'element': param('Str'), 'priority': 'urgent'}},
             'Unknown priority string=[urgent]'),
            ({'A': {'meta_type': 'List', 'element': param('Str'), 'priority': ['high']}},
             'Unknown priority string=[["high"]]'),
            ({'A': {}}, 'Cannot find atrribute in json =meta_type'),
            ({'A': {'meta_type': 4096}}, 'attribute is not string, type=meta_type'),
            ({'A': {'meta_type': 'Str'}}, 'Not inst type Str'),
            ({'A': {'meta_type': 'List', 'element': 'Str'}}, 'List element is not json object node_name=A'),
            ({'A': {'meta_type': 'List', 'element': {}}}, 'param_name=ListNode is invailid'),
            ({'A': {'meta_type': 'List', 'element': param('Int')}}, 'cannot find original type_name=Int'),
            ({'D': {'meta_type': 'FixDict', 'key_values': []}}, 'FixDict key_values is not json dict'),
            (fix({'f': 1}), 'FixDict key_value pair must be json dict, field_name=f'),
            (fix(dict(('f%03d' % i, param('Bool')) for i in range(256))), 'Init fix dict error =D'),
            ({'C': {'meta_type': 'ConstString', 'strings': 'abc'}}, 'ConstString strings is not json array node_name=C'),
            ({'C': {'meta_type': 'ConstString', 'strings': ['a', 1]}}, 'ConstString strings is not string node_name=C s=1'),
            ({'C': {'meta_type': 'ConstString', 'strings': [str(i) for i in range(256)]}}, 'Init const string error =C'),
            ({'C': {'meta_type': 'ConstString', 'strings': ['a', 'b', 'a']}}, 'Init const string error =C'),
            ({'T': {'meta_type': 'Tuple', 'elements': {}}}, 'Tuple elements is not json array node_name=T'),
            ({'T': {'meta_type': 'Tuple', 'elements': [1]}}, 'Tuple elements is not string node_name=T s=1'),
            ({'T': {'meta_type': 'Tuple', 'elements': ['List']}}, 'Need a concrete type, but get abstract type=List'),
            ({'T': {'meta_type': 'Tuple', 'elements': ['Vec']}}, 'Unknown type=Vec'),
            (fix({'f': param('FixDict')}), 'Cannot find atrribute in json =param_type_inst'),
            (fix({'f': param('FixDict', 5)}), 'attribute is not string, type=param_type_inst'),
            (dict(fix({'f': param('FixDict', 'L')}), L={'meta_type': 'List', 'element': param('Str'), 'priority': 'high'}),
             'inst type=4097 is not argee with name=f'),
            (dict(fix({'f': param('FixDict', 'E')}), E={'meta_type': 'FixDict', 'key_values': {}}),
             'cannot find inst=E in f'),
            (fix({'f': param('Float', default=1e39)}), 'Float exceed limit 9.9999999999999994e+38'),
            (fix({'f': param('HighO', default='1.0')}), 'Default value need float, default_value="1.0"'),
            (fix({'f': param('UInt32', default=-1)}), 'Default value need unsigned int, default_value=-1'),
            (fix({'f': param('UInt32', default=1e20)}), 'Default value need unsigned int, default_value=1e+20'),
            (fix({'f': param('UInt32', default=1.5)}), 'Default value need unsigned int, default_value=1.5'),
            (fix({'f': param('SInt32', default=2 ** 31)}), 'Default value need int, default_value=2147483648'),
            (fix({'f': param('Bool', default=1)}), 'Default value need bool, default_value=1'),
            (fix({'f': param('Double', default=[])}), 'Default value need float, default_value=[]'),
            (fix({'f': param('MapPosition', default=1.0)}), 'None default value type=257 has default_value=1.0'),
            (fix({'f': param('Str', default='a')}), 'Cannot parse default value for type=1, default_value="a"'),
        ]
        for types, text in cases:
            self.assertLoadFails('Prase types error: ' + text, types)

    def test_message_errors(self):
        nine = dict(('param_%d' % i, param('Bool')) for i in range(1, 10))
        cases = [
            ({'m': nine}, 'Parse message[m] error: 8 param at most, but got more. tag=param_9'),
            ({'m': {'param_1': param('Bool', default='yes')}},
             'Parse message[m] error: Default value need bool, default_value="yes"'),
            (dict(('m%03d' % i, {}) for i in range(128)), 'Too many high freq message: max=127 now=128'),
        ]
        for messages, text in cases:
            self.assertLoadFails('Prase message error: ' + text, {}, messages)

    def test_defaults_load_when_in_range(self):
        messages = {'m': {'param_1': param('UInt32', default=4294967295.0), 'param_2': param('SInt32', default=-2147483648),
                          'param_3': param('Float', default=3.4028234663852886e38), 'param_4': param('Double', default=1e300),
                          'param_5': param('Bool', default=None)}}
        telepat.load_defs('{}', json.dumps(messages))
        self.assertEqual(telepat.decode_message('m', '\x0f\x00'), [4294967295L, -2147483648, 3.4028234663852886e38,
                                                                    1e300, False])

    def test_build_order_follows_priority_then_name(self):
        pos = {'meta_type': 'Tuple', 'elements': ['MapPosition', 'MapPosition']}
        types = {'Unit': {'meta_type': 'FixDict', 'key_values': {'pos': param('Tuple', 'Where')}}, 'Where': pos}
        self.assertLoadFails('Prase types error: cannot find inst=Where in pos', types)
        pos['priority'] = 'high'
        telepat.load_defs(json.dumps(types), json.dumps({'m': {'param_1': param('FixDict', 'Unit')}}))
        # A name sorts before the longer names it begins; low comes after med.
        types = {'A': {'meta_type': 'Tuple', 'elements': ['AB']}, 'AB': {'meta_type': 'Tuple', 'elements': []},
                 'Z': {'meta_type': 'Tuple', 'elements': ['Y'], 'priority': 'low'},
                 'Y': {'meta_type': 'Tuple', 'elements': []}}
        self.assertLoadFails('Prase types error: Unknown type=AB', types)
        types['AB']['priority'] = 'high'
        telepat.load_defs(json.dumps(types), '{}')

    def test_field_indices_follow_name_order(self):
        types = {'D': {'meta_type': 'FixDict', 'key_values': {'b': param('Bool'), 'a': param('Bool'), 'ab': param('Bool')}}}
        telepat.load_defs(json.dumps(types), json.dumps({'m': {'param_1': param('FixDict', 'D')}}))
        self.assertEqual(telepat.encode_message('m', {'a': True, 'ab': False, 'b': True}),
                         '\x03\x00\x01\x01\x00\x02\x01')

    def test_const_string_table_limit(self):
        strings = ['s%d' % i for i in range(255)]
        types = {'C': {'meta_type': 'ConstString', 'strings': strings}}
        telepat.load_defs(json.dumps(types), json.dumps({'m': {'param_1': param('ConstString', 'C')}}))
        self.assertEqual(telepat.encode_message('m', 's254'), '\xfe')
        self.assertEqual(telepat.decode_message('m', '\xfe'), ['s254'])

    def test_message_indices(self):
        telepat.load_defs('{}', json.dumps({'a': {}, 'ab': {}, 'b': {}}))
        self.assertEqual(telepat.dump_message_defs(), [('b', 0), ('ab', 1), ('a', 2)])
        self.assertEqual(type(telepat.dump_message_defs()[0][0]), str)
        many = dict(('m%03d' % i, {}) for i in range(127))
        telepat.load_defs('{}', json.dumps(many))
        dumped = telepat.dump_message_defs()
        self.assertEqual(dumped[0], ('m126', 0))
        self.assertEqual(dumped[126], ('m000', 126))

    def test_parameters_stop_at_the_first_gap(self):
        telepat.load_defs('{}', json.dumps({'m': {'param_1': param('Bool'), 'param_3': param('Str'), 'other': 1}}))
        self.assertEqual(telepat.encode_message('m', True), '\x01')
        with self.assertRaises(RuntimeError) as raised:
            telepat.encode_message('m', True, 'x')
        self.assertEqual(str(raised.exception),
                         'Encode msg failed: Number of argument is wrong param msg=m arg_need=1 arg_give=2')


if __name__ == '__main__':
    unittest.main()
