# collision.vehicle: a fresh vehicle's values, wheels with and without a world, steering, per-wheel tuning,
# the logged refusals, the impulses at speed, one script object per vehicle, a destroyed vehicle's error,
# and a vehicle driving on a floor.
import gc
import math
import unittest

import collision
import math3d
import world
import _collision_test as probe
from script_checks import assign, raised

V = math3d.vector
DESTROYED = 'Invalid vehicle object which has been destroyed!'


def car_in_a_world():
    scene = world.scene()
    space = scene.scene_col
    body = world.model('models/crate.gim', scene)
    return scene, space, body, collision.vehicle(body)


class VehicleTest(unittest.TestCase):
    def test_a_fresh_vehicle(self):
        scene = world.scene()
        v = collision.vehicle(world.model('models/crate.gim', scene))
        self.assertEqual(repr(v), 'vehicle')
        self.assertEqual(v.get_speed_kmh(), 0.0)
        self.assertEqual(probe.vehicle_wheels(v), [])
        self.assertEqual((v.vimp_speed_th, v.vimp_max, v.drag_speed_th, v.drag_ratio), (100.0, 1000.0, 60.0, 0.0))
        self.assertAlmostEqual(v.vimp_ratio, 0.8, places=6)
        self.assertIs(v.enable_vimp, False)
        self.assertIs(type(v.cid), int)
        self.assertEqual((v.forward.x, v.forward.y, v.forward.z), (0, 0, 0), 'no world, no library vehicle')
        self.assertIs(v.create_wheel(world.model('models/crate.gim', scene), V(1, 0, 1), 0.4, 0.5, True), False)

    def test_constructor_errors_and_one_script_object_per_vehicle(self):
        scene, space, body, v = car_in_a_world()
        self.assertIs(collision.vehicle(body), v)
        self.assertEqual(raised(TypeError, collision.vehicle, None), 'Invalid parameters: model is None')
        self.assertEqual(raised(TypeError, collision.vehicle, V(1, 2, 3)), 'Invalid parameters type!')
        self.assertEqual(raised(TypeError, collision.vehicle), 'Invalid parameters type!')
        self.assertTrue(probe.enable_vehicle(v, 1))
        self.assertEqual(space.get_interest_obj(v.cid), v)
        probe.enable_vehicle(v, 0)
        self.assertIsNone(space.get_interest_obj(v.cid))

    def test_wheels_steering_and_tuning(self):
        scene, space, body, v = car_in_a_world()
        wheel = world.model('models/crate.gim', scene)
        for x, z, front in ((1, 1, True), (-1, 1, True), (1, -1, False)):
            self.assertIs(v.create_wheel(wheel, V(x, -0.5, z), 0.4, 0.6, front), True)
        self.assertIs(v.create_wheel(wheel, 'no such bone', 0.4, 0.6, True), False)
        self.assertIs(v.create_wheel(None, V(0, 0, 0), 0.4, 0.6, True), False)
        self.assertEqual(raised(TypeError, v.create_wheel, wheel, 3, 0.4, 0.6, True), 'Invalid hard-point parameters!')
        v.set_steering(90, 0)
        self.assertAlmostEqual(probe.vehicle_wheels(v)[0][0], 1.5707963, places=6)
        v.set_steering(10, 3)
        self.assertEqual(probe.logged('SetSteeringValue() error! invalid idx!'), 1)
        v.apply_engine_force(100, -1)
        v.set_brake(1, 7)
        self.assertEqual(probe.logged('ApplyEngineForce() error! invalid idx!'), 1)
        self.assertEqual(probe.logged('SetBrake() error! invalid idx!'), 1)
        v.set_suspensionStiffness(-1, 20.0)
        # The library's axes put forward on y until told that y is up.
        v.set_coordinate(V(0, 1, 0))
        v.set_rollInfluence(1, 0.5)
        v.set_maxSuspensionForce(5, 1.0)
        self.assertIs(v.create_wheel(wheel, V(-1, -0.5, -1), 0.4, 0.6, False), True)
        wheels = probe.vehicle_wheels(v)
        self.assertEqual([w[1] for w in wheels], [20.0, 20.0, 20.0, wheels[3][1]])
        self.assertAlmostEqual(wheels[3][1], 5.88, places=5)
        self.assertAlmostEqual(wheels[1][2], 0.5, places=6)
        self.assertAlmostEqual(wheels[0][2], 0.1, places=6)
        self.assertEqual([w[3] for w in wheels], [100000.0] * 4)
        self.assertEqual([w[4] for w in wheels], [True, True, False, False])

    def test_logged_refusals(self):
        scene, space, body, v = car_in_a_world()
        v.set_mass(0)
        self.assertEqual(probe.logged("Cannot set vehicle's mass less than 0"), 1)
        v.set_coordinate(V(0, 0.99, 0))
        self.assertEqual(probe.logged('SetCoordinate() error! invalid up axis vector!'), 1)
        v.set_coordinate(V(0, 0, 1))
        v.add_sub_shape(4, V(0, 0, 0), V(1, 1, 1))
        self.assertEqual(probe.logged('Unsupported shape type for vehicle: 4'), 1)
        self.assertEqual(probe.logged('SetCoordinate() error!'), 1)

    def test_argument_messages(self):
        scene, space, body, v = car_in_a_world()
        cases = [(v.set_mass, ('x',), 'Invalid parameters!'),
                 (v.add_sub_shape, (1, V(0, 0, 0)), 'Invalid parameters!'),
                 (v.enable_smooth, ('x',), 'Invalid parameters!'),
                 (v.set_suspensionStiffness, (0,), 'Invalid parameters!'),
                 (v.set_frictionSlip, (0, 1.0), 'Invalid parameters!'),
                 (v.reset, (V(0, 0, 0), V(0, 0, 0)), 'a math3d.rotation is required!'),
                 (assign, (v, 'enable_vimp', 1), 'a bool is required!'),
                 (assign, (v, 'vimp_max', 'x'), 'a float is required!'),
                 (assign, (v, 'drag_ratio', None), 'a float is required!')]
        for call, arguments, text in cases:
            self.assertEqual(raised(TypeError, call, *arguments), text, (call.__name__, arguments))
        self.assertRaises(TypeError, v.apply_engine_force, 'x', 0)
        self.assertRaises(AttributeError, assign, v, 'cid', 3)
        self.assertIs(v.set_mask_and_group(1, 2), True)
        self.assertIs(v.set_mask_and_group('a', 2), False)
        v.vimp_max = 5
        self.assertEqual(v.vimp_max, 5.0)

    def test_impulses_at_speed(self):
        scene, space, body, v = car_in_a_world()
        v.drag_ratio = 1.0
        self.assertEqual(probe.vehicle_impulses(v, 50.0), (0.0, 0.0))
        self.assertEqual(probe.vehicle_impulses(v, 80.0), (0.0, 400.0))
        v.enable_vimp = True
        self.assertEqual(probe.vehicle_impulses(v, 200.0)[0], 160.0)
        self.assertEqual(probe.vehicle_impulses(v, 99.0)[0], 0.0)

    def test_a_new_world_makes_a_new_vehicle_without_wheels(self):
        scene, space, body, v = car_in_a_world()
        self.assertIs(v.create_wheel(body, V(1, 0, 1), 0.4, 0.6, True), True)
        self.assertEqual(len(probe.vehicle_wheels(v)), 1)
        other = world.scene()
        other_space = other.scene_col
        anchor = world.model('models/crate.gim', other)
        body.remove_from_parent()
        body.set_parent(anchor)
        self.assertTrue(probe.enable_vehicle(v, 1))
        self.assertEqual(probe.vehicle_wheels(v), [])
        self.assertEqual(other_space.get_interest_obj(v.cid), v)
        self.assertIsNone(space.get_interest_obj(v.cid))

    def test_the_vehicle_goes_with_its_model(self):
        scene, space, body, v = car_in_a_world()
        probe.enable_vehicle(v, 1)
        body.destroy()
        gc.collect()
        self.assertEqual(raised(RuntimeError, v.get_speed_kmh), DESTROYED)
        self.assertEqual(raised(RuntimeError, v.set_mass, 3.0), DESTROYED)
        self.assertEqual(raised(RuntimeError, getattr, v, 'cid'), DESTROYED)
        self.assertIsNone(space.get_interest_obj(1))

    def test_a_car_drives_on_a_floor(self):
        scene, space, body, v = car_in_a_world()
        floor = collision.col_object(collision.BOX, V(50, 1, 50), 0xFFFF, 1)
        floor.position = V(0, -1, 0)
        space.add_object(floor)
        body.position = V(0, 1.5, 0)
        v.add_sub_shape(1, V(0, 0, 0), V(1, 0.2, 2))
        v.set_mass(800)
        for x, z, front in ((1, 1.5, True), (-1, 1.5, True), (1, -1.5, False), (-1, -1.5, False)):
            self.assertTrue(v.create_wheel(body, V(x, -0.2, z), 0.4, 0.6, front))
        v.set_suspensionStiffness(-1, 20.0)
        # The library's axes put forward on y until told that y is up.
        v.set_coordinate(V(0, 1, 0))
        self.assertTrue(probe.enable_vehicle(v, 1))
        for _ in range(60):
            probe.step(1.0 / 60)
        for wheel in (2, 3):
            v.apply_engine_force(2000, wheel)
        for _ in range(120):
            probe.step(1.0 / 60)
        self.assertGreater(v.get_speed_kmh(), 5.0)
        self.assertIn('Vehicle Speed(km/h): ', probe.vehicle_text(v))
        self.assertIn('FrontEng: 0.00 BackEng: 2000.00', probe.vehicle_text(v))
        self.assertGreater(abs(body.position.z), 1.0)
        self.assertTrue(all(w[5] for w in probe.vehicle_wheels(v)), 'every wheel on the floor')
        self.assertAlmostEqual(abs(v.forward.z), 1.0, places=2)
        self.assertAlmostEqual(v.up.y, -1.0, places=2)
        v.reset(V(0, 2, 0), math3d.rotation(0, 0, 0, 1))
        self.assertEqual(v.get_speed_kmh(), 0.0)


if __name__ == '__main__':
    unittest.main()
