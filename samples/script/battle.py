# A small battle on the sample's map (res/battle/maps/meadow.map): one unit walks around the wall
# to the far corner, the battlefield stepping with each logic frame, and the arrival is logged.
import game3d

FRAME_MS = 1000.0 / 60
UNIT = 1
GOAL = (480.0, 480.0)

field = None
arrived = False


def start():
    global field
    game3d.load_plugin('c_mapper.dll')
    import mapper
    field = mapper.mapper_object('battle/', 'meadow', 0)
    field.AddUnit({'id': UNIT, 'x': -480.0, 'z': -480.0, 'radius': 12, 'speed': 600})
    field.CleanupMovementInfoPool()
    field.MoveTo(UNIT, GOAL[0], GOAL[1])
    print 'sample: unit %d walks to (%.0f, %.0f)' % (UNIT, GOAL[0], GOAL[1])


def logic():
    global arrived
    if field is None or arrived:
        return
    field.Update(FRAME_MS)
    stopped = [record for record in field.GetAllMovementInfo(0xff, False)
               if record['id'] == UNIT and record['type'] == 2]
    field.CleanupMovementInfoPool()
    if stopped:
        arrived = True
        position = field.GetUnitPos(UNIT)
        print 'sample: unit %d arrived at (%.0f, %.0f)' % (UNIT, position['x'], position['z'])
