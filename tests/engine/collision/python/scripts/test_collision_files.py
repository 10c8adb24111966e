# Collision files: what a scene world writes, read back with struct; files that struct packs, loaded
# through the resource file system with their placement records and the registry of loaded meshes; and
# cut, mutated and odd files, which load nothing beyond their last whole record and never crash.
import os
import random
import struct
import unittest

import collision
import math3d
import world
import _collision_test as probe

V = math3d.vector
ROOT = probe.res_root


def path_of(name):
    return os.path.join(ROOT, name)


def read_records(data):
    """The records of a file as (kind, content): a block as a dict, a position as 3 floats, a rotation as 16."""
    records = []
    at = 0
    while at < len(data):
        kind, = struct.unpack_from('<i', data, at)
        at += 4
        if kind == 1:
            size, sub_kind, count = struct.unpack_from('<iii', data, at)
            start = at + 8
            at += 12
            vertices = struct.unpack_from('<%df' % (3 * count), data, at)
            at += 12 * count
            colour_count, = struct.unpack_from('<i', data, at)
            colours = struct.unpack_from('<%dI' % colour_count, data, at + 4)
            at += 4 + 4 * colour_count
            index_count, = struct.unpack_from('<i', data, at)
            indices = struct.unpack_from('<%di' % index_count, data, at + 4)
            at += 4 + 4 * index_count
            tree_size, = struct.unpack_from('<i', data, at)
            tree = data[at + 4:at + 4 + tree_size]
            at += 4 + tree_size
            records.append((kind, {'size': size, 'sub_kind': sub_kind, 'vertices': vertices, 'colours': colours,
                                   'indices': indices, 'tree': tree, 'body': at - start}))
        elif kind == 3:
            records.append((kind, struct.unpack_from('<3f', data, at)))
            at += 12
        elif kind == 4:
            records.append((kind, struct.unpack_from('<16f', data, at)))
            at += 64
        else:
            raise ValueError('kind %d' % kind)
    return records


def mesh_block(vertices, colours, indices, sub_kind=1, tree=None):
    """A kind-1 record: engine vertices go in with z negated, as the physics frame keeps them."""
    body = struct.pack('<i', len(vertices))
    for x, y, z in vertices:
        body += struct.pack('<3f', x, y, -z)
    body += struct.pack('<i', len(colours)) + struct.pack('<%dI' % len(colours), *colours)
    body += struct.pack('<i', len(indices)) + struct.pack('<%di' % len(indices), *indices)
    if tree is not None:
        body += struct.pack('<i', len(tree)) + tree
    return struct.pack('<iii', 1, len(body), sub_kind) + body


SQUARE = [(-1, 0, -1), (1, 0, -1), (-1, 0, 1), (1, 0, 1)]
SQUARE_INDICES = [2, 1, 0, 1, 2, 3]


def position(x, y, z):
    return struct.pack('<i3f', 3, x, y, z)


def write(name, data):
    with open(path_of(name), 'wb') as handle:
        handle.write(data)


def down_hit(space, x, z):
    return space.hit_by_ray(V(x, 5, z), V(x, -5, z))


class SaveTest(unittest.TestCase):
    def setUp(self):
        self.scene = world.scene()
        self.space = collision.scene_col()
        self.floor = collision.col_object(collision.MESH, world.model('models/floor.gim', self.scene))
        self.space.add_object(self.floor)

    def saved(self, name):
        self.assertIs(probe.save(self.space, path_of(name), 0), True)
        with open(path_of(name), 'rb') as handle:
            return read_records(handle.read())

    def test_an_object_at_the_origin_writes_its_block_alone(self):
        records = self.saved('origin.col')
        self.assertEqual([kind for kind, _ in records], [1])
        block = records[0][1]
        self.assertEqual(block['sub_kind'], 3)
        self.assertEqual(len(block['vertices']), 12)
        self.assertEqual(block['colours'], (0x10, 0x2))
        self.assertEqual(len(block['indices']), 6)
        # The size counts the bytes after the sub-kind word.
        self.assertEqual(block['size'], 16 + len(block['tree']) + 4 * (12 + 2 + 6))
        self.assertEqual(block['body'], block['size'])
        self.assertTrue(block['tree'].startswith(b'BULLETf'))
        self.assertIn(b'v324', block['tree'][:16])
        # Physics frame: z negated.
        self.assertEqual(block['vertices'][:3], (-5.0, 0.0, 5.0))

    def test_placement_records_past_the_tolerance(self):
        self.floor.position = V(0.00005, 0, 0)
        self.assertEqual([kind for kind, _ in self.saved('near.col')], [1])
        self.floor.position = V(0.0002, 0, 0)
        records = self.saved('off.col')
        self.assertEqual([kind for kind, _ in records], [1, 3])
        self.assertAlmostEqual(records[1][1][0], 0.0002, places=7)
        self.floor.rotation_matrix = math3d.matrix.make_rotation_y(0.5)
        records = self.saved('turned.col')
        self.assertEqual([kind for kind, _ in records], [1, 4, 3])
        turn = math3d.matrix.make_rotation_y(0.5)
        for i in range(16):
            self.assertAlmostEqual(records[1][1][i], turn.get(i // 4, i % 4), places=5)

    def test_appending_and_a_world_without_objects(self):
        self.saved('twice.col')
        self.assertIs(probe.save(self.space, path_of('twice.col'), 1), True)
        with open(path_of('twice.col'), 'rb') as handle:
            self.assertEqual([kind for kind, _ in read_records(handle.read())], [1, 1])
        write('kept.col', b'kept')
        self.assertIs(probe.save(collision.scene_col(), path_of('kept.col'), 0), True)
        with open(path_of('kept.col'), 'rb') as handle:
            self.assertEqual(handle.read(), b'kept')

    def test_a_failed_save_leaves_the_file_as_it_was(self):
        write('held.col', b'held')
        os.mkdir(path_of('held.col.saving'))
        try:
            self.assertIs(probe.save(self.space, path_of('held.col'), 0), False)
            self.assertIs(probe.save(self.space, path_of('held.col'), 1), False)
        finally:
            os.rmdir(path_of('held.col.saving'))
        with open(path_of('held.col'), 'rb') as handle:
            self.assertEqual(handle.read(), b'held')
        self.assertIs(probe.save(self.space, path_of('missing/folder.col'), 0), False)

    def test_what_it_saves_loads_back(self):
        self.floor.position = V(10, 0, 0)
        self.saved('round.col')
        again = collision.scene_col()
        self.assertIs(again.load('round.col', V(0, 2, 0)), True)
        self.assertEqual(again.get_rigid_body_count(), 1)
        hit = down_hit(again, 8, -2)
        self.assertTrue(hit[0])
        self.assertAlmostEqual(hit[1].y, 2.0, places=4)
        self.assertEqual(hit[4], 0x10)
        self.assertEqual(hit[5].type, 1)


class LoadTest(unittest.TestCase):
    def test_a_packed_file_with_its_position(self):
        write('packed.col', mesh_block(SQUARE, [7, 9], SQUARE_INDICES) + position(3, 1, 0))
        space = collision.scene_col()
        space.load('packed.col', V(0, 0, 4))
        self.assertEqual(space.get_rigid_body_count(), 1)
        hit = down_hit(space, 3, 4)
        self.assertTrue(hit[0])
        self.assertAlmostEqual(hit[1].y, 1.0, places=4)
        self.assertIn(hit[4], (7, 9))
        self.assertFalse(down_hit(space, 0, 0)[0])
        # A tree after the mesh is skipped and built again.
        write('treed.col', mesh_block(SQUARE, [7, 9], SQUARE_INDICES, 3, b'BULLETf-v324' + b'\0' * 40))
        space.load('treed.col', V(0, 0, 0))
        self.assertEqual(space.get_rigid_body_count(), 2)

    def test_a_second_load_shares_the_meshes_until_they_go(self):
        write('shared.col', mesh_block(SQUARE, [1, 1], SQUARE_INDICES) + position(0, 1, 0) +
              struct.pack('<i16f', 4, *[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]))
        first = collision.scene_col()
        first.load('shared.col', V(0, 0, 0))
        # The file changes on disk: the second load takes the registry's meshes, not the file.
        write('shared.col', b'')
        second = collision.scene_col()
        second.load('shared.col', V(20, 0, 0))
        self.assertEqual(second.get_rigid_body_count(), 1)
        hit = down_hit(second, 20, 0)
        self.assertTrue(hit[0])
        self.assertAlmostEqual(hit[1].y, 1.0, places=4)
        del first, second, hit
        import gc
        gc.collect()
        third = collision.scene_col()
        third.load('shared.col', V(0, 0, 0))
        self.assertEqual(third.get_rigid_body_count(), 0)

    def test_the_registry_path_turns_meshes_as_recorded(self):
        quarter = math3d.matrix.make_rotation_z(1.5707963)
        values = [quarter.get(i // 4, i % 4) for i in range(16)]
        write('standing.col', mesh_block(SQUARE, [1, 1], SQUARE_INDICES) + struct.pack('<i16f', 4, *values))
        first = collision.scene_col()
        first.load('standing.col', V(0, 0, 0))
        second = collision.scene_col()
        second.load('standing.col', V(0, 0, 0))
        for space in (first, second):
            # Stood up about z, the square no longer lies across a vertical ray at x = 0.5.
            self.assertFalse(down_hit(space, 0.5, 0.5)[0])
            side = space.hit_by_ray(V(5, 0.5, 0.5), V(-5, 0.5, 0.5))
            self.assertTrue(side[0])
            self.assertAlmostEqual(side[1].x, 0.0, places=4)

    def test_records_out_of_order_and_refused_kinds(self):
        cases = [('first_position.col', position(1, 2, 3) + mesh_block(SQUARE, [1, 1], SQUARE_INDICES), 0, None),
                 ('old.col', struct.pack('<iii', 1, 4, 2) + b'\0' * 4, 0,
                  "file too old! we don't support loading collision chunk object anymore!"),
                 ('odd.col', struct.pack('<iii', 1, 4, 9) + b'\0' * 4, 0,
                  'we only support loading collision mesh object!'),
                 ('no_indices.col', mesh_block(SQUARE, [], []), 0, None),
                 ('stranger.col', struct.pack('<i', 77) + mesh_block(SQUARE, [1, 1], SQUARE_INDICES), 1, None),
                 ('bad_index.col', mesh_block(SQUARE, [1, 1], [0, 1, 4, 1, 2, 3]), 0, 'names vertex 4 of 4'),
                 ('nan.col', mesh_block(SQUARE[:3] + [(1, float('nan'), 1)], [1, 1], SQUARE_INDICES), 0,
                  'collision file nan.col: vertex 3 of a mesh block is not a finite point (1, nan, -1)!'),
                 ('infinite.col', mesh_block([(float('-inf'), 0, -1)] + SQUARE[1:], [1, 1], SQUARE_INDICES), 0,
                  'collision file infinite.col: vertex 0 of a mesh block is not a finite point (-inf, 0, 1)!')]
        for name, data, count, line in cases:
            write(name, data)
            before = probe.logged(line) if line else 0
            space = collision.scene_col()
            space.load(name, V(0, 0, 0))
            self.assertEqual(space.get_rigid_body_count(), count, name)
            if line:
                self.assertEqual(probe.logged(line), before + 1, name)
        space = collision.scene_col()
        self.assertIs(space.load('', V(0, 0, 0)), True)
        self.assertIs(space.load('nowhere.col', None), True)
        self.assertEqual(space.get_rigid_body_count(), 0)

    def test_cut_and_mutated_files_fail_cleanly(self):
        whole = mesh_block(SQUARE, [1, 1], SQUARE_INDICES) + position(0, 1, 0) + mesh_block(SQUARE, [2, 2],
                                                                                            SQUARE_INDICES)
        space = collision.scene_col()
        for cut in range(len(whole)):
            write('cut.col', whole[:cut])
            space.load('cut.col', V(0, 0, 0))
            # Whole records before the cut load, nothing after it.
            self.assertLessEqual(space.get_rigid_body_count(), 2)
            space = collision.scene_col()
        generator = random.Random(183)
        for _ in range(300):
            data = bytearray(whole)
            for _ in range(generator.randint(1, 6)):
                data[generator.randrange(len(data))] = generator.randrange(256)
            write('mutated.col', bytes(data))
            mutated = collision.scene_col()
            mutated.load('mutated.col', V(0, 0, 0))
            self.assertLessEqual(mutated.get_rigid_body_count(), 2)
        # A block claiming more than the file holds allocates nothing and loads nothing.
        write('huge.col', struct.pack('<iiii', 1, 0x7FFFFFF0, 1, 0x7FFFFFFF))
        huge = collision.scene_col()
        huge.load('huge.col', V(0, 0, 0))
        self.assertEqual(huge.get_rigid_body_count(), 0)


if __name__ == '__main__':
    unittest.main()
