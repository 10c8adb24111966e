"""The sample's still model in res/props: a crate of one unit, a box of 24 vertices drawn by
common/shader/lit.zfx (the ground is the scene's terrain, terrain.py)."""
import os

import numpy as np

from character import box
from mesh_writer import Geometry, MeshFile, SubMesh, gim_bytes

CRATE_LOW, CRATE_HIGH = (-0.5, 0.0, -0.5), (0.5, 1.0, 0.5)


def still_box(low, high):
    positions, normals, uvs, indices = box(low, high)
    sub = SubMesh(len(positions), len(indices), uv_layers=[np.asarray(uvs, np.float32)])
    return Geometry([sub], np.asarray(positions, np.float32), np.asarray(normals, np.float32), indices)


def material_group(name, technique):
    return ("<MaterialGroup Version='0,0,1,3' Name='%s' MaterialCount='1'>"
            "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
            "<Material Version='0,0,1,3' Name='%s'>"
            "<Technique Type='Effect' TechName='common/shader/lit.zfx::%s'/><ParamTable/>"
            "</Material></Material_0></MaterialGroup>\n" % (name, name, technique)).encode()


def write_props(out):
    os.makedirs(out, exist_ok=True)
    for name, low, high, technique in (('crate', CRATE_LOW, CRATE_HIGH, 'Crate'),):
        mesh = MeshFile(0x50003)
        mesh.geometry = still_box(low, high)
        with open(os.path.join(out, name + '.mesh'), 'wb') as f:
            f.write(mesh.to_bytes())
        with open(os.path.join(out, name + '.gim'), 'wb') as f:
            f.write(gim_bytes([{'Name': name + '0', 'MtlIdx': 0}]))
        with open(os.path.join(out, name + '.mtg'), 'wb') as f:
            f.write(material_group(name, technique))
