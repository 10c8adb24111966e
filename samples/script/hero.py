# The hero: the walking figure drawn where the battle's unit stands, facing the way it goes. Its animation
# tree (character/walker_tree.xml) plays "Walk" while the unit walks and "Idle" while it stands, blending
# from one clip to the other; the space key waves once while he stands.
import math
import math3d

import battle
import stage

TREE = 'character/walker_tree.xml'

body = None
tree = None
playing = None
last = None
was_walking = False


def start(scene):
    global body, tree
    import world
    body = world.model('character/walker.gim', scene)
    body.cast_shadow = True
    animator = body.get_animator()
    animator.SetAnimationTree(world.get_animation_tree_loader().LoadTree(animator, TREE), True)
    animator.SetStateLeaveCallback(left)
    tree = animator
    print 'sample: the hero\'s clips blend through the animation tree %s' % TREE
    follow()
    play('Idle')


def play(name):
    global playing
    if name == playing:
        return
    tree.SetBool('walking', name == 'Walk')
    if playing is not None:
        print 'sample: the hero blends from %s to %s' % (playing, name)
    playing = name


def left(signal):
    # The tree's one-shot state tells its end.
    if signal == 'waved':
        print 'sample: the hero waved through the animation tree'


def swap():
    # Before the game has started (or without it) there is no figure to wave.
    if tree is not None and not battle.walking:
        tree.SetTrigger('wave')
        print 'sample: the hero waves'


def follow():
    global last
    x, z = stage.to_world(*battle.position())
    here = math3d.vector(x, 0.0, z)
    if last is not None:
        dx, dz = x - last[0], z - last[1]
        step = math.hypot(dx, dz)
        if step > 1e-4:
            body.set_placement(here, math3d.vector(dx / step, 0.0, dz / step), math3d.vector(0.0, 1.0, 0.0))
            last = (x, z)
            return
    body.position = here
    last = (x, z)


def logic():
    global was_walking
    if body is None:
        return
    follow()
    # Where the figure stands, whoever placed it (a game may replace follow).
    feet = body.position
    stage.logic((feet.x, feet.z))
    # The clip follows the unit when it sets off or stops; in between the space key may swap it.
    if battle.walking != was_walking:
        was_walking = battle.walking
        play('Walk' if battle.walking else 'Idle')
