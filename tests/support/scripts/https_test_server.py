"""A loopback HTTPS server for the tests of the client's uploads and transfers.

Usage: https_test_server.py CERT KEY FOLDER MODE STATUS
Listens on 127.0.0.1 at a free port, which it prints first. Every request is written to FOLDER as
request-N.head (request line and headers) and request-N.body. MODE "answer" answers STATUS with a
short body, "silent" reads the request and never answers, "endless" answers 200 with a body that has
no end. The server ends itself after two minutes at most.
"""
import http.server
import os
import ssl
import sys
import threading
import time

cert, key, folder, mode, status = sys.argv[1:6]
status = int(status)
counter = [0]
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def record(self, body):
        with lock:
            counter[0] += 1
            number = counter[0]
        head = '%s %s\n%s' % (self.command, self.path, self.headers)
        with open(os.path.join(folder, 'request-%d.body' % number), 'wb') as out:
            out.write(body)
        with open(os.path.join(folder, 'request-%d.head' % number), 'w') as out:
            out.write(head)

    def answer(self):
        if mode == 'silent':
            time.sleep(60)
            return
        if mode == 'endless':
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.end_headers()
            block = b'x' * 65536
            deadline = time.time() + 30
            try:
                while time.time() < deadline:
                    self.wfile.write(block)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass
            self.close_connection = True
            return
        body = b'ok'
        self.send_response(status)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        self.record(self.rfile.read(length))
        self.answer()

    def do_GET(self):
        self.record(b'')
        self.answer()

    def log_message(self, format, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Timer(120, lambda: os._exit(0)).start()
    server.serve_forever()


main()
