# The actions' rows as scripts call them: factory forms in their order and their refusals, the
# action lists of sequences and spawns with the references they take, script callables held by
# CallFunc, the inner-action setters' references, sizes through the base type, the grid effects with
# the page turn, and the transitions.
import sys
import unittest

import _pymirel_test as probe
import cc
from ui_checks import Captured, error_of, running_scene

LIST = 'RuntimeError: cannot convert argument 1 to mirel2d::Vector<mirel2d::FiniteTimeAction*>'

# Each type's own methods.
OWN_METHODS = {
    'ActionTweenDelegate': [],
    'PointArray': [],
    'ReverseTime': [],
    'Action': [
        'GetMemSize', 'clone', 'getOriginalTarget', 'getTag', 'getTarget', 'isDone', 'reverse', 'setOriginalTarget',
        'setTag', 'setTarget', 'startWithTarget', 'step', 'stop', 'update'],
    'ActionCamera': ['getCenter', 'getEye', 'getUp', 'setCenter', 'setEye', 'setUp'],
    'ActionEase': ['getInnerAction'],
    'ActionInstant': [],
    'ActionInterval': ['GetMemSize', 'getAmplitudeRate', 'getElapsed', 'setAmplitudeRate'],
    'ActionTween': ['create'],
    'Animate': ['GetMemSize', 'create', 'getAnimation', 'setAnimation'],
    'BezierBy': ['GetMemSize'],
    'BezierTo': ['GetMemSize'],
    'Blink': ['GetMemSize', 'create'],
    'CallFunc': ['create', 'execute', 'getTargetCallback', 'setTargetCallback'],
    'CardinalSplineBy': [],
    'CardinalSplineTo': ['getPoints', 'initWithDuration', 'updatePosition'],
    'CatmullRomBy': ['initWithDuration'],
    'CatmullRomTo': ['initWithDuration'],
    'DelayTime': ['create'],
    'EaseBackIn': ['create'],
    'EaseBackInOut': ['create'],
    'EaseBackOut': ['create'],
    'EaseBezierAction': ['create', 'setBezierParamer'],
    'EaseBounce': [],
    'EaseBounceIn': ['create'],
    'EaseBounceInOut': ['create'],
    'EaseBounceOut': ['create'],
    'EaseCircleActionIn': ['create'],
    'EaseCircleActionInOut': ['create'],
    'EaseCircleActionOut': ['create'],
    'EaseCubicActionIn': ['create'],
    'EaseCubicActionInOut': ['create'],
    'EaseCubicActionOut': ['create'],
    'EaseElastic': ['getPeriod', 'setPeriod'],
    'EaseElasticIn': ['create'],
    'EaseElasticInOut': ['create'],
    'EaseElasticOut': ['create'],
    'EaseExponentialIn': ['create'],
    'EaseExponentialInOut': ['create'],
    'EaseExponentialOut': ['create'],
    'EaseIn': ['create'],
    'EaseInOut': ['create'],
    'EaseOut': ['create'],
    'EaseQuadraticActionIn': ['create'],
    'EaseQuadraticActionInOut': ['create'],
    'EaseQuadraticActionOut': ['create'],
    'EaseQuarticActionIn': ['create'],
    'EaseQuarticActionInOut': ['create'],
    'EaseQuarticActionOut': ['create'],
    'EaseQuinticActionIn': ['create'],
    'EaseQuinticActionInOut': ['create'],
    'EaseQuinticActionOut': ['create'],
    'EaseRateAction': ['getRate', 'setRate'],
    'EaseSineIn': ['create'],
    'EaseSineInOut': ['create'],
    'EaseSineOut': ['create'],
    'FadeIn': ['create', 'setReverseAction'],
    'FadeOut': ['create', 'setReverseAction'],
    'FadeOutBLTiles': ['create'],
    'FadeOutDownTiles': ['create'],
    'FadeOutTRTiles': ['create', 'testFunc', 'transformTile', 'turnOffTile', 'turnOnTile'],
    'FadeOutUpTiles': ['create', 'transformTile'],
    'FadeTo': ['GetMemSize', 'create'],
    'FiniteTimeAction': ['GetMemSize', 'getDuration', 'setDuration'],
    'FlipX': ['create'],
    'FlipX3D': ['create'],
    'FlipY': ['create'],
    'FlipY3D': ['create'],
    'Follow': ['create', 'isBoundarySet', 'setBoundarySet'],
    'Grid3DAction': ['getGrid'],
    'GridAction': ['getGrid'],
    'GridBase': [
        'afterBlit', 'afterDraw', 'beforeBlit', 'beforeDraw', 'blit', 'calculateVertexPoints', 'create',
        'getGridSize', 'getReuseGrid', 'getStep', 'initWithSize', 'isActive', 'isTextureFlipped', 'reuse',
        'set2DProjection', 'setActive', 'setGridSize', 'setReuseGrid', 'setStep', 'setTextureFlipped'],
    'Hide': ['create'],
    'JumpBy': ['GetMemSize', 'create'],
    'JumpTiles3D': ['create', 'getAmplitude', 'getAmplitudeRate', 'setAmplitude', 'setAmplitudeRate'],
    'JumpTo': ['GetMemSize', 'create'],
    'Liquid': ['create', 'getAmplitude', 'getAmplitudeRate', 'setAmplitude', 'setAmplitudeRate'],
    'LoadingBarProgressFromTo': ['create'],
    'MoveBy': ['GetMemSize', 'create'],
    'MoveTo': ['GetMemSize', 'create'],
    'OrbitCamera': ['create'],
    'PageTurn3D': ['create'],
    'PageTurn3DT62': [
        'clearLastFrameCallback', 'create', 'pause', 'play', 'resume', 'setControlPoint', 'setCullFace',
        'setLastFrameCallback', 'setPercent', 'setReversed', 'updateControlPoint'],
    'Place': ['create'],
    'ProgressFromTo': ['create'],
    'ProgressTo': ['create'],
    'RemoveSelf': ['create'],
    'Repeat': ['GetMemSize', 'create', 'getInnerAction', 'setInnerAction'],
    'RepeatForever': ['GetMemSize', 'create', 'getInnerAction', 'setInnerAction'],
    'ReuseGrid': ['create'],
    'RotateBy': ['GetMemSize', 'create'],
    'RotateTo': ['GetMemSize', 'create'],
    'ScaleBy': ['create'],
    'ScaleTo': ['GetMemSize', 'create'],
    'Sequence': ['GetMemSize', 'create'],
    'Shaky3D': ['create'],
    'Show': ['create'],
    'ShuffleTiles': ['create', 'getDelta'],
    'SkewBy': ['GetMemSize', 'create'],
    'SkewTo': ['GetMemSize', 'create'],
    'Spawn': ['GetMemSize', 'create'],
    'Speed': ['create', 'getInnerAction', 'getSpeed', 'setInnerAction', 'setSpeed'],
    'SplitCols': ['create'],
    'SplitRows': ['create'],
    'StopGrid': ['create'],
    'TargetedAction': ['create', 'getForcedTarget', 'setForcedTarget'],
    'TiledGrid3DAction': ['getGrid'],
    'TintBy': ['GetMemSize', 'create'],
    'TintTo': ['GetMemSize', 'create'],
    'ToggleVisibility': ['create'],
    'TransitionCrossFade': ['create'],
    'TransitionEaseScene': ['easeActionWithAction'],
    'TransitionFade': ['create'],
    'TransitionFadeBL': ['create'],
    'TransitionFadeDown': ['create'],
    'TransitionFadeTR': ['actionWithSize', 'create', 'easeActionWithAction'],
    'TransitionFadeUp': ['create'],
    'TransitionFlipAngular': ['create'],
    'TransitionFlipX': ['create'],
    'TransitionFlipY': ['create'],
    'TransitionJumpZoom': ['create'],
    'TransitionMoveInB': ['create'],
    'TransitionMoveInL': ['action', 'create', 'easeActionWithAction'],
    'TransitionMoveInR': ['create'],
    'TransitionMoveInT': ['create'],
    'TransitionPageTurn': ['actionWithSize', 'create', 'initWithDuration'],
    'TransitionProgress': ['create'],
    'TransitionProgressHorizontal': ['create'],
    'TransitionProgressInOut': ['create'],
    'TransitionProgressOutIn': ['create'],
    'TransitionProgressRadialCCW': ['create'],
    'TransitionProgressRadialCW': ['create'],
    'TransitionProgressVertical': ['create'],
    'TransitionRotoZoom': ['create'],
    'TransitionScene': ['create', 'finish', 'hideOutShowIn'],
    'TransitionSceneOriented': ['create'],
    'TransitionShrinkGrow': ['create', 'easeActionWithAction'],
    'TransitionSlideInB': ['action', 'create'],
    'TransitionSlideInL': ['action', 'create', 'easeActionWithAction'],
    'TransitionSlideInR': ['action', 'create'],
    'TransitionSlideInT': ['action', 'create'],
    'TransitionSplitCols': ['action', 'create', 'easeActionWithAction'],
    'TransitionSplitRows': ['create'],
    'TransitionTurnOffTiles': ['create', 'easeActionWithAction'],
    'TransitionZoomFlipAngular': ['create'],
    'TransitionZoomFlipX': ['create'],
    'TransitionZoomFlipY': ['create'],
    'TurnOffTiles': ['create', 'turnOffTile', 'turnOnTile'],
    'Twirl': [
        'create', 'getAmplitude', 'getAmplitudeRate', 'getPosition', 'setAmplitude', 'setAmplitudeRate',
        'setPosition'],
    'Waves': ['create', 'getAmplitude', 'getAmplitudeRate', 'setAmplitude', 'setAmplitudeRate'],
    'Waves3D': ['create', 'getAmplitude', 'getAmplitudeRate', 'setAmplitude', 'setAmplitudeRate'],
}


def overload(name):
    return 'RuntimeError: cannot resolve overload function in pymirel_mirel2d_%s_create_static' % name


class FactoriesTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_forms_in_their_order(self):
        cases = [
            (cc.MoveBy, (1.0, cc.Vec3(1, 2, 3)), cc.MoveBy), (cc.MoveBy, (1.0, cc.Vec2(1, 2)), cc.MoveBy),
            (cc.MoveTo, (1.0, cc.Vec3(1, 2, 3)), cc.MoveTo), (cc.MoveTo, (1.0, cc.Vec2(1, 2)), cc.MoveTo),
            (cc.RotateBy, (1.0, 10, 20), cc.RotateBy), (cc.RotateBy, (1.0, 10), cc.RotateBy),
            (cc.RotateBy, (1.0, cc.Vec3(1, 2, 3)), cc.RotateBy), (cc.RotateTo, (1.0, 10), cc.RotateTo),
            (cc.ScaleBy, (1.0, 2), cc.ScaleBy), (cc.ScaleBy, (1.0, 2, 3), cc.ScaleBy),
            (cc.ScaleBy, (1.0, 2, 3, 4), cc.ScaleBy), (cc.ScaleTo, (1.0, 2), cc.ScaleTo),
            (cc.TintTo, (1.0, cc.Color3B(1, 2, 3)), cc.TintTo), (cc.TintTo, (1.0, 1, 2, 3), cc.TintTo),
            (cc.TintBy, (1.0, -1, 2, 3), cc.TintBy), (cc.SkewTo, (1.0, 1, 2), cc.SkewTo),
            (cc.SkewBy, (1.0, 1, 2), cc.SkewBy), (cc.JumpBy, (1.0, cc.Vec2(1, 2), 3, 4), cc.JumpBy),
            (cc.JumpTo, (1.0, cc.Vec2(1, 2), 3, 4), cc.JumpTo), (cc.Blink, (1.0, 3), cc.Blink),
            (cc.FadeTo, (1.0, 128), cc.FadeTo), (cc.FadeIn, (1.0,), cc.FadeIn), (cc.FadeOut, (1.0,), cc.FadeOut),
            (cc.DelayTime, (1.0,), cc.DelayTime), (cc.Show, (), cc.Show), (cc.Hide, (), cc.Hide),
            (cc.ToggleVisibility, (), cc.ToggleVisibility), (cc.RemoveSelf, (True,), cc.RemoveSelf),
            (cc.FlipX, (True,), cc.FlipX), (cc.FlipY, (False,), cc.FlipY), (cc.Place, (cc.Vec2(1, 2),), cc.Place),
        ]
        for kind, arguments, made in cases:
            action = kind.create(*arguments)
            self.assertIs(type(action), made, (kind, arguments))
        self.assertEqual(cc.ScaleBy.create(1.0, 2, 3).getDuration(), 1.0)
        for kind, arguments in [(cc.MoveBy, (1.0, (1, 2))), (cc.ScaleBy, (1.0, 1, 2, 3, 4)),
                                (cc.RotateBy, (1.0, 'a')), (cc.TintTo, (1.0, 1, 2))]:
            self.assertEqual(error_of(kind.create, *arguments), overload(kind.__name__), kind)
        self.assertEqual(error_of(cc.RemoveSelf.create), 'TypeError: function takes exactly 1 argument (0 given)')
        self.assertEqual(error_of(cc.FlipX.create, 1), 'RuntimeError: cannot convert argument 1 to bool')
        self.assertEqual(error_of(cc.FadeTo.create, 'a', 1), 'RuntimeError: cannot convert argument 1 to float')
        self.assertEqual(error_of(cc.Place.create, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        self.assertEqual(error_of(cc.TintBy.create, 1.0, 'r', 2, 3), 'RuntimeError: cannot convert argument 2 to short')

    def test_wrapping_actions(self):
        move = cc.MoveBy.create(1.0, cc.Vec2(4, 0))
        for kind in (cc.EaseSineOut, cc.EaseBackIn, cc.EaseBounceInOut, cc.EaseExponentialIn,
                     cc.EaseQuadraticActionIn, cc.EaseCircleActionInOut, cc.EaseBezierAction, cc.RepeatForever):
            self.assertIs(type(kind.create(move)), kind)
            self.assertEqual(error_of(kind.create, cc.Show.create()),
                             'RuntimeError: cannot convert argument 1 to mirel2d::ActionInterval*', kind)
        ease = cc.EaseIn.create(move, 2.5)
        self.assertEqual((ease.getRate(), ease.getInnerAction()), (2.5, move))
        elastic = cc.EaseElasticOut.create(move)
        explicit = cc.EaseElasticOut.create(move, 0.7)
        self.assertAlmostEqual(elastic.getPeriod(), 0.3, 6)
        self.assertAlmostEqual(explicit.getPeriod(), 0.7, 6)
        self.assertEqual(error_of(cc.EaseElasticIn.create, move, 'a'), overload('EaseElasticIn'))
        repeat = cc.Repeat.create(move, 3)
        self.assertEqual(repeat.getDuration(), 3.0)
        speed = cc.Speed.create(move, 2)
        self.assertEqual((speed.getSpeed(), speed.getInnerAction()), (2.0, move))
        self.assertEqual(error_of(cc.Speed.create, cc.Show.create(), 1),
                         'RuntimeError: cannot convert argument 1 to mirel2d::ActionInterval*')
        node = cc.Node.create()
        follow = cc.Follow.create(node)
        self.assertFalse(follow.isBoundarySet())
        self.assertTrue(cc.Follow.create(node, cc.Rect(0, 0, 100, 100)).isBoundarySet())
        self.assertEqual(error_of(cc.Follow.create, node, 1), 'RuntimeError: cannot convert argument 2 to mirel2d::Rect')

    def test_base_rows(self):
        move = cc.MoveTo.create(2.0, cc.Vec2(1, 2))
        move.setTag(7)
        self.assertEqual((move.getTag(), move.getDuration(), move.getElapsed(), move.isDone()), (7, 2.0, 0.0, False))
        copy = move.clone()
        self.assertIs(type(copy), cc.MoveTo)
        self.assertIsNot(copy, move)
        self.assertIs(type(cc.MoveBy.create(1.0, cc.Vec2(1, 2)).reverse()), cc.MoveBy)
        self.assertEqual(move.getAmplitudeRate(), 0.0)
        move.setAmplitudeRate(3)
        self.assertEqual(move.getAmplitudeRate(), 0.0)
        self.assertIsNone(move.getTarget())
        node = cc.Node.create()
        move.setTarget(node)
        self.assertIs(move.getTarget(), node)
        sequence = cc.Sequence.create([move, cc.Show.create()])
        self.assertEqual(cc.Action.GetMemSize(sequence), sequence.GetMemSize())
        self.assertNotEqual(cc.Action.GetMemSize(sequence), cc.Action.GetMemSize(cc.Show.create()))
        self.assertEqual(error_of(cc.Action), 'RuntimeError: Use Action::create() instead')
        self.assertEqual(error_of(cc.ReverseTime), 'RuntimeError: Use ActionInterval::create() instead')

    def test_the_bezier_sizes_are_those_of_the_wrapped_action(self):
        moved = cc.MoveBy.create(1.0, cc.Vec2(3, 4)).GetMemSize()
        for name in ('BezierBy', 'BezierTo'):
            bezier = probe.as_bezier(name)
            self.assertIs(type(bezier), getattr(cc, name))
            self.assertEqual((bezier.GetMemSize(), cc.BezierBy.GetMemSize(bezier), cc.Action.GetMemSize(bezier)),
                             (moved, moved, moved))
            self.assertEqual(error_of(bezier.GetMemSize, 1), 'TypeError: function takes exactly 0 arguments (1 given)')

    def test_a_spline_places_its_target_at_a_position(self):
        spline = probe.new_spline()
        self.assertIsInstance(spline, cc.CardinalSplineTo)
        point = cc.Vec2(7, 9)
        self.assertIsNone(spline.updatePosition(point))
        node = cc.Node.create()
        spline.startWithTarget(node)
        self.assertIsNone(spline.updatePosition(point))
        position = node.getPosition()
        self.assertEqual((position.x, position.y), (7.0, 9.0))
        self.assertEqual((point.x, point.y), (7.0, 9.0))
        self.assertIs(type(spline.getPoints()), cc.PointArray)
        self.assertEqual(error_of(spline.updatePosition, (1, 2)),
                         'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')

    def test_a_destroyed_action_names_its_wrappers(self):
        action = cc.MoveBy.create(1.0, cc.Vec2(1, 2))
        speed = cc.Speed.create(action, 1)
        probe.drain()
        self.assertEqual(error_of(speed.setSpeed, 2), 'RuntimeError: self == NULL in pymirel_mirel2d_Speed_setSpeed')
        self.assertEqual(error_of(action.getDuration),
                         'RuntimeError: self == NULL in pymirel_mirel2d_FiniteTimeAction_getDuration')


class ListsAndReferencesTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_action_lists(self):
        for kind in (cc.Sequence, cc.Spawn):
            self.assertIsNone(kind.create([]))
            one = cc.DelayTime.create(0.5)
            made = kind.create([one])
            self.assertIs(type(made), kind)
            self.assertEqual(made.getDuration(), 0.5)
            actions = [cc.MoveBy.create(1.0, cc.Vec2(1, 2)), cc.DelayTime.create(2.0)]
            counts = [action.getReferenceCount() for action in actions]
            joined = kind.create(actions)
            self.assertEqual(joined.getDuration(), 3.0 if kind is cc.Sequence else 2.0)
            # Held by the new action; the call's own references are given back.
            self.assertEqual([action.getReferenceCount() for action in actions], [count + 1 for count in counts])
            for wrong in [tuple(actions), actions + [None], actions + [cc.Node.create()], actions[0]]:
                self.assertEqual(error_of(kind.create, wrong), LIST, (kind, wrong))
                self.assertEqual([action.getReferenceCount() for action in actions], [count + 1 for count in counts])
            self.assertEqual(error_of(kind.create, actions[0], actions[1]),
                             'TypeError: function takes exactly 1 argument (2 given)')

    def test_a_dead_action_in_a_list_is_refused(self):
        dead = cc.DelayTime.create(1.0)
        probe.drain()
        self.assertEqual(error_of(cc.Sequence.create, [dead]), LIST)

    def test_inner_action_setters_keep_their_references(self):
        first = cc.MoveBy.create(1.0, cc.Vec2(1, 2))
        second = cc.MoveBy.create(1.0, cc.Vec2(3, 4))
        for holder in (cc.Repeat.create(first, 2), cc.RepeatForever.create(first), cc.Speed.create(first, 1)):
            held = first.getReferenceCount()
            holder.setInnerAction(first)
            self.assertEqual(first.getReferenceCount(), held)
            before = second.getReferenceCount()
            holder.setInnerAction(second)
            self.assertEqual((first.getReferenceCount(), second.getReferenceCount()), (held - 1, before + 1))
            self.assertIs(holder.getInnerAction(), second)
            holder.setInnerAction(first)
        self.assertEqual(error_of(cc.Repeat.create(first, 1).setInnerAction, None),
                         'RuntimeError: cannot convert argument 1 to mirel2d::FiniteTimeAction*')

    def test_call_func_holds_and_runs_its_callable(self):
        heard = []

        def hear():
            heard.append('heard')

        before = sys.getrefcount(hear)
        call = cc.CallFunc.create(hear)
        self.assertIs(type(call), cc.CallFunc)
        self.assertEqual(sys.getrefcount(hear), before + 1)
        call.execute()
        self.assertEqual(heard, ['heard'])
        self.assertEqual(error_of(cc.CallFunc.create, 1), 'RuntimeError: cannot convert argument 1 to std::function<void ()>')
        node = cc.Node.create()
        call.setTargetCallback(node)
        self.assertIs(call.getTargetCallback(), node)
        probe.drain()
        self.assertEqual(sys.getrefcount(hear), before)

    def test_a_raising_callable_is_printed_and_the_sequence_goes_on(self):
        heard = []

        def fail():
            raise ValueError('from the action')

        scene = running_scene()
        node = cc.Node.create()
        scene.addChild(node)
        node.runAction(cc.Sequence.create([cc.CallFunc.create(fail), cc.CallFunc.create(lambda: heard.append(1)),
                                           cc.Place.create(cc.Vec2(5, 6))]))
        with Captured() as stderr:
            for _ in range(3):
                probe.frame()
        self.assertIn('ValueError: from the action', stderr.value())
        self.assertEqual(heard, [1])
        self.assertEqual((node.getPositionX(), node.getPositionY()), (5.0, 6.0))


class EffectsTest(unittest.TestCase):
    def tearDown(self):
        probe.drain()

    def test_grids_of_fresh_actions(self):
        # Without a target the grid covers the window; this runner has no view, so no grid is made
        # (the toolkit's suite checks the grid over a window).
        for action in (cc.Waves3D.create(1, cc.Size(4, 4), 1, 1), cc.PageTurn3DT62.create(cc.Rect(0, 0, 100, 100), 1,
                                                                                          cc.Size(4, 4)),
                       cc.ShuffleTiles.create(1, cc.Size(2, 2), 3)):
            grid = action.getGrid()
            self.assertTrue(grid is None or isinstance(grid, cc.GridBase), grid)

    def test_a_grid_too_large_is_refused_when_the_action_starts(self):
        scene = running_scene()
        node = cc.NodeGrid.create()
        scene.addChild(node)
        probe.catch_log()
        node.runAction(cc.Waves3D.create(1, cc.Size(1e5, 1e5), 1, 1))
        probe.frame()
        self.assertIsNone(node.getGrid())
        self.assertNotEqual(probe.caught_log(), '')

    def test_effect_rows(self):
        shaky = cc.Shaky3D.create(1, cc.Size(2, 2), 3, True)
        self.assertEqual(shaky.getAmplitudeRate(), 0.0)
        waves = cc.Waves.create(1, cc.Size(2, 2), 2, 5, True, False)
        waves.setAmplitude(7)
        waves.setAmplitudeRate(0.5)
        self.assertEqual((waves.getAmplitude(), waves.getAmplitudeRate()), (7.0, 0.5))
        twirl = cc.Twirl.create(1, cc.Size(2, 2), cc.Vec2(3, 4), 1, 2)
        self.assertEqual((twirl.getPosition().x, twirl.getPosition().y), (3.0, 4.0))
        self.assertEqual(error_of(cc.Waves.create, 1, cc.Size(2, 2), 2, 5, 1, False),
                         'RuntimeError: cannot convert argument 5 to bool')
        self.assertIs(type(cc.TurnOffTiles.create(1, cc.Size(2, 2))), cc.TurnOffTiles)
        self.assertIs(type(cc.TurnOffTiles.create(1, cc.Size(2, 2), 5)), cc.TurnOffTiles)
        self.assertEqual(error_of(cc.TurnOffTiles.create, 1), overload('TurnOffTiles'))
        delta = cc.ShuffleTiles.create(1, cc.Size(2, 2), 3).getDelta(cc.Size(0, 0))
        self.assertIs(type(delta), cc.Size)
        tiles = cc.FadeOutTRTiles.create(1, cc.Size(4, 4))
        self.assertIsInstance(tiles.testFunc(cc.Size(1, 1), 0.5), float)
        for kind in (cc.SplitCols, cc.SplitRows):
            self.assertIs(type(kind.create(1, 3)), kind)
        animation = cc.Animation.create()
        animate = cc.Animate.create(animation)
        self.assertIs(animate.getAnimation(), animation)
        self.assertEqual(error_of(animate.getAnimation, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_Animate_getAnimation')
        node = cc.Node.create()
        targeted = cc.TargetedAction.create(node, cc.Show.create())
        self.assertIs(targeted.getForcedTarget(), node)
        self.assertEqual(error_of(targeted.getForcedTarget, 1),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_TargetedAction_getForcedTarget')
        orbit = cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, 7)
        orbit.setEye(1, 2, 3)
        orbit.setEye(cc.Vec3(4, 5, 6))
        self.assertEqual(orbit.getEye().z, 6.0)
        self.assertEqual(error_of(orbit.setEye, 1, 2),
                         'RuntimeError: cannot resolve overload function in pymirel_mirel2d_ActionCamera_setEye')
        self.assertEqual(error_of(cc.ActionTween.create, 1, 2, 3, 4),
                         'RuntimeError: cannot convert argument 2 to std::string')
        for kind in (cc.ProgressTo, cc.ProgressFromTo, cc.LoadingBarProgressFromTo, cc.StopGrid, cc.ReuseGrid):
            self.assertIsInstance(kind.create(*{cc.ProgressTo: (1, 50), cc.StopGrid: (), cc.ReuseGrid: (2,)}.get(
                kind, (1, 0, 100))), kind)

    def test_page_turn_rows(self):
        turn = cc.PageTurn3DT62.create(cc.Rect(0, 0, 100, 100), 1, cc.Size(4, 4))
        turn.play()
        turn.pause()
        turn.resume()
        turn.setPercent(0.5)
        turn.setPercent(1.5)
        self.assertEqual(error_of(turn.setPercent, 'a'), 'TypeError: a float is required')
        self.assertEqual(error_of(turn.setControlPoint, (1, 2)), 'RuntimeError: cannot convert argument 1 to mirel2d::Vec2')
        turn.setControlPoint(cc.Vec2(1, 2))
        turn.updateControlPoint(cc.Vec2(2, 3))
        turn.setReversed(True)
        turn.setCullFace(2)

        def last():
            pass

        before = sys.getrefcount(last)
        turn.setLastFrameCallback(last)
        self.assertEqual(sys.getrefcount(last), before + 1)
        turn.clearLastFrameCallback()
        self.assertEqual(sys.getrefcount(last), before)
        probe.drain()
        self.assertEqual(error_of(turn.setLastFrameCallback, last),
                         'RuntimeError: self == NULL in pymirel_mirel2d_PageTurn3DT62_setLastFrameCallFunc')
        self.assertEqual(error_of(turn.clearLastFrameCallback),
                         'RuntimeError: self == NULL in pymirel_mirel2d_PageTurn3DT62_clearLastFrameCallFunc')

    def test_transitions(self):
        scene = cc.Scene.create()
        for kind in (cc.TransitionFade, cc.TransitionFlipX, cc.TransitionCrossFade, cc.TransitionMoveInL,
                     cc.TransitionSlideInR, cc.TransitionProgressRadialCW, cc.TransitionFadeTR, cc.TransitionSplitCols,
                     cc.TransitionTurnOffTiles, cc.TransitionShrinkGrow, cc.TransitionRotoZoom):
            self.assertIs(type(kind.create(1.0, scene)), kind)
        self.assertIs(type(cc.TransitionFade.create(1.0, scene, cc.Color3B(1, 2, 3))), cc.TransitionFade)
        self.assertIs(type(cc.TransitionFlipX.create(1.0, scene, 7)), cc.TransitionFlipX)
        self.assertIs(type(cc.TransitionSceneOriented.create(1.0, scene, 1)), cc.TransitionSceneOriented)
        self.assertIs(type(cc.TransitionPageTurn.create(1.0, scene, True)), cc.TransitionPageTurn)
        node = cc.Node.create()
        self.assertEqual(error_of(cc.TransitionFlipX.create, 1.0, node), overload('TransitionFlipX'))
        self.assertEqual(error_of(cc.TransitionScene.create, 1.0, node),
                         'RuntimeError: cannot convert argument 2 to mirel2d::Scene*')
        self.assertEqual(error_of(cc.TransitionSceneOriented.create, 1.0, scene, 'x'),
                         'RuntimeError: cannot convert argument 3 to mirel2d::TransitionScene::Orientation')
        move = cc.TransitionMoveInL.create(1.0, scene)
        self.assertIsInstance(move.action(), cc.ActionInterval)
        inner = cc.DelayTime.create(1.0)
        self.assertIsInstance(move.easeActionWithAction(inner), cc.ActionInterval)
        self.assertIsInstance(cc.TransitionFadeTR.create(1.0, scene).actionWithSize(cc.Size(2, 2)), cc.ActionInterval)
        doc = cc.TransitionFlipAngular.create.__doc__
        self.assertTrue(doc.startswith('2 function overloads'), doc)
        self.assertLess(doc.index('create ( float t , Scene * s ) ;'), doc.index('Orientation o'))


class MethodTablesTest(unittest.TestCase):
    def test_each_type_has_its_own_methods(self):
        differing = []
        for name, methods in sorted(OWN_METHODS.items()):
            have = sorted(attribute for attribute in vars(getattr(cc, name)) if not attribute.startswith('__'))
            if have != methods:
                differing.append((name, sorted(set(have) - set(methods)), sorted(set(methods) - set(have))))
        self.assertEqual(differing, [], "\n".join(map(repr, differing)))


if __name__ == '__main__':
    unittest.main()
