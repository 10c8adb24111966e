# Random dict and list operations from a fixed seed, each result printed; run by stock python2.7
# and inside the engine with the containers protected and calls allowed, the outputs must agree.
import random


def run(d, l, write):
    rng = random.Random(20261217)
    for step in range(3000):
        key = rng.choice('abcdefgh')
        value = rng.randint(-5, 5)
        choice = rng.randint(0, 19)
        try:
            if choice == 0:
                d[key] = value
                result = None
            elif choice == 1:
                del d[key]
                result = None
            elif choice == 2:
                result = d.setdefault(key, value)
            elif choice == 3:
                result = d.pop(key, value)
            elif choice == 4:
                result = d.popitem() if rng.random() < 0.3 else None
            elif choice == 5:
                d.update({key: value}, z=value)
                result = None
            elif choice == 6:
                d.__setitem__(key, value)
                result = None
            elif choice == 7:
                result = d.clear() if rng.random() < 0.05 else None
            elif choice == 8:
                l.append(value)
                result = None
            elif choice == 9:
                l.insert(rng.randint(-3, 3), value)
                result = None
            elif choice == 10:
                l.extend([value, value + 1])
                result = None
            elif choice == 11:
                result = l.pop(rng.randint(-2, 2))
            elif choice == 12:
                l.remove(value)
                result = None
            elif choice == 13:
                l.reverse()
                result = None
            elif choice == 14:
                l.sort(reverse=rng.random() < 0.5)
                result = None
            elif choice == 15:
                l[rng.randint(-4, 4)] = value
                result = None
            elif choice == 16:
                l[rng.randint(0, 3):rng.randint(0, 6)] = [value] * rng.randint(0, 3)
                result = None
            elif choice == 17:
                del l[rng.randint(-3, 3)]
                result = None
            elif choice == 18:
                l += [value]
                if len(l) > 40:
                    del l[:30]
                result = None
            else:
                l *= rng.randint(1, 2)
                if len(l) > 40:
                    del l[:30]
                result = None
        except (KeyError, IndexError, ValueError) as error:
            result = type(error).__name__
        write('%d %r %r %r\n' % (step, result, sorted(d.items()), l))


if __name__ == '__main__':
    import sys
    run({}, [], sys.stdout.write)
