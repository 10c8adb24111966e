# Marks in the sample's scene: a white line across its middle, drawn with the scene's objects, and the
# sample's name floating above it as a text object; the log says where they stand.
import math3d

LINE = ((-4.0, 0.5, 10.0), (4.0, 0.5, 10.0))
LABEL = (0.0, 2.5, 10.0)

marks = []


def start(scene):
    import world
    line = world.primitives(scene)
    line.create_line([tuple((math3d.vector(*end),) for end in LINE) + (0xFFFFFFFF,)])
    label = world.textobject('Zubo', 'default', scene)
    label.position = math3d.vector(*LABEL)
    label.color = (255, 255, 255)
    marks.extend([line, label])
    print 'sample: a white line and the text object %s, %.0f by %.0f' % (label, label.width, label.height)
