# taggeddict: the process-wide lock, the table layout, lookups, iterators, copies, pickling and
# the collector; a plain dict driven alongside is the reference.
import copy
import cPickle
import gc
import random
import sys
import unittest
import weakref

import taggeddict
from taggeddict import taggeddict as TD
from object_census import FlatCensus, raising

LOCKED = 'tagged dictionary locked as const'


class Key(object):
    """A key with a chosen hash; its comparison may run a hook."""

    def __init__(self, name, hash_value, on_eq=None):
        self.name, self.hash_value, self.on_eq = name, hash_value, on_eq

    def __hash__(self):
        return self.hash_value

    def __eq__(self, other):
        if self.on_eq is not None:
            self.on_eq()
        return isinstance(other, Key) and self.name == other.name

    def __repr__(self):
        return 'Key(%r)' % self.name


class Unlocked(unittest.TestCase):
    def setUp(self):
        taggeddict.unlock_tagged_dict()

    def tearDown(self):
        taggeddict.lock_tagged_dict()


class LockTest(unittest.TestCase):
    def test_lock_starts_set_and_reports_moves(self):
        self.assertTrue(taggeddict.is_tagged_dict_locked())
        self.assertFalse(taggeddict.lock_tagged_dict())
        self.assertTrue(taggeddict.unlock_tagged_dict())
        self.assertFalse(taggeddict.unlock_tagged_dict())
        self.assertFalse(taggeddict.is_tagged_dict_locked())
        self.assertTrue(taggeddict.lock_tagged_dict())

    def test_changes_refused_while_locked(self):
        d = TD({'a': 1})
        refused = [lambda: d.__setitem__('b', 2), lambda: d.__delitem__('a'), lambda: d.pop('a'),
                   lambda: d.pop('absent'), lambda: d.pop('absent', 0), lambda: d.setdefault('b', 2)]
        for change in refused:
            with self.assertRaises(RuntimeError) as raised:
                change()
            self.assertEqual(str(raised.exception), LOCKED)
        with self.assertRaises(RuntimeError):
            d.__init__({'b': 2})
        self.assertEqual(d.items(), [('a', 1)])
        self.assertEqual(d.setdefault('a', 5), 1)
        self.assertEqual((d.get('a'), d.get('x'), d.get('x', 3)), (1, None, 3))
        d.clear()
        self.assertEqual(len(d), 0)

    def test_construction(self):
        self.assertEqual(len(TD()), 0)
        self.assertEqual(TD(src_dict={'k': 'v'})['k'], 'v')
        with self.assertRaises(KeyError) as raised:
            TD([1, 2])
        self.assertEqual(raised.exception.args, ([1, 2],))
        with self.assertRaises(TypeError):
            TD({[1]: 2} if False else {}).__contains__([1])

    def test_module_and_type_texts(self):
        self.assertEqual(taggeddict.__doc__, 'Example module that creates an extension type.')
        self.assertEqual(TD.__doc__, 'TaggedDict objects')
        self.assertEqual(taggeddict.lock_tagged_dict.__doc__, 'a function from C')
        self.assertTrue(TD().__tagged_dict__())
        self.assertEqual(TD.__name__, 'taggeddict')


class LayoutTest(Unlocked):
    def test_capacity_follows_count(self):
        for count, capacity in [(0, 0), (1, 1), (15, 15), (16, 19), (19, 22), (100, 120), (120, 144)]:
            d = TD(dict((i, i) for i in range(count)))
            self.assertEqual(d.__sizeof__(), 16 + 16 * capacity, count)

    def test_colliding_keys_chain_from_the_first_free_slot(self):
        # Ints hash to themselves: 0, 5 and 10 share home slot 0 of a table of 5.
        d = TD({0: 'a', 5: 'b', 10: 'c', 1: 'd', 2: 'e'})
        self.assertEqual([d[k] for k in (0, 5, 10, 1, 2)], ['a', 'b', 'c', 'd', 'e'])
        self.assertNotIn(15, d)
        self.assertNotIn(3, d)
        self.assertEqual(sorted(d.keys()), [0, 1, 2, 5, 10])

    def test_probing_wraps_at_the_end(self):
        keys = [Key('k%d' % i, 18 if i < 3 else i) for i in range(16)]
        d = TD(dict((k, k.name) for k in keys))
        for k in keys:
            self.assertEqual(d[k], k.name)
        self.assertNotIn(Key('other', 18), d)

    def test_missing_key_errors_and_subclass_missing(self):
        d = TD({'a': 1})
        with self.assertRaises(KeyError) as raised:
            d[(1, 2)]
        self.assertEqual(raised.exception.args, ((1, 2),))
        with self.assertRaises(KeyError):
            del d['b']
        with self.assertRaises(TypeError):
            d[[1]]

        class Defaulting(TD):
            def __missing__(self, key):
                return key * 2

        self.assertEqual(Defaulting({'a': 1})['zz'], 'zzzz')

    def test_pop_and_setdefault_when_unlocked(self):
        d = TD({'a': 1})
        self.assertEqual(d.setdefault('b'), None)
        self.assertEqual(d.setdefault('c', 3), 3)
        self.assertEqual(d.pop('a'), 1)
        self.assertEqual(d.pop('a', 'gone'), 'gone')
        with self.assertRaises(KeyError):
            d.pop('a')
        self.assertEqual(sorted(d.items()), [('b', None), ('c', 3)])

    def test_random_operations_agree_with_dict(self):
        rng = random.Random(57)
        d, ref = TD(), {}
        for step in range(3000):
            key = rng.choice([rng.randrange(40), 'k%d' % rng.randrange(40), (rng.randrange(5), 'x')])
            action = rng.randrange(6)
            if action < 2:
                d[key] = ref[key] = step
            elif action == 2:
                self.assertEqual(key in ref and ref.pop(key), key in d and d.pop(key))
            elif action == 3:
                self.assertEqual(ref.setdefault(key, -step), d.setdefault(key, -step))
            elif action == 4:
                self.assertEqual(ref.get(key), d.get(key))
            elif key in ref:
                del ref[key]
                del d[key]
            self.assertEqual(len(d), len(ref))
        self.assertEqual(sorted(d.items()), sorted(ref.items()))
        self.assertEqual(dict(d.iteritems()), ref)
        self.assertEqual(sorted(d.itervalues()), sorted(ref.values()))


class IteratorTest(Unlocked):
    def test_iterators_give_slot_order(self):
        d = TD(dict((i, -i) for i in range(20)))
        self.assertEqual(list(d), d.keys())
        self.assertEqual(list(d.itervalues()), d.values())
        self.assertEqual(list(d.iteritems()), d.items())
        self.assertEqual(type(d.iteritems()).__name__, 'taggeddictionary-itemiterator')
        self.assertEqual(type(d.iterkeys()).__name__, 'taggeddictionary-keyiterator')
        self.assertEqual(type(d.itervalues()).__name__, 'taggeddictionary-valueiterator')

    def test_size_change_fails_every_later_step(self):
        d = TD({1: 1, 2: 2, 3: 3})
        it = d.iterkeys()
        next(it)
        self.assertEqual(it.__length_hint__(), 2)
        d[4] = 4
        for _ in range(2):
            with self.assertRaises(RuntimeError) as raised:
                next(it)
            self.assertEqual(str(raised.exception), 'dictionary changed size during iteration')
        del d[4]
        with self.assertRaises(RuntimeError):
            next(it)
        self.assertEqual(it.__length_hint__(), 0)

    def test_length_hint_runs_down_to_zero(self):
        it = TD({1: 1, 2: 2}).itervalues()
        self.assertEqual([it.__length_hint__(), next(it) and it.__length_hint__()], [2, 1])
        list(it)
        self.assertEqual(it.__length_hint__(), 0)

    def test_item_tuple_reused_only_when_free(self):
        d = TD(dict((i, str(i)) for i in range(30)))
        held = []
        for item in d.iteritems():
            held.append(item)
        self.assertEqual(len(set(map(id, held))), 30)
        self.assertEqual(sorted(held), sorted(d.items()))
        value = 'only-here-%d' % 7
        d2 = TD({'k': value})
        before = sys.getrefcount(value)
        for _ in range(3):
            for key, v in d2.iteritems():
                pass
        del key, v
        self.assertEqual(sys.getrefcount(value), before)


class CopyTest(Unlocked):
    def test_copy_turns_nested_tagged_dicts_into_dicts(self):
        inner = TD({'x': [1]})
        d = TD({'inner': inner, 'n': 1})
        for made in (d.copy(), copy.copy(d), d.__deepcopy__({})):
            self.assertIs(type(made), dict)
            self.assertIs(type(made['inner']), dict)
            self.assertEqual(made, {'inner': {'x': [1]}, 'n': 1})
            self.assertIs(made['inner']['x'], inner['x'])

    def test_pickle_and_deepcopy_round_trip(self):
        d = TD({'a': 1, 'b': (2, 3), 4: TD({'c': None})})
        for protocol in (0, 1, 2):
            back = cPickle.loads(cPickle.dumps(d, protocol))
            self.assertIs(type(back), TD)
            self.assertEqual(back.copy(), d.copy())
        deep = copy.deepcopy(d)
        self.assertEqual(deep, d.copy())

    def test_self_containing_dict_raises_instead_of_overflowing(self):
        d = TD({'a': 1})
        d['self'] = d
        self.assertEqual(repr(d).count('{...}'), 1)
        for action in (d.copy, d.__reduce__, lambda: cPickle.dumps(d, 2)):
            self.assertRaises(RuntimeError, action)
        d.clear()

    def test_repr(self):
        self.assertEqual(repr(TD()), '{}')
        self.assertEqual(repr(TD({'a': 1})), "{'a': 1}")
        self.assertEqual(eval(repr(TD({1: 'x', 2: (3,)}))), {1: 'x', 2: (3,)})


class SafetyTest(Unlocked):
    def test_collector_frees_cycles(self):
        class Marker(object):
            pass

        marker = Marker()
        alive = weakref.ref(marker)
        d = TD({'marker': marker})
        d['self'] = [d]
        del marker, d
        gc.collect()
        self.assertIsNone(alive())

    def test_comparisons_that_change_the_dict(self):
        for count, change in [(3, 'clear'), (20, 'clear'), (3, 'grow'), (20, 'grow')]:
            d = TD()
            armed = [False]

            def hook():
                if armed[0]:
                    armed[0] = False
                    if change == 'clear':
                        d.clear()
                    else:
                        d['new'] = 1

            for i in range(count):
                d[Key('k%d' % i, 7, hook)] = i
            armed[0] = True
            self.assertNotIn(Key('zz', 7), d)
            self.assertEqual(len(d), 0 if change == 'clear' else count + 1)
            armed[0] = True
            d[Key('k0', 7)] = 'replaced'
            self.assertEqual(d[Key('k0', 7)], 'replaced')

    def test_hash_that_changes_the_dict(self):
        d = TD(dict((i, i) for i in range(5)))

        class Rehash(object):
            def __hash__(self):
                d.clear()
                return 1

        d[Rehash()] = 'x'
        self.assertEqual(len(d), 1)
        self.assertEqual(d.values(), ['x'])



class ObjectCensus(FlatCensus, Unlocked):
    def test_repeated_calls_leave_the_interpreter_as_it_was(self):
        value = [1, 2]
        key = 'key'

        def use():
            d = TD({key: value, 'n': {'x': 1}})
            d[key], d.get('zz'), d.items(), list(d.iteritems()), d.copy(), copy.deepcopy(d)
            d['m'] = value
            del d['m']

        def locked_write():
            d = TD({key: value})
            taggeddict.lock_tagged_dict()
            try:
                d[key] = value
            finally:
                taggeddict.unlock_tagged_dict()

        self.assertCallsLeaveNothing([
            ('use', use),
            ('pickling', lambda: cPickle.loads(cPickle.dumps(TD({key: value}), 2))),
            ('a missing key', raising(lambda: TD({key: value})['zz'], KeyError)),
            ('a write while locked', raising(locked_write, RuntimeError)),
        ], held=[value, key])


if __name__ == '__main__':
    unittest.main()
