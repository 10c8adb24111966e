import random
import types
import unittest

import safesuper as module
from safesuper import safesuper, swallower, swallower_inst

NAMES = ['m%d' % i for i in range(5)] + ['value', 'kind', 'shared']
MISSING = object()


def make_hierarchy(rng, count):
    """Classes with random bases from the earlier ones; classic classes among them, every
    new-style class with at least one new-style base."""
    made = []
    for index in range(count):
        members = {}
        for name in rng.sample(NAMES, rng.randint(0, 4)):
            kind = rng.choice(['method', 'value', 'static', 'class', 'property'])
            tag = 'C%d.%s' % (index, name)
            if kind == 'method':
                members[name] = (lambda tag: lambda self, *args: (tag, args))(tag)
            elif kind == 'value':
                members[name] = tag
            elif kind == 'static':
                members[name] = staticmethod((lambda tag: lambda *args: (tag, args))(tag))
            elif kind == 'class':
                members[name] = classmethod((lambda tag: lambda cls, *args: (tag, cls.__name__, args))(tag))
            else:
                members[name] = property((lambda tag: lambda self: tag)(tag))
        classic = [c for c in made if not isinstance(c, type)]
        modern = [c for c in made if isinstance(c, type)]
        if made and rng.random() < 0.25:
            bases = tuple(rng.sample(classic, min(len(classic), rng.randint(0, 1))))
            cls = types.ClassType('K%d' % index, bases, members)
        else:
            pool = rng.sample(modern, min(len(modern), rng.randint(1, 3))) if modern else [object]
            extra = rng.sample(classic, min(len(classic), rng.randint(0, 1)))
            try:
                cls = type('C%d' % index, tuple(pool + extra), members)
            except TypeError:
                cls = type('C%d' % index, (pool[0],), members)
        made.append(cls)
    return made


def resolve(factory, start, bound, name, args):
    try:
        found = getattr(factory(start, bound), name)
    except AttributeError:
        return MISSING
    if not callable(found):
        return found
    try:
        return found(*args)
    except TypeError as error:
        # An unbound method called without an instance.
        return 'TypeError: %s' % error


class SafesuperMatchesSuper(unittest.TestCase):
    def test_random_hierarchies(self):
        rng = random.Random(2718)
        checked = swallowed = 0
        for _ in range(60):
            classes = [c for c in make_hierarchy(rng, 9) if isinstance(c, type)]
            leaf = classes[-1]
            instance = leaf()
            for start in leaf.__mro__:
                if start is object or not isinstance(start, type):
                    continue
                for bound in (instance, leaf):
                    for name in NAMES:
                        args = (rng.randint(0, 9),)
                        expected = resolve(super, start, bound, name, args)
                        got = resolve(safesuper, start, bound, name, args)
                        if expected is MISSING:
                            self.assertIs(getattr(safesuper(start, bound), name), swallower_inst)
                            self.assertIsNone(got)
                            swallowed += 1
                        elif isinstance(expected, property):
                            self.assertIs(got, expected)
                        else:
                            self.assertEqual(got, expected, (start, bound, name))
                        checked += 1
        self.assertGreater(swallowed, 100)
        self.assertGreater(checked - swallowed, 100)

    def test_a_classic_base_is_searched(self):
        class Old:
            def greet(self):
                return 'old'

        class New(object):
            pass

        class Leaf(New, Old):
            def greet(self):
                return 'leaf'
        self.assertEqual(safesuper(Leaf, Leaf()).greet(), super(Leaf, Leaf()).greet())
        self.assertEqual(safesuper(New, Leaf()).greet(), 'old')


class Swallowing(unittest.TestCase):
    def test_a_missing_method_returns_none(self):
        class Base(object):
            pass

        class Child(Base):
            def cooperate(self, *args, **kwargs):
                return safesuper(Child, self).cooperate(*args, **kwargs)
        self.assertIsNone(Child().cooperate(1, 2, key=3))

    def test_class_attribute_is_swallowed(self):
        class A(object):
            pass
        self.assertIs(safesuper(A, A()).__class__, swallower_inst)

    def test_unbound_swallows_everything(self):
        class A(object):
            def f(self):
                return 1
        for name in ('f', '__init__', 'anything', '__class__', '__thisclass__'):
            self.assertIs(getattr(safesuper(A), name), swallower_inst)

    def test_last_class_in_the_order_swallows(self):
        class A(object):
            pass
        self.assertIs(safesuper(object, A()).__init__, swallower_inst)

    def test_a_later_class_resolves_like_super(self):
        class A(object):
            def f(self, x):
                return ('A', x)

        class B(A):
            def f(self, x):
                return ('B', safesuper(B, self).f(x))
        b = B()
        self.assertEqual(b.f(4), ('B', ('A', 4)))
        self.assertEqual(safesuper(B, b).f, super(B, b).f)

    def test_swallower_attributes_raise(self):
        self.assertRaises(AttributeError, getattr, swallower_inst, 'anything')
        self.assertIsNone(swallower_inst())
        self.assertIsNone(swallower_inst(1, 2, x=3))

    def test_construction_checks_are_super_s(self):
        class A(object):
            pass
        self.assertRaises(TypeError, safesuper, A, 5)
        self.assertRaises(TypeError, safesuper)
        self.assertRaises(TypeError, safesuper, 5)


class Texts(unittest.TestCase):
    def test_repr(self):
        class Alpha(object):
            pass

        class Beta(Alpha):
            pass
        self.assertEqual(repr(safesuper(Alpha, Beta())), "<safesuper: <class 'Alpha'>, <Beta object>>")
        self.assertEqual(repr(safesuper(Alpha)), "<safesuper: <class 'Alpha'>, NULL>")
        self.assertEqual(repr(swallower_inst), 'swallower')

    def test_doc(self):
        self.assertEqual(safesuper.__doc__,
                         "safesuper(type, obj) -> bound safesuper object; requires isinstance(obj, type)\n"
                         "safesuper(type) -> unbound safesuper object\n"
                         "safesuper(type, type2) -> bound safesuper object; requires issubclass(type2, type)\n"
                         "Typical use to call a cooperative safesuperclass method:\n"
                         "class C(B):\n"
                         "    def meth(self, arg):\n"
                         "        safesuper(C, self).meth(arg)")

    def test_module(self):
        self.assertTrue(issubclass(safesuper, super))
        self.assertIs(type(swallower_inst), swallower)
        self.assertIsNone(module.__doc__)
        self.assertEqual(sorted(k for k in vars(module) if not k.startswith('__')),
                         ['safesuper', 'swallower', 'swallower_inst'])
        import sys
        self.assertIn('safesuper', sys.builtin_module_names)


class TheSwallowerCannotBeMadeOrDropped(unittest.TestCase):
    def test_no_new_swallowers(self):
        import copy
        self.assertRaises(TypeError, swallower)
        self.assertRaises(TypeError, object.__new__, swallower)
        self.assertRaises(TypeError, type, 'More', (swallower,), {})
        self.assertRaises(TypeError, copy.copy, swallower_inst)

    def test_dropping_every_reference_keeps_the_process(self):
        import gc
        import sys
        before = sys.getrefcount(swallower_inst)
        saved = module.swallower_inst
        del module.swallower_inst
        try:
            for _ in range(3):
                safesuper(object)
            gc.collect()
            self.assertEqual(sys.getrefcount(saved), before)
        finally:
            module.swallower_inst = saved

    def test_a_garbage_collected_safesuper(self):
        import gc

        class Loop(object):
            pass
        item = Loop()
        item.me = safesuper(Loop, item)
        del item
        self.assertGreaterEqual(gc.collect(), 1)


if __name__ == '__main__':
    unittest.main()
