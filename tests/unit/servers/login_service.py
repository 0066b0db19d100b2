#!/usr/bin/python3
"""A stand-in login service on 127.0.0.1 for the login client's tests.

It binds a free port, prints "PORT <number>" on its first output line and then
answers every POST the way its options say. It records each request it
receives, and ends when its standard input closes (the test that started it
ends) or on SIGTERM.

Behaviours (--mode):
  answer   reply with --status and the bytes of --body-file (default)
  silent   read the request, never answer, keep the connection open
  close    read the request, close the connection without a reply
  stall    send the status, the headers and the first half of the body,
           then never send the rest
  endless  send the status and a chunked body that never ends: the bytes of
           --body-file, then chunks of padding for as long as the client reads
"""

import argparse
import http.server
import os
import ssl
import sys
import threading
import time


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["answer", "silent", "close", "stall", "endless"], default="answer")
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--body-file", help="reply body, sent byte for byte")
    parser.add_argument("--delay", type=float, default=0.0, help="seconds to wait before replying")
    parser.add_argument("--record", help="file that receives the last request's body")
    parser.add_argument("--tls-cert", help="serve HTTPS with this PEM certificate")
    parser.add_argument("--tls-key", help="private key of --tls-cert")
    return parser.parse_args()


def write_atomically(path, data):
    partial = path + ".partial"
    with open(partial, "wb") as out:
        out.write(data)
    os.replace(partial, path)


class LoginHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        options = self.server.options
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if options.record:
            head = "%s %s\ncontent-type: %s\n" % (self.command, self.path, self.headers.get("Content-Type", ""))
            write_atomically(options.record + ".head", head.encode("latin-1"))
            write_atomically(options.record, body)

        if options.mode == "close":
            self.close_connection = True
            return
        if options.mode == "silent":
            self.wait_for_client_to_leave()
            return

        time.sleep(options.delay)
        reply = self.server.reply_body
        if options.mode == "endless":
            self.send_endless_body(reply)
            return
        self.send_response(options.status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        if options.mode == "stall":
            self.wfile.write(reply[: len(reply) // 2])
            self.wfile.flush()
            self.wait_for_client_to_leave()
            return
        self.wfile.write(reply)

    def send_endless_body(self, start):
        self.send_response(self.server.options.status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        padding = b"x" * 65536
        self.close_connection = True
        try:
            if start:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(start), start))
            while True:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(padding), padding))
        except OSError:
            pass  # the client stopped reading and closed its end

    def wait_for_client_to_leave(self):
        # Returns once the client has given up and closed its end.
        self.close_connection = True
        try:
            while self.rfile.read(1):
                pass
        except OSError:
            pass

    def log_message(self, format, *args):
        pass


class LoginService(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that refuses the certificate or goes away is part of the tests.
        pass


def end_when_stdin_closes():
    try:
        while sys.stdin.buffer.read(4096):
            pass
    finally:
        os._exit(0)


def main():
    options = parse_arguments()
    service = LoginService(("127.0.0.1", 0), LoginHandler)
    service.options = options
    service.reply_body = b""
    if options.body_file:
        with open(options.body_file, "rb") as body:
            service.reply_body = body.read()
    if options.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls_cert, options.tls_key)
        # The handshake runs in the request's own thread, on first use.
        service.socket = context.wrap_socket(service.socket, server_side=True, do_handshake_on_connect=False)

    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    print("PORT %d" % service.server_address[1], flush=True)
    service.serve_forever()


if __name__ == "__main__":
    main()
