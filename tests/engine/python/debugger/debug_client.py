"""A debugger peer for the socket debugger's tests, driven line by line on standard input.

Connects to 127.0.0.1:<port> (retrying while the engine is not listening yet), prints
"connected", then answers each command with one line:
  send <hex>   -> "sent"         the bytes, as one write
  recv <n>     -> "<hex>"        exactly n bytes (or what came before the peer closed)
  close        -> "closed"       closes the connection
"""
import socket
import sys
import time


def main():
    port = int(sys.argv[1])
    deadline = time.time() + 10
    while True:
        try:
            connection = socket.create_connection(('127.0.0.1', port))
            break
        except OSError:
            if time.time() > deadline:
                print('refused', flush=True)
                return
            time.sleep(0.01)
    connection.settimeout(10)
    print('connected', flush=True)
    for line in sys.stdin:
        command, _, argument = line.strip().partition(' ')
        if command == 'send':
            connection.sendall(bytes.fromhex(argument))
            print('sent', flush=True)
        elif command == 'recv':
            wanted = int(argument)
            received = b''
            while len(received) < wanted:
                chunk = connection.recv(wanted - len(received))
                if not chunk:
                    break
                received += chunk
            print(received.hex() or '-', flush=True)
        elif command == 'close':
            connection.close()
            print('closed', flush=True)
            return


main()
