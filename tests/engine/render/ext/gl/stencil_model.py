"""numpy's model of draws through depth and stencil tests as OpenGL applies them.

Reads a JSON scene: the frame size, the clear colour, depth and stencil, stencil rectangles laid
down before the draws, and the draws themselves (a pixel rectangle, a depth, a colour with alpha and
the render states of the draw). Writes the expected RGBA bytes (top row first), stencil bytes and
depth floats to the three files named after the scene.
"""
import json
import sys

import numpy as np

# Compare functions by state value: the incoming value (stencil reference, fragment depth) on the left.
COMPARE = [np.less_equal, np.greater_equal, np.less, np.greater, np.equal, np.not_equal,
           lambda a, b: np.ones(np.broadcast(a, b).shape, bool),
           lambda a, b: np.zeros(np.broadcast(a, b).shape, bool)]


def stencil_op(op, stored, ref):
    stored = stored.astype(np.int32)
    return [stored, np.zeros_like(stored), np.full_like(stored, ref), np.minimum(stored + 1, 255),
            (stored + 1) % 256, np.maximum(stored - 1, 0), (stored - 1) % 256, 255 - stored][op]


def main(scene_path, colour_path, stencil_path, depth_path):
    scene = json.load(open(scene_path))
    width, height = scene["width"], scene["height"]
    colour = np.tile(np.array(scene["clear_colour"], float), (height, width, 1))
    depth = np.full((height, width), float(scene["clear_depth"]))
    stencil = np.zeros((height, width), np.int32)
    for left, top, right, bottom, value in scene.get("stencil_rects", []):
        stencil[top:bottom, left:right] = value
    for draw in scene["draws"]:
        left, top, right, bottom = draw["rect"]
        covered = np.zeros((height, width), bool)
        covered[top:bottom, left:right] = True
        states = draw["states"]
        if states.get("stencil_test", 0):
            mask = states.get("stencil_read_mask", 255)
            ref = states["stencil_ref"]
            stencil_pass = COMPARE[states["stencil_func"]](ref & mask, stencil & mask)
        else:
            stencil_pass = np.ones_like(covered)
        if states.get("depth_test", 0):
            depth_pass = COMPARE[states["depth_func"]](draw["depth"], depth)
        else:
            depth_pass = np.ones_like(covered)
        passed = covered & stencil_pass & depth_pass
        if states.get("stencil_test", 0):
            ref = states["stencil_ref"]
            write = states.get("stencil_write_mask", 255)
            result = stencil.copy()
            for where, op in ((covered & ~stencil_pass, states["stencil_fail"]),
                              (covered & stencil_pass & ~depth_pass, states["stencil_depth_fail"]),
                              (passed, states["stencil_pass"])):
                changed = (stencil & ~write) | (stencil_op(op, stencil, ref) & write)
                result[where] = changed[where]
            stencil = result
        if states.get("depth_write", 0):
            depth[passed] = draw["depth"]
        source = np.array(draw["colour"], float)
        if states.get("blend", 0):
            alpha = source[3]
            blended = source * alpha + colour * (1.0 - alpha)
        else:
            blended = np.broadcast_to(source, colour.shape)
        channel_mask = states.get("colour_mask", 15)
        for channel in range(4):
            if channel_mask & (1 << channel):
                colour[..., channel][passed] = blended[..., channel][passed]
    np.round(np.clip(colour, 0.0, 1.0) * 255.0).astype(np.uint8).tofile(colour_path)
    stencil.astype(np.uint8).tofile(stencil_path)
    depth.astype(np.float32).tofile(depth_path)


if __name__ == "__main__":
    main(*sys.argv[1:5])
