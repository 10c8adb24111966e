"""A debug-console client over Python's socket: each scenario speaks to the console on the given
port and holds every reply to its exact bytes. Exits 0 when all matched; prints the first mismatch.

  console_client.py PORT SCENARIO WRITABLE_PATH
"""

import base64
import os
import socket
import sys
import time
import traceback

PROMPT = b"> "
UNKNOWN = b"Unknown command. Type 'help' for options\n\0"
HELP_TEXTS = [
    ("allocator", "Display allocator diagnostics for all allocators"),
    ("config", "Print the Configuration object"),
    ("debugmsg", "Whether or not to forward the debug messages on the console. Args: [on | off]"),
    ("director", "director commands, type -h or [director help] to list supported directives"),
    ("exit", "Close connection to the console"),
    ("fileutils", "Flush or print the FileUtils info. Args: [flush | ] "),
    ("fps", "Turn on / off the FPS. Args: [on | off] "),
    ("help", "Print this message"),
    ("projection", "Change or print the current projection. Args: [2d | 3d]"),
    ("resolution", "Change or print the window resolution. Args: [width height resolution_policy | ]"),
    ("scenegraph", "Print the scene graph"),
    ("texture", "Flush or print the TextureCache info. Args: [flush | ] "),
    ("touch", "simulate touch event via console, type -h or [touch help] to list supported directives"),
    ("upload", "upload file. Args: [filename base64_encoded_data]"),
    ("version", "print version string "),
]
DIRECTOR_HELP = (b"available director directives:\n\tpause, pause all scheduled timers, the draw rate will be 4 FPS "
                 b"to reduce CPU consumption\n\tend, exit this app.\n\tresume, resume all scheduled timers\n\tstop, "
                 b"Stops the animation. Nothing will be drawn.\n\tstart, Restart the animation again, Call this "
                 b"function only if [director stop] was called earlier\n")
TOUCH_HELP = (b"available touch directives:\n\ttap x y: simulate touch tap at (x,y)\n\tswipe x1 y1 x2 y2: simulate "
              b"touch swipe from (x1,y1) to (x2,y2).\n")
# Generous: only a console that never answers waits this long.
TIMEOUT = 20.0


class Mismatch(Exception):
    pass


class Client:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
        self.expect(PROMPT)

    def send(self, data):
        self.sock.sendall(data)

    def read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                break
            data += chunk
        return data

    def expect(self, wanted, what=""):
        got = self.read(len(wanted))
        if got != wanted:
            raise Mismatch("%s: wanted %r, got %r" % (what, wanted, got))

    def command(self, line, wanted):
        self.send(line)
        self.expect(wanted + PROMPT, repr(line))

    def until(self, end):
        data = b""
        while not data.endswith(end):
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Mismatch("closed before %r, after %r" % (end, data))
            data += chunk
        return data

    def expect_closed(self, what):
        rest = self.sock.recv(100)
        if rest != b"":
            raise Mismatch("%s: wanted the close, got %r" % (what, rest))


def help_bytes():
    text = b"\nAvailable commands:\n\0"
    for name, help_text in HELP_TEXTS:
        text += b"\t" + name.encode() + b"\t" * max(0, 3 - len(name) // 8) + help_text.encode() + b"\n"
    return text


def protocol(port, writable):
    c = Client(port)
    c.command(b"help\n", help_bytes())
    if b"\texit\t\t\tClose" not in help_bytes() or b"\tallocator\t\tDisplay" not in help_bytes():
        raise Mismatch("the tab rule")
    c.command(b"\r\n", b"")
    c.command(b"\n", UNKNOWN)
    c.command(b"bogus words\n", UNKNOWN)
    c.command(b"version\n", b"mirel2d 3.4\n")
    c.command(b"version please\n", b"mirel2d 3.4\n")
    c.command(b"allocator\n", b"allocator diagnostics not available. CC_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 "
                              b"in ccConfig")
    c.command(b"debugmsg\n", b"Debug message is: off\n")
    c.command(b"debugmsg on\n", b"")
    c.command(b"debugmsg maybe\n", b"Debug message is: on\n")
    c.command(b"debugmsg off\n", b"")
    c.command(b"fps\n", b"FPS is: off\n")
    c.command(b"fps sometimes\n", b"FPS is: off\n")
    c.command(b"projection\n", b"Current projection: 3d\n")
    c.command(b"projection 4d\n", b"Unsupported argument: '4d'. Supported arguments: '2d' or '3d'\n")
    c.command(b"resolution\n", b"Window Size:\n\t640 x 360 (points)\n\t640 x 360 (pixels)\n\t640 x 360 (design "
                               b"resolution)\nResolution Policy: 2\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 640 x 360\n")
    c.command(b"fileutils now\n", b"Unsupported argument: 'now'. Supported arguments: 'flush' or nothing")
    c.command(b"texture all\n", b"Unsupported argument: 'all'. Supported arguments: 'flush' or nothing")
    c.command(b"director -h\n", DIRECTOR_HELP)
    c.command(b"director help\n", DIRECTOR_HELP)
    c.command(b"director dance\n", b"")
    c.command(b"touch\n", b"")
    c.command(b"touch poke 1 2\n", b"")
    c.command(b"touch help\n", TOUCH_HELP)
    for bad in (b"tap 1", b"tap 1 2 3", b"tap 1 x", b"tap 1 2x", b"swipe 1 2 3", b"tap nan 1", b"tap 1e9 1"):
        c.command(b"touch " + bad + b"\n", b"touch: invalid arguments.\n")
    # Words are split at single spaces before the handler sees them again joined.
    c.command(b"  version   \n", b"mirel2d 3.4\n")
    # Lines are cut after 511 bytes; the rest is the next command.
    c.command(b"version" + b" " * (511 - 7) + b"allocator\n",
              b"mirel2d 3.4\n> allocator diagnostics not available. CC_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 "
              b"in ccConfig")
    c.send(b"x" * 5000 + b"\n")
    c.expect((UNKNOWN + PROMPT) * 10, "a 5000-byte line")
    # A line arriving in pieces.
    c.send(b"vers")
    time.sleep(0.05)
    c.command(b"ion\n", b"mirel2d 3.4\n")
    c.command(b"uploadx", b"upload: invalid args! Type 'help' for options\n\0")
    for bad in b":/\\?%*<>\"|\r\n\t":
        c.command(b"upload refused" + bytes([bad]), b"upload: invalid file name!\n\0")
    if os.path.exists(os.path.join(writable, "refused")):
        raise Mismatch("a refused upload made a file")
    data = bytes(range(256)) * 2 + b"xy"
    c.command(b"upload blob.bin " + base64.b64encode(data) + b"\n", b"")
    with open(os.path.join(writable, "blob.bin"), "rb") as handle:
        if handle.read() != data:
            raise Mismatch("the uploaded file differs from what was sent")
    c.command(b"upload short.bin " + base64.b64encode(b"abcdef") + b"YQ\n", b"")
    with open(os.path.join(writable, "short.bin"), "rb") as handle:
        if handle.read() != b"abcdef":
            raise Mismatch("the short final group was written")
    c.send(b"exit\n")
    c.expect_closed("exit")


def queue(port, writable):
    c = Client(port)
    for line in (b"fps on", b"projection 2d", b"resolution 800 600 0", b"director pause", b"director stop",
                 b"fileutils flush", b"texture flush", b"resolution 1 2", b"touch tap 5 6.5e0"):
        c.command(line + b"\n", b"")


def resume(port, writable):
    c = Client(port)
    for line in (b"director resume", b"director start", b"fps off"):
        c.command(line + b"\n", b"")
    c.command(b"director end\n", b"")


def swipe(port, writable):
    Client(port).command(b"touch swipe 0 0 3 0\n", b"")


def reports(port, writable):
    c = Client(port)
    # The UI thread answers these after the prompt the console thread sends.
    c.send(b"fps\n")
    c.expect(b"FPS is: on\n" + PROMPT, "fps after it was turned on")
    c.send(b"projection\n")
    c.expect(b"Current projection: 2d\n" + PROMPT, "projection after the change")
    c.send(b"scenegraph\n")
    got = c.until(b"\n" + PROMPT)
    lines = got[len(PROMPT) + 1:-len(PROMPT)].split(b"\n")[:-1]
    depths = [len(line) - len(line.lstrip(b"-")) for line in lines[:-1]]
    if (not got.startswith(PROMPT + b"\n <Scene") or depths.count(0) != 1 or max(depths) != 2 or
            lines[-1] != b"Total Nodes: %d" % len(depths)):
        raise Mismatch("scene graph: %r" % got)
    c.send(b"fileutils\n")
    got = c.until(b"\n" + PROMPT)
    if (not got.startswith(PROMPT + b"\nSearch Paths:\n") or b"\nFull Path Cache:\n" not in got or
            (b"\nWriteble Path:\n" + writable.encode() + b"\n") not in got):
        raise Mismatch("file utilities: %r" % got)
    c.send(b"config\n")
    got = c.until(b"}" + PROMPT)
    if not got.startswith(PROMPT + b"{\n"):
        raise Mismatch("config: %r" % got)
    c.send(b"texture\n")
    got = c.until(b" MB)\n" + PROMPT)
    # The statistics labels' glyphs are the one texture.
    if not got.startswith(PROMPT + b"\"/cc_fps_images\" rc=") or b"\nTextureCache dumpDebugInfo: 1 textures" not in got:
        raise Mismatch("texture: %r" % got)


def order(port, writable):
    # The UI thread runs the report as soon as it is queued: the reply still follows the prompt.
    c = Client(port)
    for _ in range(100):
        c.send(b"scenegraph\n")
        got = c.until(b"\n" + PROMPT)
        if not got.startswith(PROMPT + b"\n <Scene") or b"\nTotal Nodes: " not in got or got.count(PROMPT) != 2:
            raise Mismatch("a report ahead of its prompt: %r" % got)


def crowd(port, writable):
    clients = [Client(port) for _ in range(64)]
    extra = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
    if extra.recv(10) != b"":
        raise Mismatch("a 65th client was kept")
    extra.close()
    # One goes away in the middle of a command; the others are still served.
    clients[3].send(b"vers")
    clients[3].sock.close()
    clients[5].sock.close()
    for c in clients[:3] + clients[6:]:
        c.command(b"version\n", b"mirel2d 3.4\n")
    # Room again for a new client once the closed ones were dropped.
    Client(port).command(b"version\n", b"mirel2d 3.4\n")


def quiet(port, writable):
    slow = Client(port)
    slow.send(b"vers")
    # Another client is served meanwhile, and the slow one keeps its connection through a long pause.
    Client(port).command(b"version\n", b"mirel2d 3.4\n")
    time.sleep(1.5)
    slow.send(b"io")
    time.sleep(0.5)
    slow.command(b"n\n", b"mirel2d 3.4\n")
    # A line that never ends is cut at 511 bytes: each piece is a line of its own, and the client stays.
    slow.send(b"x" * 1200)
    for _ in range(2):
        slow.expect(b"Unknown command. Type 'help' for options\n\0" + PROMPT, "a cut line")
    slow.command(b"\nversion\n", b"Unknown command. Type 'help' for options\n\0" + PROMPT + b"mirel2d 3.4\n")
    # An upload paused in the middle of its data goes on where it stopped.
    slow.send(b"upload paused.bin " + base64.b64encode(b"abc")[:2])
    time.sleep(1.5)
    slow.command(base64.b64encode(b"abc")[2:] + b"\n", b"")
    with open(os.path.join(writable, "paused.bin"), "rb") as f:
        if f.read() != b"abc":
            raise Mismatch("the paused upload")


def uploads(port, writable):
    # An upload arriving in pieces leaves the console serving the others between them.
    uploader, other = Client(port), Client(port)
    data = os.urandom(3 * (1 << 20) + 2)
    encoded = base64.b64encode(data)
    uploader.send(b"upload big.bin " + encoded[:1000])
    other.command(b"version\n", b"mirel2d 3.4\n")
    uploader.send(encoded[1000:len(encoded) // 2])
    other.command(b"version\n", b"mirel2d 3.4\n")
    # The rest, the newline and the next command in one piece: the command is read as one.
    uploader.send(encoded[len(encoded) // 2:] + b"\nversion\n")
    uploader.expect(PROMPT + b"mirel2d 3.4\n" + PROMPT, "the prompt after the upload, then the next command")
    with open(os.path.join(writable, "big.bin"), "rb") as handle:
        if handle.read() != data:
            raise Mismatch("the uploaded file differs from what was sent")
    # A client that goes away in the middle of its upload leaves the others served.
    leaving = Client(port)
    leaving.send(b"upload gone.bin " + base64.b64encode(b"xyz"))
    time.sleep(0.05)
    leaving.sock.close()
    other.command(b"version\n", b"mirel2d 3.4\n")
    uploader.command(b"version\n", b"mirel2d 3.4\n")


def debug(port, writable):
    c = Client(port)
    c.command(b"debugmsg on\n", b"")
    c.expect(b"from the UI thread\n", "a debug string")


SCENARIOS = {f.__name__: f for f in (protocol, queue, resume, swipe, reports, order, crowd, quiet, uploads, debug)}

if __name__ == "__main__":
    try:
        SCENARIOS[sys.argv[2]](int(sys.argv[1]), sys.argv[3])
    except (Mismatch, OSError) as error:
        line = traceback.extract_tb(error.__traceback__)[1].lineno
        print("%s at line %d: %s" % (type(error).__name__, line, error))
        sys.exit(1)
    print("ok")
