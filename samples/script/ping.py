# A network session on loopback: a gate server of the networking library listens on 127.0.0.1, the
# game connects to it as a gate client, and once a second it pings the gate; the gate's answer gives the
# round trip the HUD shows.
import time

import zorodero

import events
import game_clock

PING_SECONDS = 1.0
# A port another program holds refuses the connection: the gate moves to another, a few times.
GATE_TRIES = 5
# The longest a frame of a repeatable run waits for the gate.
SETTLE_SECONDS = 2.0

server = None
link = None
round_trip_ms = None
sent_at = {}
next_ping = 0.0
answers = 0
tries = 0
reopen = False


class Gate(zorodero.async_server):
    # Each peer gets a gate handler of its own; the gate answers pings itself.
    def __init__(self):
        zorodero.async_server.__init__(self)
        self.handlers = []

    def reset_connection(self):
        self.handlers.append(zorodero.rpc_handler(zorodero.service_type.gate))
        self.set_handler(self.handlers[-1])
        zorodero.async_server.reset_connection(self)


class GateClient(zorodero.rpc_handler):
    def __init__(self):
        zorodero.rpc_handler.__init__(self, zorodero.service_type.gate_client)

    def ping_gate_ack(self, stamp):
        global round_trip_ms, answers
        started = sent_at.pop(stamp, None)
        if started is None:
            return
        round_trip_ms = (game_clock.now() - started) * 1000.0
        answers += 1
        # Every fifth answer reaches the HUD's events, so that clicks and arrivals stay in view.
        if answers % 5 == 1:
            events.note('ping', '%.1f ms' % round_trip_ms)
        if answers == 1:
            print 'sample: the gate answered the ping'


class Link(zorodero.async_connection):
    connected = False

    def handle_connected(self):
        self.connected = True
        print 'sample: connected to the gate'

    def handle_close(self):
        global reopen
        was_connected, self.connected = self.connected, False
        if was_connected:
            print 'sample: the gate closed the connection'
        else:
            # Refused: reopened on another port in the next frame, outside the library's callback.
            reopen = True


handler = GateClient()


def free_port():
    # A port of the dynamic range picked by the clock, so that two games on one machine seldom meet.
    return 49152 + int(time.time() * 1000.0) % 16000


def start():
    zorodero.start()
    open_gate()


def open_gate():
    global server, link, tries
    tries += 1
    port = free_port()
    server = Gate()
    server.bind('127.0.0.1', port)
    server.listen(4)
    link = Link()
    link.set_handler(handler)
    link.connect('127.0.0.1', port)
    if tries == 1:
        print 'sample: the gate listens on 127.0.0.1'


def settle():
    """In a repeatable run (a fixed frame time) the frame after a question waits for the gate's answer, and the
    frame after the connection is opened for its outcome, so that they come in the same frames every run."""
    if not game_clock.fixed_step():
        return
    give_up = time.time() + SETTLE_SECONDS
    while ((not link.connected and not reopen) or sent_at) and time.time() < give_up:
        zorodero.poll(False)


def logic():
    global next_ping, reopen
    if link is None:
        return
    zorodero.poll(True)
    settle()
    if reopen:
        reopen = False
        server.stop()
        if tries < GATE_TRIES:
            open_gate()
        else:
            print 'sample: no port on 127.0.0.1 took the gate after %d tries' % tries
    now = game_clock.now()
    if link.connected and now >= next_ping:
        next_ping = now + PING_SECONDS
        stamp = int(now * 1000.0) & 0xFFFFFFFF
        sent_at[stamp] = now
        handler.dispatch_rpc('send_ping_gate', stamp)
