# A small battle on the sample's map (res/battle/maps/meadow.map): one unit walks around the wall to
# the far corner, the battlefield stepping with each logic frame; a click on the ground sends it on
# again. The log says where it goes and when it arrives.
import game3d

import events

FRAME_MS = 1000.0 / 60
UNIT = 1
GOAL = (480.0, 480.0)

field = None
walking = False


def start():
    global field
    game3d.load_plugin('c_mapper.dll')
    import mapper
    field = mapper.mapper_object('battle/', 'meadow', 0)
    field.AddUnit({'id': UNIT, 'x': -160.0, 'z': -256.0, 'radius': 12, 'speed': 300})
    field.CleanupMovementInfoPool()
    walk_to(*GOAL)


def walk_to(x, z):
    global walking
    field.MoveTo(UNIT, x, z)
    walking = True
    print 'sample: unit %d walks to (%.0f, %.0f)' % (UNIT, x, z)


def position():
    at = field.GetUnitPos(UNIT)
    return at['x'], at['z']


def state():
    return 'walking' if walking else 'standing'


def logic():
    global walking
    if field is None:
        return
    field.Update(FRAME_MS)
    stopped = [record for record in field.GetAllMovementInfo(0xff, False)
               if record['id'] == UNIT and record['type'] == 2]
    field.CleanupMovementInfoPool()
    if stopped and walking:
        walking = False
        x, z = position()
        print 'sample: unit %d arrived at (%.0f, %.0f)' % (UNIT, x, z)
        events.note('arrival', '(%.0f, %.0f)' % (x, z))
