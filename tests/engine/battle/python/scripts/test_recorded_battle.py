# A battle recorded as a script through mapper_object: units in rooms between walls, obstacles, a
# region and a trigger, a second instance on the same map, and every command kind the type has,
# chosen by Python's own seeded generator (the same in every process). Each step's state digest,
# movement records and trigger reports fold into one MD5, which must be the kept one.
import hashlib
import random
import unittest

import _mapper_test as support
import mapper

KEPT = '492656971ff67369d9421adf99b7aa84'
STEPS = 240
UNITS = 24


def commands(rng):
    def point():
        return rng.uniform(-700.0, 540.0), rng.uniform(-540.0, 540.0)

    def unit():
        return rng.randrange(UNITS)

    return [
        lambda f: f.MoveTo(unit(), *point()),
        lambda f: f.MainRoadTo(unit(), *point()),
        lambda f: f.PathFollowing(unit(), unit(), rng.uniform(20.0, 80.0)),
        lambda f: f.SetTarget(unit(), unit(), rng.uniform(20.0, 80.0)),
        lambda f: f.Transport(unit(), point()[0], point()[1], rng.uniform(0.0, 6.0), rng.choice([11, 12, 0])),
        lambda f: f.Translate(unit(), point()[0], point()[1], rng.randrange(2)),
        lambda f: f.StopMove(unit(), rng.randrange(2) == 0),
        lambda f: f.StopMoveReOrientate(unit(), unit()),
        lambda f: f.StopMoveReOrientate2(unit(), *point()),
        lambda f: f.MoveOneStep(unit(), rng.uniform(0.0, 6.0), rng.randrange(10, 200)),
        lambda f: f.MoveStraight(unit(), rng.uniform(0.0, 6.0), rng.randrange(10, 200), rng.randrange(2) == 0),
        lambda f: f.ShoveOut(unit()),
        lambda f: f.SetSpeed(unit(), rng.randrange(100, 700)),
        lambda f: f.SetSteeringSpeed(unit(), rng.uniform(1.0, 8.0)),
        lambda f: f.SetNoObstacle(unit(), rng.randrange(2) == 0),
        lambda f: f.SetDynamicObstacleGroup(unit(), rng.randrange(4)),
    ]


def fold(md5, value):
    md5.update(repr(value))
    md5.update('\n')


def run_battle():
    rng = random.Random(92)
    # The battle generator is one for the process; the module's function needs a battlefield.
    assert mapper.Create('data/', 'open', 0)
    mapper.InitRandomSeed(92)
    field = mapper.mapper_object('data/', 'rooms', 0)
    field.AddGadgets({'id': 1, 'type': mapper.GADGET_STATIC_OBSTACLES, 'r': 24,
                      'obs': [{'x': -300.0, 'z': -300.0}, {'x': -200.0, 'z': -300.0}, {'x': -250.0, 'z': -200.0}]})
    field.AddRegion({'id': 2, 'obs': [{'x': 0.0, 'z': 0.0}, {'x': 300.0, 'z': 0.0}, {'x': 300.0, 'z': 300.0}]})
    field.AddGadgets({'id': 3, 'type': mapper.GADGET_TRIGGER, 'faction': -1, 'r': 200,
                      'shape_type': mapper.TRIGGER_SHAPE_CIRCLE, 'obs': [{'x': -600.0, 'z': -400.0}]})
    for unit in range(UNITS):
        field.AddUnit({'id': unit, 'x': -700.0 + 30.0 * (unit % 8), 'z': -520.0 + 40.0 * (unit // 8),
                       'radius': rng.choice([8, 12, 20]), 'speed': rng.randrange(200, 600),
                       'priority': rng.randrange(4), 'faction': unit % 2, 'dynamic_obstacle_group': unit % 4})
    shared = mapper.mapper_object(field)
    shared.AddUnit({'id': 0, 'x': 100.0, 'z': 100.0, 'radius': 10})
    kinds = commands(rng)
    md5 = hashlib.md5()
    seen = {'accepted': set(), 'records': 0, 'reports': 0}
    for step in range(STEPS):
        for _ in range(rng.randrange(4)):
            kind = rng.randrange(len(kinds))
            answer = kinds[kind](field)
            if answer:
                seen['accepted'].add(kind)
            fold(md5, answer)
        if step == 60:
            field.SetFrameRate(20)
        if step == 150:
            field.RemoveUnit(7)
        shared.MoveTo(0, *([-100.0, -100.0] if step % 80 < 40 else [200.0, 200.0]))
        field.Update(70.0 if step % 11 == 0 else 33.4)
        shared.Update(50.0)
        fold(md5, support.digest(field))
        fold(md5, support.digest(shared))
        records = field.GetAllMovementInfo(0xff, False)
        reports = field.UpdateTrigger()
        seen['records'] += len(records)
        seen['reports'] += len(reports['triggers'])
        fold(md5, records)
        fold(md5, reports)
        field.CleanupMovementInfoPool()
        shared.CleanupMovementInfoPool()
    return md5.hexdigest(), seen


class RecordedBattleTest(unittest.TestCase):
    def test_the_battle_gives_its_kept_digest(self):
        first, seen = run_battle()
        self.assertEqual(run_battle()[0], first)
        print 'recorded battle digest', first, len(seen['accepted']), seen['records'], seen['reports']
        # Every command kind was taken at least once, units moved and the trigger reported.
        self.assertEqual(len(seen['accepted']), len(commands(random.Random())))
        self.assertGreater(seen['records'], 500)
        self.assertGreater(seen['reports'], 0)
        self.assertEqual(first, KEPT)


if __name__ == '__main__':
    unittest.main()
