"""Steps of a battle for comparing two runs: each call, then one update, then that step's records."""


def records_per_step(battle, calls, milliseconds):
    """battle: the module mapper (its current battlefield) or a mapper_object."""
    seen = []
    for call in calls:
        call()
        battle.Update(milliseconds)
        seen.append(battle.GetAllMovementInfo(0xff, False))
        battle.CleanupMovementInfoPool()
    return seen
