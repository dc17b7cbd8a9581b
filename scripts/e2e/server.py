#!/usr/bin/python3
"""The one web server of an end-to-end run: fixture pages, the fake sign-in API, and control.

Started by scripts/e2e-env.sh inside the run's network namespace. It listens on:
  https://127.0.0.1:443   the panel's own origin (fixture pages, sign-in API, control)
  https://127.0.0.1:8443  a second origin with the same content (for cross-origin frames)
  http://127.0.0.1:80     the same content over plain HTTP (for pages that must not be trusted)

Fixture pages: GET PATH tries FIXTURES/PATH, then PATH + ".html", then PATH + "/index.html".
A page programmed through the control API wins over a file.

Control API (JSON in, JSON out), under /__control/ on every listener:
  POST /__control/report          record the body (JSON if it parses, else text) as a report
  GET  /__control/reports         {"reports": [...]} in arrival order
  POST /__control/page            {"path", "body", "content_type"?, "status"?, "headers"?}
  POST /__control/api             {"path", "replies": [reply, ...]}; each request takes the first
                                  reply and drops it while more than one remains. A reply:
                                  {"status"?: 200, "json"?: any, "body"?: text, "content_type"?,
                                   "headers"?: {}, "delay"?: s, "stall"?: s, "silence"?: s,
                                   "close"?: true}
  GET  /__control/requests[?path=P]  {"requests": [...]} received (control calls excluded)
  POST /__control/reset           forget pages, replies, requests and reports; release stalls

A reply with "stall" sends its headers and half of its body, then holds the connection for that
many seconds (or until reset); "silence" reads the request and sends nothing for that long;
"close" drops the connection without a reply; "delay" waits before replying.

The sign-in calls answer 503 until programmed; /api/sso/session answers 302 to its `next`
(a path on this site) so that a session hand-off can be followed in a window.
"""

import argparse
import json
import mimetypes
import os
import signal
import socket
import ssl
import sys
import threading
import time
import traceback
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CONTROL_PREFIX = "/__control/"
SIGNIN_CALLS = ("/api/sso/ticket", "/api/sso/client-session", "/api/auth/refresh", "/api/auth/logout")
HANDOFF_PATH = "/api/sso/session"
# Long enough to outlast any client time-out the shell uses; a reset ends it sooner.
DEFAULT_HOLD_SECONDS = 60.0


class State:
    """Everything the tests program and read, behind one lock."""

    def __init__(self, reports_log):
        self.lock = threading.Lock()
        self.reports_log = reports_log
        self.pages = {}
        self.replies = {}
        self.requests = []
        self.reports = []
        self.seq = 0
        self.release = threading.Event()

    def reset(self):
        with self.lock:
            self.pages.clear()
            self.replies.clear()
            self.requests.clear()
            self.reports.clear()
            released, self.release = self.release, threading.Event()
        released.set()

    def next_seq(self):
        self.seq += 1
        return self.seq

    def record_request(self, entry):
        with self.lock:
            entry["seq"] = self.next_seq()
            self.requests.append(entry)

    def record_report(self, entry):
        with self.lock:
            entry["seq"] = self.next_seq()
            self.reports.append(entry)
            if self.reports_log:
                with open(self.reports_log, "a", encoding="utf-8") as log:
                    log.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def has_reply(self, path):
        with self.lock:
            return bool(self.replies.get(path))

    def take_reply(self, path):
        with self.lock:
            queue = self.replies.get(path)
            if not queue:
                return None
            return queue.pop(0) if len(queue) > 1 else queue[0]

    def hold(self, seconds):
        with self.lock:
            release = self.release
        release.wait(seconds)


def safe_next_path(value):
    """Keeps a hand-off's redirect on this site, whatever `next` says."""
    if not value.startswith("/") or value.startswith("//") or value.startswith("/\\"):
        return "/"
    return value


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OrvikE2E/1"
    sys_version = ""

    # Quiet by default: tests read what they need through the control API.
    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write("e2e-server: " + (format % args) + "\n")

    @property
    def state(self):
        return self.server.state

    def do_GET(self):
        self.dispatch()

    def do_POST(self):
        self.dispatch()

    def do_PUT(self):
        self.dispatch()

    def do_DELETE(self):
        self.dispatch()

    def do_HEAD(self):
        self.dispatch()

    def do_OPTIONS(self):
        self.dispatch()

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def dispatch(self):
        try:
            body = self.read_body()
            url = urllib.parse.urlsplit(self.path)
            path = url.path
            if path.startswith(CONTROL_PREFIX):
                self.control(path[len(CONTROL_PREFIX):], url.query, body)
                return
            self.state.record_request(self.describe(url, body))
            if path in SIGNIN_CALLS or self.state.has_reply(path):
                self.api(path)
            elif path == HANDOFF_PATH:
                self.handoff(url.query)
            else:
                self.page(path)
        except (ConnectionError, ssl.SSLError, socket.timeout):
            self.close_connection = True
        except Exception:  # a broken test must not take the server down
            traceback.print_exc()
            self.close_connection = True

    def describe(self, url, body):
        text = body.decode("utf-8", errors="replace")
        try:
            parsed = json.loads(text) if text else None
        except ValueError:
            parsed = None
        return {
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "target": self.path,
            "port": self.server.server_address[1],
            "headers": {name.lower(): value for name, value in self.headers.items()},
            "body": text,
            "json": parsed,
            "time": time.time(),
        }

    # --- answers -------------------------------------------------------------------------

    def send(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=None):
        self.send_response(status)
        if body or status not in (204, 304):
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_json(self, status, value, headers=None):
        self.send(status, json.dumps(value).encode(), "application/json", headers)

    def control(self, name, query, body):
        cors = {"Access-Control-Allow-Origin": "*", "Access-Control-Allow-Headers": "*"}
        if self.command == "OPTIONS":
            self.send(204, headers=cors)
            return
        try:
            data = json.loads(body) if body and name != "report" else None
        except ValueError:
            self.send_json(400, {"error": "control body is not JSON"})
            return
        if name == "report" and self.command == "POST":
            text = body.decode("utf-8", errors="replace")
            try:
                value = json.loads(text)
            except ValueError:
                value = text
            self.state.record_report({
                "data": value,
                "origin": self.headers.get("Origin"),
                "referer": self.headers.get("Referer"),
                "port": self.server.server_address[1],
                "time": time.time(),
            })
            self.send_json(200, {"ok": True}, cors)
        elif name == "reports":
            with self.state.lock:
                reports = list(self.state.reports)
            self.send_json(200, {"reports": reports}, cors)
        elif name == "requests":
            wanted = urllib.parse.parse_qs(query).get("path", [None])[0]
            with self.state.lock:
                found = [r for r in self.state.requests if wanted is None or r["path"] == wanted]
            self.send_json(200, {"requests": found})
        elif name == "page" and isinstance(data, dict) and isinstance(data.get("path"), str):
            with self.state.lock:
                self.state.pages[data["path"]] = data
            self.send_json(200, {"ok": True})
        elif name == "api" and isinstance(data, dict) and isinstance(data.get("path"), str) \
                and isinstance(data.get("replies"), list) and data["replies"]:
            with self.state.lock:
                self.state.replies[data["path"]] = list(data["replies"])
            self.send_json(200, {"ok": True})
        elif name == "reset":
            self.state.reset()
            self.send_json(200, {"ok": True})
        elif name == "ping":
            self.send_json(200, {"ok": True})
        else:
            self.send_json(400, {"error": f"unknown or malformed control call: {name}"})

    def api(self, path):
        reply = self.state.take_reply(path)
        if reply is None:
            self.send_json(503, {"error": "not programmed"})
            return
        if reply.get("delay"):
            self.state.hold(float(reply["delay"]))
        if reply.get("close"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if reply.get("silence"):
            self.state.hold(float(reply["silence"]))
            self.close_connection = True
            return
        status = int(reply.get("status", 200))
        if "json" in reply:
            body = json.dumps(reply["json"]).encode()
            content_type = reply.get("content_type", "application/json")
        else:
            body = str(reply.get("body", "")).encode()
            content_type = reply.get("content_type", "application/json")
        if reply.get("stall"):
            self.stall(status, body, content_type, reply)
            return
        self.send(status, body, content_type, reply.get("headers"))

    def stall(self, status, body, content_type, reply):
        # Promise the whole body, deliver half, then hold: the client's read must time out.
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(max(len(body), 2)))
        for name, value in (reply.get("headers") or {}).items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        self.state.hold(float(reply["stall"]))
        self.close_connection = True

    def handoff(self, query):
        values = urllib.parse.parse_qs(query)
        target = safe_next_path(values.get("next", ["/"])[0])
        self.send(302, headers={"Location": target})

    def page(self, path):
        with self.state.lock:
            programmed = self.state.pages.get(path)
        if programmed is not None:
            self.send(int(programmed.get("status", 200)),
                      str(programmed.get("body", "")).encode(),
                      programmed.get("content_type", "text/html; charset=utf-8"),
                      programmed.get("headers"))
            return
        found = self.server.find_fixture(path)
        if found is None:
            self.send(404, b"not found\n")
            return
        with open(found, "rb") as page_file:
            content = page_file.read()
        content_type = mimetypes.guess_type(found)[0] or "application/octet-stream"
        if content_type.startswith("text/") or content_type in ("application/javascript",):
            content_type += "; charset=utf-8"
        self.send(200, content, content_type)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Handshakes run in the handler threads; one slow client must not stall the others.
    request_queue_size = 64

    def __init__(self, address, state, fixtures, tls_context, verbose):
        self.state = state
        self.fixtures = os.path.realpath(fixtures)
        self.tls_context = tls_context
        self.verbose = verbose
        super().__init__(address, Handler)

    def finish_request(self, request, client_address):
        if self.tls_context is not None:
            request.settimeout(10)
            try:
                request = self.tls_context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                request.close()
                return
            request.settimeout(None)
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)

    def find_fixture(self, path):
        relative = urllib.parse.unquote(path).lstrip("/")
        for candidate in (relative, relative + ".html", os.path.join(relative, "index.html")):
            full = os.path.realpath(os.path.join(self.fixtures, candidate))
            inside = full == self.fixtures or full.startswith(self.fixtures + os.sep)
            if inside and os.path.isfile(full):
                return full
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--reports-log")
    parser.add_argument("--ready-file", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--https-port", type=int, action="append")
    parser.add_argument("--http-port", type=int, action="append")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(args.cert, args.key)
    state = State(args.reports_log)
    servers = [Server((args.host, port), state, args.fixtures, tls, args.verbose)
               for port in (args.https_port or [443])]
    servers += [Server((args.host, port), state, args.fixtures, None, args.verbose)
                for port in (args.http_port or [])]
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()

    ready_tmp = args.ready_file + ".tmp"
    with open(ready_tmp, "w") as ready:
        ready.write(str(os.getpid()) + "\n")
    os.replace(ready_tmp, args.ready_file)

    stop = threading.Event()

    def on_signal(signum, frame):
        stop.set()

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    stop.wait()
    # Everything the tests read is already on disk or gone with the run; waiting for the
    # serve loops and held connections would only slow the end of the run.
    state.release.set()
    os._exit(0)

if __name__ == "__main__":
    main()
