"""numpy's and scipy's view of the editor gizmos: for one camera, screen points near each handle's axes
and rings, the axis each selects, and the correction a drag between two points makes.

A left-handed camera placed by (eye, forward, up) with a vertical field of view in degrees, row vectors,
screen pixels from the top left of a width x height target. Prints one line per case:
  snap KIND X Y AXIS
  drag KIND AXIS X0 Y0 X1 Y1 M00 ... M33   (the row-vector matrix, translation in the last row)
"""
import sys

import numpy as np
from scipy.spatial.transform import Rotation

EYE = np.array([7.0, 6.0, -6.0])
TARGET = np.array([1.0, 0.5, 2.0])
UP_HINT = np.array([0.0, 1.0, 0.0])
FOV, WIDTH, HEIGHT = 60.0, 640.0, 480.0
ASPECT = WIDTH / HEIGHT
LENGTH = 3.4

forward = (TARGET - EYE) / np.linalg.norm(TARGET - EYE)
right = np.cross(UP_HINT, forward)
right /= np.linalg.norm(right)
up = np.cross(forward, right)
focal = 1.0 / np.tan(np.radians(FOV) / 2.0)


def to_screen(p):
    v = p - EYE
    x, y, z = v @ right, v @ up, v @ forward
    return np.array([x * focal * WIDTH / (2 * z * ASPECT) + WIDTH / 2, HEIGHT / 2 - y * focal * HEIGHT / (2 * z)])


def ray(s):
    d = (s[0] - WIDTH / 2) * ASPECT * HEIGHT / WIDTH * right + (HEIGHT / 2 - s[1]) * up + focal * HEIGHT / 2 * forward
    return EYE, d / np.linalg.norm(d)


def axis(i):
    return np.eye(3)[i]


def ring_basis(i):
    u = axis((i + 1) % 3)
    return u, np.cross(axis(i), u)


def ring_point(i, degrees):
    u, v = ring_basis(i)
    a = np.radians(degrees)
    return TARGET + LENGTH * (np.cos(a) * u + np.sin(a) * v)


def segment_distance(p, a, b):
    d = b - a
    s = np.clip((p - a) @ d / (d @ d), 0.0, 1.0)
    return np.linalg.norm(a + s * d - p)


def distances(kind, s):
    best = []
    for i in range(3):
        if kind == 1:
            pts = [to_screen(ring_point(i, a)) for a in np.linspace(0, 360, 721)]
            best.append(min(np.linalg.norm(p - s) for p in pts))
        else:
            best.append(segment_distance(s, to_screen(TARGET), to_screen(TARGET + LENGTH * axis(i))))
    return best


# The axis a point selects: the one whose image lies within 6 pixels while every other stays 2 farther.
def clear_choice(kind, s):
    best = distances(kind, s)
    i = int(np.argmin(best))
    return i if best[i] < 6.0 and sorted(best)[1] > best[i] + 2.0 else None


def axis_parameter(i, s):
    o, r = ray(s)
    d = axis(i)
    w = TARGET - o
    b = d @ r
    return (b * (r @ w) - (d @ w)) / (1 - b * b)


def ring_angle(i, s):
    o, r = ray(s)
    d = axis(i)
    met = o + r * ((TARGET - o) @ d / (r @ d))
    u, v = ring_basis(i)
    return np.arctan2((met - TARGET) @ v, (met - TARGET) @ u)


def about_target(linear):
    m = np.eye(4)
    m[:3, :3] = linear
    m[3, :3] = TARGET - TARGET @ linear
    return m


out = []
for kind in range(3):
    for i in range(3):
        if kind == 1:
            # Where two rings' images cross the choice is not clear: the first clear angle.
            degrees = next(a for a in range(20, 360, 15) if clear_choice(1, to_screen(ring_point(i, a))) == i)
            start, end = to_screen(ring_point(i, degrees)), to_screen(ring_point(i, degrees + 35.0))
        else:
            a, b = to_screen(TARGET), to_screen(TARGET + LENGTH * axis(i))
            across = np.array([-(b - a)[1], (b - a)[0]]) / np.linalg.norm(b - a)
            start = a + 0.6 * (b - a) + 2.5 * across
            end = to_screen(TARGET + (0.6 * LENGTH + 1.2) * axis(i)) - 1.5 * across
        picked = clear_choice(kind, start)
        assert picked == i, (kind, i, distances(kind, start))
        out.append("snap %d %.6f %.6f %d" % (kind, start[0], start[1], picked))
        if kind == 0:
            m = np.eye(4)
            m[3, :3] = (axis_parameter(i, end) - axis_parameter(i, start)) * axis(i)
        elif kind == 1:
            turn = ring_angle(i, end) - ring_angle(i, start)
            # scipy's matrix turns column vectors; a row vector takes its transpose.
            m = about_target(Rotation.from_rotvec(turn * axis(i)).as_matrix().T)
        else:
            factor = 1 + (axis_parameter(i, end) - axis_parameter(i, start)) / LENGTH
            m = about_target(np.diag([factor if j == i else 1.0 for j in range(3)]))
        out.append("drag %d %d %.6f %.6f %.6f %.6f %s" % (kind, picked, start[0], start[1], end[0], end[1],
                                                         " ".join("%.7f" % x for x in m.flatten())))
sys.stdout.write("\n".join(out) + "\n")
