#!/usr/bin/python3
"""A stand-in crash report server on 127.0.0.1 for the upload tests.

It serves HTTPS with the given certificate on a free port (or --port), prints
"PORT <number>" on its first output line, and stores each POST it receives
as request-<n>.txt (request line and headers) and request-<n>.body (the
body) in --record-dir, answering 200. With --slow BYTES it takes the body
at about that many bytes a second, with a small receive buffer, so that a
sender sees its upload move slowly; a body that does not arrive whole is not
stored. It ends when its standard input closes (the test that started it
ends) or on SIGTERM.
"""

import argparse
import http.server
import os
import socket
import ssl
import sys
import threading
import time


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--record-dir", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--slow", type=int, default=0, help="bytes a second to read the body at")
    return parser.parse_args()


def read_body(stream, length, bytes_per_second):
    if not bytes_per_second:
        return stream.read(length)
    chunk = 1024
    parts = []
    got = 0
    while got < length:
        piece = stream.read(min(chunk, length - got))
        if not piece:
            raise ConnectionError("the body ended early")
        parts.append(piece)
        got += len(piece)
        time.sleep(len(piece) / bytes_per_second)
    return b"".join(parts)


def main():
    options = parse_arguments()
    counter = {"next": 1}
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = read_body(self.rfile, length, options.slow)
            if len(body) != length:
                return
            with lock:
                number = counter["next"]
                counter["next"] += 1
            base = os.path.join(options.record_dir, "request-%d" % number)
            with open(base + ".body.partial", "wb") as out:
                out.write(body)
            with open(base + ".txt", "w") as out:
                out.write(self.requestline + "\n" + str(self.headers))
            os.replace(base + ".body.partial", base + ".body")
            self.send_response(200)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"OK")

        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        def server_bind(self):
            if options.slow:
                # A small window: the sender's data waits in its own buffers.
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            super().server_bind()

    server = Server(("127.0.0.1", options.port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.handle_error = lambda request, address: None  # failed handshakes are expected
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
