#!/usr/bin/env python3
"""The game's login service, as a small program for the demo and the tests.

It listens on 127.0.0.1 and takes the launcher's login request: an HTTP POST
whose body is the form text id=<ID>&pw=<password>, decoded as
application/x-www-form-urlencoded as any web server's form reader does (%XX
is the byte XX, '+' a space), so a password holding '&', '+' or '%' arrives
whole when the client encodes it. It answers with XML whose top level holds <errorcode> and, on
success, <otp>, as two sibling elements:

    <?xml version="1.0" encoding="utf-8"?>
    <errorcode>0</errorcode>
    <otp>123456789</otp>

Any GET is answered with a small HTML notice page (the launcher's banner and
news pages can point here too) and logged.

Usage:
    login_service.py [--port 8790] [--port-file FILE] [--config FILE.json]
                     [--log FILE] [--account ID:PASSWORD[:OTP]]...
                     [--errorcode ID:CODE]... [--delay SECONDS]
                     [--behaviour reply|broken-xml|silent|close|empty|http-error|endless]
                     [--print-demo-account]

Scenario file (--config), JSON; every key is optional; it is read again
whenever it changes, so a test can switch scenarios while the service runs:

    {
      "accounts": {
        "player": {"password": "marrow123", "otp": "123456789"},
        "coder7": {"password": "x", "errorcode": 7},
        "slowpoke": {"password": "x", "delay": 3.0},
        "garbled": {"password": "x", "behaviour": "broken-xml"},
        "verbatim": {"password": "x", "reply": "<errorcode> 3 </errorcode>"}
      },
      "unknown_id_errorcode": 1,
      "wrong_password_errorcode": 2,
      "delay": 0,
      "behaviour": "reply",
      "reply": null
    }

An account's "errorcode" answers every login of that ID with that code; "otp"
(a number or a text, sent as written) is the one-time password of a login that
succeeds. "delay" (seconds) waits before answering; "reply" is sent verbatim
as the body instead of the XML above. "behaviour" is one of:
    reply       the XML reply (the default)
    broken-xml  a reply that is not well-formed XML
    silent      accepts the request and never answers (until the service ends)
    close       reads the request and closes the connection without a reply
    empty       status 200 with an empty body
    http-error  status 500 with an HTML error page
    plain-text  status 503 with the text/plain page "Service temporarily
                unavailable", as a front server in maintenance answers
    endless     status 200 and a body that never ends: the XML reply, then
                padding for as long as the client reads
Account entries override the top-level values; command-line options override
the file's top level (--account and --errorcode add to or change its accounts).
Without any account from the file or --account, the demo account
"player" / "marrow123" (OTP 123456789) is there.

Every request is logged as one JSON object per line (--log FILE, else to
stderr): time, client, method, path, content type, body length, the ID, and for
the password only whether one was received and its length, never its text;
then what was answered. On start the service prints
"login service listening on 127.0.0.1:<port>" and writes the port number to
--port-file (written whole, then moved into place). SIGTERM or SIGINT ends it
cleanly with exit code 0.
"""

import argparse
import datetime
import http.server
import json
import os
import signal
import socket
import sys
import threading
import urllib.parse

DEMO_ID = "player"
DEMO_PASSWORD = "marrow123"
DEMO_OTP = "123456789"
DEFAULT_PORT = 8790
BEHAVIOURS = ("reply", "broken-xml", "silent", "close", "empty", "http-error", "plain-text", "endless")


class Scenario:
    """The file's settings with the command line's on top, re-read on change."""

    def __init__(self, options):
        self._options = options
        self._lock = threading.Lock()
        self._stamp = None
        self._file_settings = {}

    def _load_file(self):
        path = self._options.config
        if not path:
            return {}
        try:
            stamp = os.stat(path).st_mtime_ns
        except OSError:
            return self._file_settings
        if stamp != self._stamp:
            try:
                with open(path, "r", encoding="utf-8") as stream:
                    loaded = json.load(stream)
                if isinstance(loaded, dict):
                    self._file_settings = loaded
                    self._stamp = stamp
            except (OSError, ValueError) as error:
                log_line(self._options, {"event": "config-unreadable", "error": str(error)})
        return self._file_settings

    def current(self):
        with self._lock:
            settings = dict(self._load_file())
        accounts = {}
        for name, entry in (settings.get("accounts") or {}).items():
            accounts[name] = dict(entry) if isinstance(entry, dict) else {"password": str(entry)}
        for option_text in self._options.account:
            parts = option_text.split(":", 2)
            entry = accounts.setdefault(parts[0], {})
            entry["password"] = parts[1] if len(parts) > 1 else ""
            if len(parts) > 2:
                entry["otp"] = parts[2]
        for option_text in self._options.errorcode:
            name, _, code = option_text.rpartition(":")
            accounts.setdefault(name, {})["errorcode"] = int(code)
        if not accounts:
            accounts[DEMO_ID] = {"password": DEMO_PASSWORD, "otp": DEMO_OTP}
        settings["accounts"] = accounts
        if self._options.delay is not None:
            settings["delay"] = self._options.delay
        if self._options.behaviour is not None:
            settings["behaviour"] = self._options.behaviour
        return settings


def parse_form(body):
    """The (name, value) byte pairs of an application/x-www-form-urlencoded body."""
    return urllib.parse.parse_qsl(body, keep_blank_values=True)


def text_of(data):
    return data.decode("utf-8", errors="replace")


def xml_reply(code, otp):
    reply = '<?xml version="1.0" encoding="utf-8"?>\n<errorcode>%d</errorcode>\n' % code
    if code == 0:
        reply += "<otp>%s</otp>\n" % otp
    return reply.encode("utf-8")


def decide(settings, fields):
    """What to answer: (behaviour, delay, body bytes, error code or None)."""
    values = dict(fields)
    login_id = text_of(values.get(b"id", b""))
    password = text_of(values.get(b"pw", b""))
    account = settings["accounts"].get(login_id)
    merged = dict(settings)
    if account is not None:
        merged.update(account)

    if account is None:
        code = int(settings.get("unknown_id_errorcode", 1))
    elif "errorcode" in account:
        code = int(account["errorcode"])
    elif str(account.get("password", "")) != password:
        code = int(settings.get("wrong_password_errorcode", 2))
    else:
        code = 0
    otp = str(merged.get("otp", DEMO_OTP))

    behaviour = merged.get("behaviour") or "reply"
    if behaviour not in BEHAVIOURS:
        behaviour = "reply"
    if merged.get("reply") is not None:
        body = str(merged["reply"]).encode("utf-8")
    elif behaviour == "broken-xml":
        body = b"<errorcode>0</errorcode><otp>" + otp.encode("utf-8") + b"</oops>"
    else:
        body = xml_reply(code, otp)
    return behaviour, float(merged.get("delay") or 0), body, code


_log_lock = threading.Lock()


def log_line(options, record):
    record = dict(record)
    record["time"] = datetime.datetime.now().isoformat(timespec="milliseconds")
    line = json.dumps(record, ensure_ascii=False)
    with _log_lock:
        if options.log:
            with open(options.log, "a", encoding="utf-8") as stream:
                stream.write(line + "\n")
        else:
            print(line, file=sys.stderr, flush=True)


class LoginHandler(http.server.BaseHTTPRequestHandler):
    server_version = "MarrowkickLogin/1.0"

    def log_message(self, format, *args):  # the JSON log replaces the default one
        pass

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _send(self, status, content_type, body):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def _base_record(self, body_length):
        return {
            "client": "%s:%d" % self.client_address[:2],
            "method": self.command,
            "path": self.path,
            "content_type": self.headers.get("Content-Type"),
            "body_length": body_length,
        }

    def do_GET(self):
        record = self._base_record(0)
        log_line(self.server.options, record)
        page = ("<html><body style=\"font-family: sans-serif\"><h3>Marrowkick notice</h3>"
                "<p>%s</p></body></html>" % self.path.replace("&", "&amp;").replace("<", "&lt;"))
        self._send(200, "text/html; charset=utf-8", page.encode("utf-8"))

    def do_POST(self):
        body = self._read_body()
        fields = parse_form(body)
        values = dict(fields)
        behaviour, delay, reply, code = decide(self.server.scenario.current(), fields)
        record = self._base_record(len(body))
        record.update({
            "id": text_of(values[b"id"]) if b"id" in values else None,
            "password_received": b"pw" in values,
            "password_length": len(values.get(b"pw", b"")),
            "other_fields": [text_of(name) for name, _ in fields if name not in (b"id", b"pw")],
            "behaviour": behaviour,
            "delay": delay,
        })
        if behaviour in ("reply", "broken-xml"):
            record["errorcode"] = code
            record["reply"] = text_of(reply)
        log_line(self.server.options, record)

        if delay > 0 and self.server.stopping.wait(delay):
            return
        if behaviour == "silent":
            self.server.stopping.wait()
            self.close_connection = True
            return
        if behaviour == "close":
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if behaviour == "endless":
            self._send_endless(reply)
        elif behaviour == "empty":
            self._send(200, "text/xml; charset=utf-8", b"")
        elif behaviour == "http-error":
            self._send(500, "text/html; charset=utf-8",
                       b"<html><body><h1>500 Internal Server Error</h1></body></html>")
        elif behaviour == "plain-text":
            self._send(503, "text/plain; charset=utf-8", b"Service temporarily unavailable\r\n")
        else:
            self._send(200, "text/xml; charset=utf-8", reply)


    def _send_endless(self, start):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        self.close_connection = True
        padding = b"<!-- " + b"x" * 65526 + b" -->"
        try:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(start), start))
            while not self.server.stopping.is_set():
                self.wfile.write(b"%x\r\n%s\r\n" % (len(padding), padding))
        except OSError:
            pass  # the client stopped reading


class LoginServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, options):
        super().__init__(address, LoginHandler)
        self.options = options
        self.scenario = Scenario(options)
        self.stopping = threading.Event()


def write_port_file(path, port):
    temporary = path + ".writing"
    with open(temporary, "w", encoding="ascii") as stream:
        stream.write("%d\n" % port)
    os.replace(temporary, path)


def parse_options(argv):
    parser = argparse.ArgumentParser(description="Marrowkick login service for the demo and the tests.")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT,
                        help="port to listen on; 0 picks a free one (default %d)" % DEFAULT_PORT)
    parser.add_argument("--port-file", help="file that receives the port number once listening")
    parser.add_argument("--config", help="JSON scenario file, re-read when it changes")
    parser.add_argument("--log", help="file that receives one JSON line per request (default: stderr)")
    parser.add_argument("--account", action="append", default=[], metavar="ID:PASSWORD[:OTP]",
                        help="an account (repeatable)")
    parser.add_argument("--errorcode", action="append", default=[], metavar="ID:CODE",
                        help="answer every login of ID with CODE (repeatable)")
    parser.add_argument("--delay", type=float, help="seconds to wait before answering")
    parser.add_argument("--behaviour", choices=BEHAVIOURS, help="how to answer (default reply)")
    parser.add_argument("--print-demo-account", action="store_true",
                        help="print the demo account's ID and password and end")
    options = parser.parse_args(argv)
    for option_text in options.errorcode:
        name, _, code = option_text.rpartition(":")
        try:
            int(code)
        except ValueError:
            parser.error("--errorcode needs ID:CODE with a whole number, not %r" % option_text)
    return options


def main(argv):
    options = parse_options(argv)
    if options.print_demo_account:
        print("ID: %s" % DEMO_ID)
        print("Password: %s" % DEMO_PASSWORD)
        return 0

    server = LoginServer((options.host, options.port), options)
    port = server.server_address[1]

    def stop(signum, frame):
        server.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    if options.port_file:
        write_port_file(options.port_file, port)
    print("login service listening on %s:%d" % (options.host, port), flush=True)
    log_line(options, {"event": "started", "port": port})
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.stopping.set()
        server.server_close()
        log_line(options, {"event": "stopped"})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
