"""What a material-group file (.mtg) holds, read with lxml, for the model material suites to compare with.

usage: mtg_reference.py names FILE.mtg
           repr of the list of (material name, technique name) in document order
       mtg_reference.py colour FILE.mtg PARAMETER
           the 8-bit RGB numpy makes of the first material's four-float parameter
       mtg_reference.py albedo SHADER.ps
           the 8-bit RGB numpy makes of the albedo the crate's pixel entry (PSCrate) passes to Sunlit and the
           ambient share (kAmbient), as an unlit surface shows it (the flash colour "Alpha" at its default half
           grey, times two, leaves it as it is)
       mtg_reference.py quality SHADER.ps LEVEL
           the 8-bit RGB numpy makes of the colour the pixel shader writes when SP_QUALITY_LEVEL is LEVEL (its
           "#if SP_QUALITY_LEVEL == N" branch, else the "#else" one)
"""
import re
import sys

import numpy as np
from lxml import etree


def materials(path):
    return list(etree.parse(path).getroot().iter('Material'))


def to_bytes(rgb):
    return ' '.join(str(int(v)) for v in np.clip(np.round(np.asarray(rgb, np.float64) * 255.0), 0, 255))


def main(argv):
    if argv[1] == 'names':
        print(repr([(m.get('Name'), m.find('Technique').get('TechName')) for m in materials(argv[2])]))
    elif argv[1] == 'colour':
        value = materials(argv[2])[0].find('ParamTable').find(argv[3]).get('Value')
        print(to_bytes([float(v) for v in value.split(',')][:3]))
    elif argv[1] == 'albedo':
        text = open(argv[2]).read()
        albedo = [float(v) for v in
                  re.search(r'PSCrate\(\) \{ gl_FragColor = Sunlit\(vec3\(([^)]*)\)( \* Alpha\.rgb \* 2\.0)?\)',
                            text).group(1).split(',')]
        ambient = float(re.search(r'kAmbient = ([0-9.]+);', text).group(1))
        print(to_bytes(np.array(albedo) * ambient))
    elif argv[1] == 'quality':
        text = open(argv[2]).read()
        branch = re.search(r'#if SP_QUALITY_LEVEL == (\d+)(.*?)#else(.*?)#endif', text, re.S)
        chosen = branch.group(2) if int(argv[3]) == int(branch.group(1)) else branch.group(3)
        colour = [float(v) for v in re.search(r'gl_FragColor = vec4\(([^)]*)\)', chosen).group(1).split(',')]
        print(to_bytes(colour[:3]))


if __name__ == '__main__':
    main(sys.argv)
