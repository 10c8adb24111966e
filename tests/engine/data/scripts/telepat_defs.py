# Definitions shared by the telepat script tests: one message per parameter kind.
import json

TYPES = {
    'Pos': {'meta_type': 'Tuple', 'elements': ['MapPosition', 'MapPosition'], 'priority': 'high'},
    'Kind': {'meta_type': 'ConstString', 'strings': ['hero', 'npc', 'pet']},
    'Unit': {'meta_type': 'FixDict', 'key_values': {
        'hp': {'param_type': 'UInt32', 'default_value': 100},
        'kind': {'param_type': 'ConstString', 'param_type_inst': 'Kind'},
        'pos': {'param_type': 'Tuple', 'param_type_inst': 'Pos'},
    }},
    'Ints': {'meta_type': 'List', 'element': {'param_type': 'SInt32'}},
    'Names': {'meta_type': 'List', 'element': {'param_type': 'Str'}},
    'Units': {'meta_type': 'List', 'element': {'param_type': 'FixDict', 'param_type_inst': 'Unit'},
              'priority': 'low'},
    'Empty': {'meta_type': 'Tuple', 'elements': [], 'priority': 'high'},
    'Empties': {'meta_type': 'List', 'element': {'param_type': 'Tuple', 'param_type_inst': 'Empty'}},
    'Mixed': {'meta_type': 'Tuple', 'elements': ['Bool', 'Str', 'Kind', 'ObjectId']},
}


def one(kind, inst=None):
    param = {'param_type': kind}
    if inst is not None:
        param['param_type_inst'] = inst
    return {'param_1': param}


MESSAGES = {
    'str': one('Str'),
    'oid': one('ObjectId'),
    'uint': one('UInt32'),
    'bool': one('Bool'),
    'float': one('Float'),
    'double': one('Double'),
    'sint': one('SInt32'),
    'lowo': one('LowO'),
    'higho': one('HighO'),
    'mappos': one('MapPosition'),
    'ndict': one('NormalDict'),
    'ints': one('List', 'Ints'),
    'names': one('List', 'Names'),
    'units': one('List', 'Units'),
    'empties': one('List', 'Empties'),
    'pos': one('Tuple', 'Pos'),
    'mixed': one('Tuple', 'Mixed'),
    'kind': one('ConstString', 'Kind'),
    'unit': one('FixDict', 'Unit'),
    'mask': {'param_1': {'param_type': 'SInt32'}, 'param_2': {'param_type': 'HighO', 'default_value': 0.0}},
    'defaults': {
        'param_1': {'param_type': 'UInt32', 'default_value': 7},
        'param_2': {'param_type': 'SInt32', 'default_value': -7},
        'param_3': {'param_type': 'Bool', 'default_value': True},
        'param_4': {'param_type': 'Float', 'default_value': 0.5},
        'param_5': {'param_type': 'LowO', 'default_value': 1.0},
        'param_6': {'param_type': 'HighO', 'default_value': 2.0},
        'param_7': {'param_type': 'Double', 'default_value': 0.25},
        'param_8': {'param_type': 'Str'},
    },
    'none': {},
}

TYPES_TEXT = json.dumps(TYPES)
MESSAGES_TEXT = json.dumps(MESSAGES)
