#!/usr/bin/env python3
"""Local HTTP server for the network tests (127.0.0.1 only).

Usage: test_server.py ROOT LOG_FILE PORT_FILE

Writes "<port> <refused port>" to PORT_FILE once it listens; the refused port
had a listener that was closed again, so connecting to it is refused. Every
request's path (with its query) is appended to LOG_FILE, one line each.

Routes:
  /text/<percent-encoded text>   200 with the text
  /status/<code>                 that status with a body that looks like a version
  /redirect?to=<encoded address> 302 to that address
  /big/<n>                       200 with n bytes, with Content-Length
  /big-nolength/<n>              200 with n bytes, no Content-Length
  /hang                          accepts, reads the request and never answers
  /file/<anything>/<name>        200 with ROOT/<name>
  /slowfile/<anything>/<name>    like /file after a pause of 0.5 s
  /truncate/<anything>/<name>    announces ROOT/<name>'s size, sends half, closes
"""

import os
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT, LOG_FILE, PORT_FILE = sys.argv[1], sys.argv[2], sys.argv[3]
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def serve_file(self, name, truncate=False):
        path = os.path.join(ROOT, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_body(404, b"not found")
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2] if truncate else data)
        self.wfile.flush()
        if truncate:
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True

    def do_GET(self):
        with log_lock:
            with open(LOG_FILE, "a") as log:
                log.write(self.path + "\n")

        parsed = urllib.parse.urlsplit(self.path)
        parts = parsed.path.split("/")
        route = parts[1] if len(parts) > 1 else ""
        tail = "/".join(parts[2:])

        if route == "text":
            self.send_body(200, urllib.parse.unquote(tail).encode("utf-8"))
        elif route == "status":
            self.send_body(int(tail), b"9.9.9")
        elif route == "redirect":
            target = urllib.parse.parse_qs(parsed.query).get("to", [""])[0]
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "big":
            self.send_body(200, b"1" * int(tail))
        elif route == "big-nolength":
            self.send_body(200, b"1" * int(tail), length=False)
        elif route == "hang":
            time.sleep(3600)
        elif route == "file":
            self.serve_file(parts[-1])
        elif route == "slowfile":
            time.sleep(0.5)
            self.serve_file(parts[-1])
        elif route == "truncate":
            self.serve_file(parts[-1], truncate=True)
        else:
            self.send_body(404, b"not found")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True

    closed = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    closed.bind(("127.0.0.1", 0))
    refused_port = closed.getsockname()[1]
    closed.close()

    temp = PORT_FILE + ".tmp"
    with open(temp, "w") as f:
        f.write("%d %d\n" % (server.server_address[1], refused_port))
    os.replace(temp, PORT_FILE)

    server.serve_forever()


if __name__ == "__main__":
    main()
