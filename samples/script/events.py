# The game's recent events (clicks, arrivals, pings, pushed crates, the ragdoll's rest), newest first,
# which the HUD's table lists. The first event of each kind is logged once; the rest only reach the table.
KEEP = 30

rows = []
kinds_seen = set()
listeners = []


def note(kind, text):
    rows.insert(0, '%s: %s' % (kind, text))
    del rows[KEEP:]
    if kind not in kinds_seen:
        kinds_seen.add(kind)
        print 'sample: the events table lists its first %s' % kind
    for listener in listeners:
        listener()
