"""A loopback HTTP server for the voice module's tests.

Usage: voice_test_server.py FOLDER MODE
Listens on 127.0.0.1 at a free port, which it prints first. Every request is written to FOLDER as
request-N.head (request line and headers) and request-N.body. MODE "stall" reads the request and never
answers; "reply" answers request N with FOLDER/reply-N (its first line the status, the rest the body),
or with 200 and "{}" when there is no such file. The server ends itself after two minutes at most.
"""
import http.server
import os
import sys
import threading
import time

folder, mode = sys.argv[1:3]
counter = [0]
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def do_POST(self):
        length = int(self.headers.get('Content-Length', '0'))
        self.serve(self.rfile.read(length))

    def do_GET(self):
        self.serve(b'')

    def serve(self, body):
        with lock:
            counter[0] += 1
            number = counter[0]
        with open(os.path.join(folder, 'request-%d.body' % number), 'wb') as out:
            out.write(body)
        with open(os.path.join(folder, 'request-%d.head' % number), 'w') as out:
            out.write('%s %s\n%s' % (self.command, self.path, self.headers))
        if mode == 'stall':
            time.sleep(60)
            return
        status, reply = 200, b'{}'
        path = os.path.join(folder, 'reply-%d' % number)
        if os.path.exists(path):
            with open(path, 'rb') as source:
                first, _, reply = source.read().partition(b'\n')
            status = int(first)
        self.send_response(status)
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, format, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Timer(120, lambda: os._exit(0)).start()
    server.serve_forever()


main()
