# A loopback peer for the TCP connection tests: listens on a port the system picks (printed first),
# accepts the given number of connections and reads each to its end, then prints one line per
# connection in accept order: the byte count and the bytes in hexadecimal (cut after 256 bytes).
import selectors
import socket
import sys

expected = int(sys.argv[1]) if len(sys.argv) > 1 else 1
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(('127.0.0.1', 0))
listener.listen(128)
print(listener.getsockname()[1], flush=True)

selector = selectors.DefaultSelector()
selector.register(listener, selectors.EVENT_READ)
received = []
accepted = 0
open_count = 0
while accepted < expected or open_count > 0:
    events = selector.select(timeout=30)
    if not events:
        sys.exit('the sink waited 30 s for nothing')
    for key, _ in events:
        if key.fileobj is listener:
            peer, _ = listener.accept()
            peer.setblocking(False)
            received.append(bytearray())
            selector.register(peer, selectors.EVENT_READ, len(received) - 1)
            accepted += 1
            open_count += 1
            continue
        data = key.fileobj.recv(1 << 20)
        if data:
            received[key.data] += data
        else:
            selector.unregister(key.fileobj)
            key.fileobj.close()
            open_count -= 1
for data in received:
    print(len(data), bytes(data[:256]).hex() or '-')
