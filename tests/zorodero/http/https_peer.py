"""A TLS server on loopback with Python's ssl module: one connection, whose reply body is the
server name the client's hello carried (SNI), or "-" for none.

  https_peer.py CERT KEY
Prints the port first.
"""
import socket
import ssl
import sys


def main():
    seen = []
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    context.sni_callback = lambda sock, name, ctx: seen.append(name)
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    server.settimeout(20)
    print(server.getsockname()[1], flush=True)
    conn, _ = server.accept()
    with context.wrap_socket(conn, server_side=True) as tls:
        tls.settimeout(20)
        request = b""
        while b"\r\n\r\n" not in request:
            piece = tls.recv(4096)
            if not piece:
                return
            request += piece
        body = (seen[0] if seen and seen[0] else "-").encode()
        tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
        tls.unwrap()


if __name__ == "__main__":
    try:
        main()
    except (OSError, ssl.SSLError):
        sys.exit(0)
