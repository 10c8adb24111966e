# Per-frame entry points of the engine. The sample counts its logic frames and says so now and
# then, so the log shows frames reaching the script.

frames = 0


def logic():
    global frames
    frames += 1
    if frames == 1 or frames % 300 == 0:
        print 'sample: frame %d' % frames
