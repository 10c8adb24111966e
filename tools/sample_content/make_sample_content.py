#!/usr/bin/python3
"""Writes the content the sample game ships under samples/res: the sky picture, the walking figure, the
terrain (its layers and baked light map), the ground and crate models, the sun's caster effect, the spark fountain, the button's chime and the HUD's video. Python 3 with numpy,
ImageMagick, sox and ffmpeg; the models go through the test fixtures' mesh and animation writers.

usage: make_sample_content.py [RES_FOLDER]  (default: samples/res of this checkout)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from background import write_background  # noqa: E402
from character import write_character  # noqa: E402
from effects import write_effects  # noqa: E402
from props import write_props  # noqa: E402
from shadow import write_shadow  # noqa: E402
from sounds import write_sounds  # noqa: E402
from terrain import write_terrain  # noqa: E402
from video import write_video  # noqa: E402


def main(res):
    write_background(os.path.join(res, 'scene', 'sample_background.dds'))
    write_character(os.path.join(res, 'character'))
    write_props(os.path.join(res, 'props'))
    write_terrain(os.path.join(res, 'terrain'), os.path.join(res, 'scene', 'meadow.scn'))
    write_effects(os.path.join(res, 'fx'))
    write_shadow(os.path.join(res, 'shader'))
    write_sounds(os.path.join(res, 'sound'))
    write_video(os.path.join(res, 'video'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'samples', 'res'))
