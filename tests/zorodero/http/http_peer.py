"""A scripted HTTP server on loopback for the client tests.

Each argument is the script of one accepted connection, in accept order: steps joined by commas.
  R        read one request (head, then a Content-Length body) and print "request <hex>"
  S<hex>   send these bytes
  P<ms>    pause
  C        close
  X        reset (close with a zero linger)
  W        wait until the client closes, then print "closed"
Prints the port first and "done" when every script ran; gives up after 20 seconds.
"""
import socket
import struct
import sys
import time


def read_request(conn, pending):
    while b"\r\n\r\n" not in pending:
        piece = conn.recv(65536)
        if not piece:
            return None, pending
        pending += piece
    head, _, rest = pending.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(rest) < length:
        piece = conn.recv(65536)
        if not piece:
            break
        rest += piece
    return head + b"\r\n\r\n" + rest[:length], rest[length:]


def main():
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    server.settimeout(20)
    print(server.getsockname()[1], flush=True)
    for script in sys.argv[1:]:
        conn, _ = server.accept()
        conn.settimeout(20)
        pending = b""
        for step in script.split(","):
            kind, arg = step[0], step[1:]
            if kind == "R":
                request, pending = read_request(conn, pending)
                print("request", (request or b"").hex(), flush=True)
            elif kind == "S":
                conn.sendall(bytes.fromhex(arg))
            elif kind == "P":
                time.sleep(int(arg) / 1000.0)
            elif kind == "C":
                conn.close()
            elif kind == "X":
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                conn.close()
            elif kind == "W":
                try:
                    while conn.recv(65536):
                        pass
                except OSError:
                    pass
                print("closed", flush=True)
    print("done", flush=True)


if __name__ == "__main__":
    try:
        main()
    except (BrokenPipeError, TimeoutError, ConnectionError):
        # The test has what it wanted, or gave up on this peer.
        sys.exit(0)
