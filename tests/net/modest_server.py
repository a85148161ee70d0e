#!/usr/bin/env python3
"""Python's own http.server as a modest publisher's server, for the picture tests.

  modest_server.py ROOT DELAY_MS

Serves ROOT on 127.0.0.1 as http.server does out of the box (HTTP/1.0, one connection a
request, its default listen queue of 5), each reply after DELAY_MS. GET /busiest answers the
most requests it was answering at once. The first line of standard output is the port.
"""

import functools
import sys
import threading
import time
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
answering = 0
busiest = 0


class Handler(SimpleHTTPRequestHandler):
    delay = 0.0

    def do_GET(self):
        global answering, busiest
        if self.path == "/busiest":
            body = str(busiest).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        # Counted while the reply is held back, so that a request counts before its client
        # can have the reply and send the next one on a new connection.
        with lock:
            answering += 1
            busiest = max(busiest, answering)
        time.sleep(self.delay)
        with lock:
            answering -= 1
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    root, delay_ms = sys.argv[1], int(sys.argv[2])
    Handler.delay = delay_ms / 1000
    server = ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
