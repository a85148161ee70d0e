#!/usr/bin/env python3
"""A publisher's web server on 127.0.0.1 for the app and its tests.

Serves the files of a publisher folder. Files ending in .ini have every "{{BASE}}" replaced
by this server's own base URL, so that a feed can name pictures on the same server. The first
line of standard output is the port, so that a caller can start it on a free port.

With --log FILE it appends the path of every request it gets to FILE, one a line, as the
request comes (before any fault delays the reply).

With --tls CERT KEY it serves HTTPS with that certificate chain and key (PEM files), and
its base URL names the host "localhost", which the tests' certificates are made for.

Faults for tests, each for one request path or for "*" (every path), repeatable:
  --fault PATH=delay:MS        wait MS milliseconds before replying
  --fault PATH=cut:N           send the headers of the whole body, then N bytes, then close
  --fault PATH=status:CODE     reply with status CODE and a small HTML page
  --fault PATH=size:N          a body of N bytes made on the fly, in place of any file
  --fault PATH=stall[:N]       send the headers and N bytes (default 16), then never finish
  --fault PATH=redirect:URL    reply 302 with Location URL
  --fault PATH=trickle:BPS     send the body at BPS bytes a second, a tenth each 100 ms
  --fault PATH=gzip            send the body gzip-compressed (Content-Encoding: gzip), as it is
                               compressed, ended by closing the connection; with
                               size:N a gzip bomb, N bytes that compress to a few kilobytes
  --fault PATH=cors:ORIGIN     send Access-Control-Allow-Origin: ORIGIN (an origin or "*"),
                               as a host of pictures for the web page must
  --fault PATH=busiest         answer with the most requests that delays held at once, as
                               text: whether a client asks side by side or one at a time
"""

import argparse
import mimetypes
import os
import signal
import ssl
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CHUNK = 64 * 1024
KINDS = ("delay", "cut", "status", "size", "stall", "redirect", "trickle", "gzip", "cors",
         "busiest")
INTEGER_KINDS = ("delay", "cut", "status", "size", "stall", "trickle")
stopping = threading.Event()


def parse_fault(text):
    """PATH=KIND[:ARG] as (path, kind, arg)."""
    path, sep, rest = text.partition("=")
    kind, _, arg = rest.partition(":")
    if not sep or not path or kind not in KINDS:
        raise argparse.ArgumentTypeError(f"bad fault {text!r}: want PATH=KIND[:ARG]")
    if kind in INTEGER_KINDS and arg:
        try:
            arg = int(arg)
        except ValueError:
            raise argparse.ArgumentTypeError(f"bad fault {text!r}: {kind} takes a number")
        if arg < 0:
            raise argparse.ArgumentTypeError(f"bad fault {text!r}: negative number")
    elif kind in ("redirect", "cors") and not arg:
        raise argparse.ArgumentTypeError(f"bad fault {text!r}: {kind} needs an argument")
    elif kind not in ("stall", "gzip", "busiest") and not arg:
        raise argparse.ArgumentTypeError(f"bad fault {text!r}: {kind} needs a number")
    return path, kind, arg


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "feed_server"

    def log_message(self, *args):
        pass  # standard output carries only the port; tests need no request log

    def faults(self, path):
        """The faults for this path, the global ones first; a later switch of a kind wins."""
        found = {}
        for fault_path, kind, arg in self.server.faults:
            if fault_path in ("*", path):
                found[kind] = arg
        return found

    def do_GET(self):
        try:
            self.reply()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def reply(self):
        path = urllib.parse.urlsplit(self.path).path
        self.server.note(path)
        faults = self.faults(path)
        if "busiest" in faults:
            page = str(self.server.busiest).encode()
            return self.send_body(200, "text/plain", [page], len(page), {})
        if "delay" in faults:
            self.server.held(faults["delay"] / 1000)
        if "redirect" in faults:
            self.send_response(302)
            self.send_header("Location", faults["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "status" in faults:
            code = faults["status"]
            page = f"<html><body><h1>Error {code}</h1></body></html>\n".encode()
            return self.send_body(code, "text/html; charset=utf-8", [page], len(page), faults)
        if "size" in faults:
            size = faults["size"]
            return self.send_body(200, "application/octet-stream", generated(size), size, faults)
        data, kind = self.read_file(path)
        if data is None:
            page = b"<html><body><h1>Not found</h1></body></html>\n"
            return self.send_body(404, "text/html; charset=utf-8", [page], len(page), faults)
        self.send_body(200, kind, [data], len(data), faults)

    def read_file(self, path):
        """The file's bytes and type, or (None, None) when it is not a file inside the root."""
        root = self.server.root
        parts = urllib.parse.unquote(path).split("/")
        if any(p in ("..", ".") for p in parts) or "\0" in path:
            return None, None
        full = os.path.realpath(os.path.join(root, *[p for p in parts if p]))
        if os.path.commonpath([root, full]) != root or not os.path.isfile(full):
            return None, None
        with open(full, "rb") as f:
            data = f.read()
        if full.endswith(".ini"):
            data = data.replace(b"{{BASE}}", self.server.base.encode())
            return data, "text/plain; charset=utf-8"
        return data, mimetypes.guess_type(full)[0] or "application/octet-stream"

    def send_body(self, code, kind, chunks, length, faults):
        """Sends the headers of the whole body, then the body as far as the faults allow. A
        gzip body goes out as it is compressed, without a length, the connection's end
        ending it: a bomb's first bytes come at once, not after seconds of compressing."""
        if "gzip" in faults:
            chunks = gzipped(chunks)
            length = None
        self.send_response(code)
        self.send_header("Content-Type", kind)
        if "cors" in faults:
            self.send_header("Access-Control-Allow-Origin", faults["cors"])
        if "gzip" in faults:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        limit = length if length is not None else sys.maxsize
        if "cut" in faults:
            limit = min(limit, faults["cut"])
        if "stall" in faults:
            limit = min(limit, faults["stall"] if faults["stall"] != "" else 16)
        sent = 0
        if "trickle" in faults:
            chunks = trickled(chunks, faults["trickle"])
        for chunk in chunks:
            part = chunk[: limit - sent]
            self.wfile.write(part)
            sent += len(part)
            if sent >= limit:
                break
        self.wfile.flush()
        if "stall" in faults:
            stopping.wait()
        if length is None or sent < length:
            self.close_connection = True


def gzipped(chunks):
    """The chunks as one gzip stream, in pieces as they are compressed."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    for chunk in chunks:
        piece = packer.compress(chunk)
        if piece:
            yield piece
    yield packer.flush()


def trickled(chunks, rate):
    """The chunks again in pieces of a tenth of rate bytes, one each 100 ms. Each piece is
    due at its own time from the start, so that a busy machine that sends one late sends the
    next one sooner and the rate holds over every second."""
    step = max(1, rate // 10)
    due = time.monotonic()
    for chunk in chunks:
        for at in range(0, len(chunk), step):
            due += 0.1
            if stopping.wait(max(0.0, due - time.monotonic())):
                return
            yield chunk[at:at + step]


def generated(size):
    """size bytes of filler, made a chunk at a time so that memory stays constant."""
    block = (b"0123456789abcdef" * (CHUNK // 16))
    while size > 0:
        yield block[:size]
        size -= CHUNK


class Stopped(Exception):
    """SIGTERM or SIGINT asked the server to end."""


class FeedServer(ThreadingHTTPServer):
    daemon_threads = True
    # Far above the 39 pictures that a run asks for at once. With the default of 5, the
    # connections that overflow the queue are dropped and come again only a second later.
    request_queue_size = 256

    tls = None  # the server's ssl.SSLContext when it serves HTTPS
    log = None  # the file of --log, open for appending
    log_lock = threading.Lock()
    holding = 0  # the requests that a delay holds now
    busiest = 0  # the most it held at once
    held_lock = threading.Lock()

    def held(self, seconds):
        """Holds a request back for `seconds`, counted among those held at once."""
        with self.held_lock:
            self.holding += 1
            self.busiest = max(self.busiest, self.holding)
        time.sleep(seconds)
        with self.held_lock:
            self.holding -= 1

    def note(self, path):
        """Appends a request's path to the log of --log."""
        if self.log:
            with self.log_lock:
                self.log.write(path + "\n")
                self.log.flush()

    def finish_request(self, request, client_address):
        # The TLS handshake runs here, on the connection's own thread, so that a client that
        # never completes it holds up no other connection.
        if self.tls:
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return  # a client that does not trust the certificate goes away here
        super().finish_request(request, client_address)

    def service_actions(self):
        # Each turn of the loop, at most 0.1 s apart: the server ends here once SIGTERM or
        # SIGINT has asked for it, between two requests.
        if stopping.is_set():
            raise Stopped

    def handle_error(self, request, client_address):
        # A client that goes away mid-request (a test that kills the app) is normal here.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serve a publisher folder on 127.0.0.1.")
    parser.add_argument("--root", required=True, help="the publisher folder")
    parser.add_argument("--port", type=int, default=0, help="port; 0 or absent: a free one")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"),
                        help="serve HTTPS with this certificate chain and key")
    parser.add_argument("--log", help="append the path of every request to this file")
    parser.add_argument("--fault", type=parse_fault, action="append", default=[],
                        help="PATH=KIND[:ARG], see the module's documentation")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        parser.error(f"no such folder: {args.root}")

    server = FeedServer(("127.0.0.1", args.port), Handler)
    server.root = os.path.realpath(args.root)
    server.faults = args.fault
    if args.log:
        server.log = open(args.log, "a", encoding="utf-8")
    port = server.server_address[1]
    server.base = f"http://127.0.0.1:{port}"
    if args.tls:
        server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.tls.load_cert_chain(*args.tls)
        server.base = f"https://localhost:{port}"

    def stop(signum, frame):
        # Only a flag: an exception raised here could land inside the locks of a request
        # starting its thread, be taken for that request's error and leave the server running.
        stopping.set()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(port, flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except Stopped:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
