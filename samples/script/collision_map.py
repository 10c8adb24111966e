# The 2D collision map of the module collision_2d (collision_2d.dll): a few guards and two rocks on a
# plane; one guard steps forward, and the log names who stands in its view (a sector) and in the
# corridor ahead of the gate (a rectangle).
import math

import game3d

GUARDS = 1


def start():
    game3d.load_plugin('collision_2d.dll')
    import collision_2d
    field = collision_2d.collision_map(0, 0)
    scout = field.CreateColObj(0.0, 0.0, 0.5, GUARDS, 0)
    ahead = field.CreateColObj(4.0, 0.5, 0.5, GUARDS, 0)
    aside = field.CreateColObj(0.0, 4.0, 0.5, GUARDS, 0)
    gate = field.CreateColObj(9.0, -0.5, 0.5, GUARDS, 0)
    field.CreateStaticBlock(1.5, -1.2, 1.0)
    field.CreateStaticBlock(6.0, 3.0, 1.0)
    field.MoveColObj(scout, 1.0, 0.0)
    seen = field.GetObjInSector(1.6, 0.0, 1.0, 0.0, math.pi / 2, 6.0, GUARDS)
    corridor = field.GetObjInRect(8.0, 0.0, 2.0, 6.0, 1.0, 0.0, GUARDS)
    blocked = field.StaticTest(scout, GUARDS)
    print 'sample: collision map sector %s rect %s touching %s (guards %d %d %d %d)' % (
        seen, corridor, blocked, scout, ahead, aside, gate)
