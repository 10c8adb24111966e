# What the sandbox tests restrict.
volume = [5]
position = [(0, 0)]
level = 3
calls = []


def get_volume():
    return volume[0]


def set_volume(value):
    calls.append(('set_volume', value))
    volume[0] = value
    return 'volume %r' % (value,)


def get_position():
    return position[0]


def set_position(x, y):
    calls.append(('set_position', x, y))
    position[0] = (x, y)


def launch(*args, **keywords):
    return ('launched', args, sorted(keywords.items()))


class Ship(object):
    speed = 1

    def fire(self, count):
        return 'fire %d' % count

    def get_speed(self):
        return self.speed

    def set_speed(self, value):
        calls.append(('set_speed', value))
        self.speed = value

    @staticmethod
    def make(x):
        return 'made %r' % (x,)

    @classmethod
    def kind(cls, x):
        return (cls.__name__, x)


class Keel(object):
    def steer(self, value):
        calls.append(('steer', value))

    def heading(self):
        return 'north'


ship = Ship()
keel = Keel()
config = {'a': 1}


class Settings(dict):
    pass


settings = Settings()
items = [1, 2, 3]


class Tracked(object):
    destroyed = []

    def __init__(self, name, partner=None):
        self.name = name
        self.partner = partner

    def destroy(self):
        Tracked.destroyed.append(self.name)
        # Dropping the partner frees it when nothing else holds it.
        self.partner = None
