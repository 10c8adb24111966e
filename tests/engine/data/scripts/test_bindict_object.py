# bindict.bindict: lazy lookups, overrides and deletions, the cache and its schedules, string
# pools, and the calls that decode everything; a plain dict of the same data is the reference.
import copy
import random
import unittest

import bindict
import taggeddict
from bindict_support import pool_of, split
from object_census import FlatCensus, raising

TABLE = {'a': 1, 'b': [1, 2], 'c': {'x': 'y'}, 7: 'seven', (1, 2): None}


def lazy(value=TABLE, max_struct_len=8):
    return bindict.bindict(bindict.build(value, max_struct_len))


class LookupTest(unittest.TestCase):
    def test_lookups_match_the_table(self):
        d = lazy()
        self.assertEqual(d.get_cache_strategy(), 0)
        for key, value in TABLE.items():
            self.assertEqual(d[key], value)
            self.assertIn(key, d)
            self.assertEqual(d.get(key, 'default'), value)
        self.assertEqual((d.get('zz'), d.get('zz', 3)), (None, 3))
        with self.assertRaises(KeyError) as raised:
            d['zz']
        self.assertEqual(raised.exception.args, ('zz',))
        self.assertEqual(len(d), len(TABLE))
        self.assertEqual(repr(d), '{}')
        self.assertEqual(d.get_cache_strategy(), 0)

    def test_has_key(self):
        d = lazy()
        self.assertEqual((d.has_key('a'), d.has_key('zz')), (True, False))

    def test_assigning_twice_counts_once(self):
        d = lazy()
        d['x'] = 1
        d['x'] = 2
        self.assertEqual((len(d), d['x']), (len(TABLE) + 1, 2))
        d['a'] = 'over'
        self.assertEqual((len(d), d['a']), (len(TABLE) + 1, 'over'))
        self.assertEqual(d.get_cache_strategy(), 0)

    def test_deleting_hides_the_key_for_this_object_only(self):
        buf = bindict.build(TABLE, 8)
        d = bindict.bindict(buf)
        del d['a']
        self.assertNotIn('a', d)
        self.assertEqual(len(d), len(TABLE) - 1)
        with self.assertRaises(KeyError):
            del d['a']
        d['new'] = 1
        del d['new']
        self.assertEqual(len(d), len(TABLE) - 1)
        d['a'] = 5
        self.assertEqual((len(d), d['a']), (len(TABLE), 5))
        del d['a']
        self.assertIn('a', bindict.bindict(buf))
        whole = d.deserialize_all()
        self.assertNotIn('a', whole)
        self.assertEqual(whole, dict((k, v) for k, v in TABLE.items() if k != 'a'))

    def test_random_reads_and_writes_agree_with_dict(self):
        rng = random.Random(57)
        data = dict(('k%d' % i, [i] if i % 3 else 'v%d' % i) for i in range(300))
        data.update((i, i * 1.5) for i in range(100))
        d, ref = lazy(data), dict(data)
        for step in range(2000):
            key = rng.choice(['k%d' % rng.randrange(320), rng.randrange(120)])
            action = rng.randrange(5)
            if action == 0:
                d[key] = ref[key] = step
            elif action == 1 and key in ref:
                del d[key]
                del ref[key]
            elif action == 2:
                self.assertEqual(d.get(key), ref.get(key))
            elif action == 3:
                self.assertEqual(key in d, key in ref)
            else:
                self.assertEqual(len(d), len(ref))
        self.assertEqual(d.get_cache_strategy(), 0)
        self.assertEqual(d.deserialize_all(), ref)

    def test_update_assigns_through_the_lazy_object(self):
        d = lazy()
        d.update({'u': 1}, v=2)
        d.update([('w', 3)])
        self.assertEqual((d['u'], d['v'], d['w'], d.get_cache_strategy()), (1, 2, 3, 0))
        with self.assertRaises(TypeError) as raised:
            d.update([1])
        self.assertEqual(str(raised.exception), 'cannot convert dictionary udpate sequence element #0 to a sequence')
        with self.assertRaises(ValueError) as raised:
            d.update([('a', 1), 'abc'])
        self.assertEqual(str(raised.exception), 'dictionary update sequence element #1 has length 3; 2 is required')


class WholeTest(unittest.TestCase):
    def test_decoding_everything(self):
        for call in ('keys', 'values', 'items', 'copy', 'iterkeys'):
            d = lazy()
            result = getattr(d, call)()
            self.assertEqual(d.get_cache_strategy(), -1, call)
            self.assertEqual(sorted(result), sorted(getattr(TABLE, call)()), call)
        d = lazy()
        self.assertEqual(sorted(iter(d)), sorted(TABLE))
        self.assertEqual(repr(d), repr(TABLE))

    def test_cache_calls_after_decoding(self):
        d = lazy()
        self.assertEqual(d.get_cache_size(), 16)
        self.assertEqual(d.deserialize_all(), TABLE)
        self.assertIs(d.deserialize_all(), d.deserialize_all())
        self.assertEqual(d.get_cache_size(), -1)
        self.assertFalse(d.set_cache_size(8))
        self.assertFalse(d.set_adaptive_cache_strategy(1, [(1, 2)]))
        with self.assertRaises(RuntimeError) as raised:
            d.set_string_pool(pool_of(['x']))
        self.assertEqual(str(raised.exception), 'm_decoder is nullptr')

    def test_roots_other_than_tabled_maps_decode_at_once(self):
        for value in ([1, 2], (1,), 5, 'text', None):
            d = bindict.bindict(bindict.build(value, 8))
            self.assertEqual(d.get_cache_strategy(), -1)
            self.assertEqual(d.deserialize_all(), value)

    def test_clear(self):
        d = lazy()
        d.clear()
        self.assertEqual((len(d), d.get_cache_strategy(), d.deserialize_all()), (0, -1, {}))

    def test_second_init_changes_nothing(self):
        for d in (lazy(), bindict.bindict(bindict.build([1], 8))):
            before = d.deserialize_all() if d.get_cache_strategy() == -1 else None
            d.__init__(bindict.build({'other': 1}, 8))
            self.assertNotIn('other', d if before is None else before)
        d = lazy()
        d['a'] = 'kept'
        d.__init__(bindict.build({'a': 0}, 8))
        self.assertEqual(d['a'], 'kept')

    def test_construction_needs_a_str(self):
        for bad in ((), (5,), (u'x',)):
            self.assertRaises(TypeError, bindict.bindict, *bad)
        self.assertEqual(bindict.bindict(src_info=bindict.build({'k': 1}, 8))['k'], 1)

    def test_copies(self):
        d = lazy({'n': {'inner': [1, 2]}})
        deep = copy.deepcopy(d)
        self.assertEqual(deep, {'n': {'inner': [1, 2]}})
        self.assertIsNot(deep['n']['inner'], d['n']['inner'])
        shallow = copy.copy(lazy({'n': [1]}))
        self.assertEqual(shallow, {'n': [1]})

    def test_overrides_merge_into_the_decoded_value(self):
        d = lazy()
        d['a'] = 'changed'
        d['new'] = 1
        del d['b']
        expected = dict(TABLE, a='changed', new=1)
        del expected['b']
        self.assertEqual(d.deserialize_all(), expected)
        self.assertTrue(taggeddict.is_tagged_dict_locked())


class ReentryTest(unittest.TestCase):
    def sneaky_key(self, text, action):
        class Sneaky(str):
            def __eq__(self, other):
                action()
                return str.__eq__(self, other)

            __hash__ = str.__hash__

        return Sneaky(text)

    def test_script_code_that_clears_or_decodes_during_a_lookup(self):
        for name in ('clear', 'deserialize_all'):
            d = lazy()
            key = self.sneaky_key('a', getattr(d, name))
            self.assertEqual(d[key], 1)
            self.assertEqual(d.get_cache_strategy(), -1)
            self.assertEqual(len(d), 0 if name == 'clear' else len(TABLE))

    def test_pool_swap_refused_during_a_lookup(self):
        buf = bindict.build({'a': 'b'}, 8)
        d = bindict.bindict(buf)
        key = self.sneaky_key('a', lambda: d.set_string_pool(split(buf)[0] and pool_of(['a', 'b'])))
        with self.assertRaises(RuntimeError) as raised:
            d[key]
        self.assertEqual(str(raised.exception), 'the bindict object is in use')
        self.assertEqual(d['a'], 'b')


class CacheTest(unittest.TestCase):
    def setUp(self):
        # Integer keys are stored without the cache; every value is its own cached string.
        self.d = lazy(dict((i, 'value%d' % i) for i in range(10)))

    def test_continuous_misses_grow_the_cache(self):
        d = self.d
        self.assertTrue(d.set_adaptive_cache_strategy(bindict.STRATEGY_CONTINOUS_MISS, [(3, 64)]))
        d[1], d[2], d[1]  # two misses, then a hit that restarts the count
        d[3], d[4]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (16, 1))
        d[5]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (64, 0))

    def test_all_misses_count_across_hits(self):
        d = self.d
        self.assertTrue(d.set_adaptive_cache_strategy(bindict.STRATEGY_ALL_MISS, [(2, 32), (2, 20), (3, 100)]))
        d[1], d[1], d[2]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (32, 2))
        d[3], d[4]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (32, 2))
        d[5], d[6], d[7]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (100, 0))

    def test_miss_rate_window(self):
        d = self.d
        self.assertTrue(d.set_adaptive_cache_strategy(bindict.STRATEGY_MISS_RATE, [(5, 40)]))
        for _ in range(99):
            d[0]
        d[1]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (16, 3))
        for i in range(2, 8):
            d[i]
        for _ in range(94):
            d[0]
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (40, 0))

    def test_strategy_arguments(self):
        d = self.d
        self.assertFalse(d.set_adaptive_cache_strategy(0, [(1, 1)]))
        self.assertFalse(d.set_adaptive_cache_strategy(4, [(1, 1)]))
        for bad in ([], [(1,)], [(1, -1)], [('a', 1)], 5, [(1, 2, 3)]):
            self.assertRaises(TypeError, d.set_adaptive_cache_strategy, 1, bad)
        self.assertTrue(d.set_cache_size(0))
        self.assertEqual((d.get_cache_size(), d.get_cache_strategy()), (0, 0))

    def test_capacity_zero_still_shares_within_one_value(self):
        d = lazy({'k': [[1, 2], [1, 2]]})
        d.set_cache_size(0)
        first = d['k']
        self.assertIs(first[0], first[1])
        self.assertIsNot(d['k'], first)

    def test_cached_containers_are_one_object(self):
        d = lazy({'k': [1, 2]})
        d['k'].append(3)
        self.assertEqual(d['k'], [1, 2, 3])


class StringPoolTest(unittest.TestCase):
    def test_translated_pool(self):
        buf = bindict.build({'greeting': 'hello', 'names': ['hello', 'world']}, 8)
        strings, _ = split(buf)
        pool = bindict.generate_string_pool(buf, {'hello': 'bonjour', 'world': 'monde', 'absent': 'x'})
        self.assertEqual(pool, pool_of([{'hello': 'bonjour', 'world': 'monde'}.get(s, s) for s in strings]))
        d = bindict.bindict(buf)
        old = d['greeting']
        self.assertTrue(d.set_string_pool(pool))
        self.assertEqual((old, d['greeting'], d['names']), ('hello', 'bonjour', ['bonjour', 'monde']))
        d.set_cache_size(0)
        self.assertEqual(d.deserialize_all(), {'greeting': 'bonjour', 'names': ['bonjour', 'monde']})

    def test_pool_errors(self):
        d = bindict.bindict(bindict.build({'a': 'b'}, 8))
        with self.assertRaises(RuntimeError) as raised:
            d.set_string_pool(pool_of(['x', 'y', 'z']))
        self.assertEqual(str(raised.exception), 'this string pool size does not match: new = 3, old = 2')
        for bad in ('\x01\x00', pool_of(['x', 'y'])[:-1], '\x01\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00'):
            with self.assertRaises(RuntimeError) as raised:
                d.set_string_pool(bad)
            self.assertEqual(str(raised.exception), 'failed to deserialize string pool info!')
        with self.assertRaises(TypeError) as raised:
            d.set_string_pool(u'x')
        self.assertEqual(str(raised.exception), 'an str is required')
        self.assertEqual(d['a'], 'b')

    def test_generate_errors(self):
        with self.assertRaises(RuntimeError) as raised:
            bindict.generate_string_pool('\x01', {})
        self.assertEqual(str(raised.exception), 'failed to decode string pool info!')
        with self.assertRaises(ValueError) as raised:
            bindict.generate_string_pool('\x02\x00\x00\x00\x00\x00\x00\x00', {})
        self.assertEqual(str(raised.exception), 'wrong string pool length!')
        with self.assertRaises(TypeError):
            bindict.generate_string_pool(pool_of(['a']), {'a': 1})


class ModuleTest(unittest.TestCase):
    def test_module_texts_and_constants(self):
        self.assertEqual(bindict.__doc__, 'bindict.')
        self.assertEqual(bindict.bindict.__doc__, 'BinDict objects')
        self.assertEqual((bindict.STRATEGY_CONTINOUS_MISS, bindict.STRATEGY_ALL_MISS, bindict.STRATEGY_MISS_RATE),
                         (1, 2, 3))
        self.assertEqual(bindict.build.__doc__, 'build(obj, max_struct_len) -> str')
        with self.assertRaises(NotImplementedError) as raised:
            bindict.dump_stats(True)
        self.assertEqual(str(raised.exception), 'dump_stats in release build is not supported!')



class ObjectCensus(FlatCensus, unittest.TestCase):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        buf = bindict.build(TABLE, 8)
        probe = 'c'

        def lookups():
            d = bindict.bindict(buf)
            d[probe], d.get('zz'), d.get((1, 2), 1), len(d)
            d['x'] = [1]
            del d['a']

        self.assertCallsLeaveNothing([
            ('build', lambda: bindict.build(TABLE, 8)),
            ('lookups and changes', lookups),
            ('parse', lambda: bindict.parse(buf)),
            ('a missing key', raising(lambda: bindict.bindict(buf)['zz'], KeyError)),
            ('a cut buffer', raising(lambda: bindict.parse(buf[:len(buf) // 2]))),
        ], held=[buf, probe])


if __name__ == '__main__':
    unittest.main()
