r"""What end-to-end tests use to drive the run's server and the programs under test.

Every tests/e2e/test_*.py runs inside scripts/e2e-env.sh (see its header for the environment):
Xvfb, a private Secret Service, and one server on https://127.0.0.1 that serves
tests/e2e/fixtures/ (PATH, then PATH.html, then PATH/index.html) and the fake sign-in API.

Pages report back by POSTing any JSON to /__control/report, e.g.

    fetch('/__control/report', {method: 'POST', body: JSON.stringify({kind: 'loaded', href: location.href})})

or, after <script src="/harness/report.js"></script>, with report({...}) and
invokeAndReport(name, cmd, args), which calls the page API's core.invoke and reports
{name, ok: true, value} or {name, ok: false, error}. Tests read reports with
server.reports(...) / server.wait_report(...).

A test, with the fixtures of conftest.py (`server` is reset before every test, every program
started through `programs` is stopped after it, the stand-in call log is emptied):

    import harness

    def test_the_page_sees_the_start_address(server, programs):
        server.set_page("/app/lumeno", "<script src='/harness/report.js'></script>"
                        "<script>report({kind: 'boot', panel: window.__OV_PANEL_URL})</script>")
        shell = programs.start_shell(env={"ORVIK_SHARED_SIGNIN": "0"})
        shell.wait_for_line(r"\[orvik-signin\] start: off", stream="stderr")
        boot = server.wait_report(lambda r: r["kind"] == "boot", timeout=30)
        assert boot["panel"] == harness.url("/app/lumeno?standalone=1&sv=1.0.0.3")

At a glance:
  server.set_page(path, html) / set_api(path, ...) / requests(path) / wait_requests(path, n)
  server.reports(wait_until=pred, timeout=s) / wait_report(pred) / report_entries() / reset()
  programs.start_shell(*args, env=..., speech=...) / start_tool(name, *args) / start(argv) /
    run(argv) -> Program: wait_for_line(regex, stream="stdout"|"stderr"|"any"), lines(),
    output(), wait(), stop(), running(), pid
  speech_calls() / calls(prog) / wait_calls(prog, n) / set_speech_present(bool)
  secret_lookup(**attrs) / secret_store(secret, **attrs) / secret_clear(**attrs)
  url(path), alt_origin(), http_origin(), eventually(check, timeout), find_binary(name)

Sign-in replies: set_api(path, status=..., json=... | body=..., delay=s, stall=s, silence=s,
close=True, headers={...}) for one reply kept for every request, or set_api(path, reply(...),
reply(...)) for a sequence (each request takes the next; the last one stays). Unprogrammed
sign-in calls answer 503; /api/sso/session redirects to its `next` path. A held reply (delay,
stall, silence) ends at the next reset, so no test waits for another's.
"""

from __future__ import annotations

import json
import os
import re
import signal
import ssl
import subprocess
import threading
import time
import urllib.error
import urllib.parse
import urllib.request
from pathlib import Path
from typing import Any, Callable, Iterable

# How long a wait for something that must happen may take before the test fails. Only a failing
# test waits this long, so it is sized for a machine saturated by parallel runs and builds (where
# starting WebKit and loading a first page alone can take many seconds), not for a quiet one.
DEFAULT_TIMEOUT = 60.0


def env_path(name: str) -> Path:
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set: run the test through scripts/e2e-env.sh (ctest -L e2e)")
    return Path(value)


def origin() -> str:
    return os.environ.get("ORVIK_E2E_ORIGIN", "https://127.0.0.1")


def alt_origin() -> str:
    return os.environ.get("ORVIK_E2E_ALT_ORIGIN", "https://127.0.0.1:8443")


def http_origin() -> str:
    return os.environ.get("ORVIK_E2E_HTTP_ORIGIN", "http://127.0.0.1")


def url(path: str = "/") -> str:
    """The address of PATH on the panel's own origin."""
    return origin() + path


def eventually(check: Callable[[], Any], timeout: float = DEFAULT_TIMEOUT, interval: float = 0.05,
               what: str = "condition") -> Any:
    """Polls `check` until it returns something truthy, and returns that; TimeoutError otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def _matches(predicate: Callable[[Any], bool] | None, value: Any) -> bool:
    if predicate is None:
        return True
    try:
        return bool(predicate(value))
    except (KeyError, TypeError, IndexError, AttributeError):
        return False


# --- the run's server ----------------------------------------------------------------------

def reply(status: int = 200, json: Any = None, body: str | None = None, *, content_type: str | None = None,
          headers: dict[str, str] | None = None, delay: float | None = None, stall: float | None = None,
          silence: float | None = None, close: bool = False) -> dict[str, Any]:
    """One programmed answer of an API path (see set_api)."""
    answer: dict[str, Any] = {"status": status}
    if json is not None:
        answer["json"] = json
    if body is not None:
        answer["body"] = body
    for key, value in (("content_type", content_type), ("headers", headers), ("delay", delay),
                       ("stall", stall), ("silence", silence)):
        if value is not None:
            answer[key] = value
    if close:
        answer["close"] = True
    return answer


class Server:
    """Client of the control API of the run's server."""

    def __init__(self, control_url: str | None = None):
        self.control_url = (control_url or os.environ.get("ORVIK_E2E_CONTROL_URL")
                            or "https://127.0.0.1/__control").rstrip("/")
        # Verifies against SSL_CERT_FILE, i.e. the system bundle plus the run's test CA.
        self.tls = ssl.create_default_context()

    def _call(self, name: str, data: Any = None, query: dict[str, str] | None = None) -> Any:
        target = f"{self.control_url}/{name}"
        if query:
            target += "?" + urllib.parse.urlencode(query)
        body = None if data is None else json.dumps(data).encode()
        request = urllib.request.Request(target, data=body, method="GET" if body is None else "POST",
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, context=self.tls, timeout=10) as answer:
                return json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"control call {name} failed: {error.code} {error.read()!r}") from None

    def reset(self) -> None:
        """Forgets programmed pages and replies, requests and reports; releases held replies."""
        self._call("reset", {})

    def set_page(self, path: str, body: str, content_type: str = "text/html; charset=utf-8",
                 status: int = 200, headers: dict[str, str] | None = None) -> None:
        """Serves BODY at PATH (query ignored) in place of any fixture file."""
        self._call("page", {"path": path, "body": body, "content_type": content_type,
                            "status": status, "headers": headers or {}})

    def set_api(self, path: str, *replies: dict[str, Any], **one_reply: Any) -> None:
        """Programs the answers of PATH: set_api(p, status=200, json={...}) or set_api(p, reply(...), ...)."""
        if one_reply:
            if replies:
                raise TypeError("give either replies or the keywords of one reply")
            replies = (reply(**one_reply),)
        if not replies:
            raise TypeError("set_api needs at least one reply")
        self._call("api", {"path": path, "replies": list(replies)})

    def requests(self, path: str | None = None) -> list[dict[str, Any]]:
        """Requests received (control calls excluded), oldest first: method, path, query, target,
        port, headers (lower-case names), body (text), json (parsed body or None), time."""
        return self._call("requests", query={"path": path} if path else None)["requests"]

    def wait_requests(self, path: str, count: int = 1, timeout: float = DEFAULT_TIMEOUT) -> list[dict[str, Any]]:
        """Waits until PATH has been requested COUNT times; returns those requests."""
        return eventually(lambda: (lambda found: found if len(found) >= count else None)(self.requests(path)),
                          timeout, what=f"{count} request(s) of {path}")

    def report_entries(self) -> list[dict[str, Any]]:
        """Reports with their context: data, origin, referer, port, time, seq."""
        return self._call("reports")["reports"]

    def reports(self, wait_until: Callable[[Any], bool] | None = None,
                timeout: float = DEFAULT_TIMEOUT) -> list[Any]:
        """The reported values, oldest first. With wait_until, first waits until one of them
        satisfies it (a predicate that raises KeyError/TypeError on a value counts as false)."""
        if wait_until is None:
            return [entry["data"] for entry in self.report_entries()]
        predicate = wait_until
        return eventually(
            lambda: (lambda values: values if any(_matches(predicate, v) for v in values) else None)(
                [entry["data"] for entry in self.report_entries()]),
            timeout, what="a matching report")

    def wait_report(self, predicate: Callable[[Any], bool] | None = None,
                    timeout: float = DEFAULT_TIMEOUT) -> Any:
        """The first reported value that satisfies PREDICATE (any report when None)."""
        values = self.reports(wait_until=lambda v: _matches(predicate, v), timeout=timeout)
        return next(v for v in values if _matches(predicate, v))


# --- programs under test -------------------------------------------------------------------

def build_dir() -> Path:
    return env_path("ORVIK_BUILD_DIR")


def source_dir() -> Path:
    return env_path("ORVIK_SOURCE_DIR")


def find_binary(name: str) -> Path:
    """An executable of the build tree by name: src/main, tests/tools, then anywhere."""
    root = build_dir()
    for folder in (root / "src" / "main", root / "tests", root / "tests" / "tools", root / "bench", root):
        direct = folder / name
        if direct.is_file() and os.access(direct, os.X_OK):
            return direct
    for found in sorted(root.rglob(name)):
        if found.is_file() and os.access(found, os.X_OK) and "CMakeFiles" not in found.parts:
            return found
    raise FileNotFoundError(f"{name} is not built in {root}")


def shell_path() -> Path:
    """The shell binary, orvik-lumeno, of the build under test."""
    return find_binary("orvik-lumeno")


class Program:
    """A started program whose output is collected line by line (text, without line ends)."""

    def __init__(self, argv: list[str], env: dict[str, str], cwd: str | None, stdin: int | None):
        self.argv = argv
        self.stdout_lines: list[str] = []
        self.stderr_lines: list[str] = []
        self._changed = threading.Condition()
        # A session of its own: stopping it reaches whatever it started (web processes,
        # speech, a second shell) and nothing of the test runner.
        self.process = subprocess.Popen(argv, env=env, cwd=cwd, stdin=stdin, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, start_new_session=True)
        self._readers = [threading.Thread(target=self._read, args=(self.process.stdout, self.stdout_lines),
                                          daemon=True),
                         threading.Thread(target=self._read, args=(self.process.stderr, self.stderr_lines),
                                          daemon=True)]
        for reader in self._readers:
            reader.start()

    @property
    def pid(self) -> int:
        return self.process.pid

    def _read(self, stream, lines: list[str]) -> None:
        for raw in iter(stream.readline, b""):
            with self._changed:
                lines.append(raw.decode("utf-8", errors="replace").rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def lines(self, stream: str = "any") -> list[str]:
        with self._changed:
            if stream == "stdout":
                return list(self.stdout_lines)
            if stream == "stderr":
                return list(self.stderr_lines)
            return list(self.stdout_lines) + list(self.stderr_lines)

    def output(self, stream: str = "any") -> str:
        return "\n".join(self.lines(stream))

    def wait_for_line(self, pattern: str, stream: str = "any", timeout: float = DEFAULT_TIMEOUT) -> re.Match:
        """Waits for a line (on stdout, stderr or either) in which the regex PATTERN is found."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        seen = 0
        with self._changed:
            while True:
                current = self.lines(stream)
                for line in current[seen:]:
                    match = regex.search(line)
                    if match:
                        return match
                seen = len(current)
                finished = self.process.poll() is not None and not any(r.is_alive() for r in self._readers)
                left = deadline - time.monotonic()
                if finished or left <= 0:
                    state = f"exited with {self.process.returncode}" if finished else "still running"
                    raise TimeoutError(f"no line matching {pattern!r} on {stream} ({state});"
                                       f" output so far:\n{self.output()}")
                self._changed.wait(min(left, 0.2))

    def running(self) -> bool:
        return self.process.poll() is None

    def wait(self, timeout: float = DEFAULT_TIMEOUT) -> int:
        """Waits for the program to end and for its output to be read; returns the exit code."""
        code = self.process.wait(timeout)
        for reader in self._readers:
            reader.join(timeout=5)
        return code

    def signal_group(self, signum: int) -> None:
        try:
            os.killpg(self.process.pid, signum)
        except (ProcessLookupError, PermissionError):
            pass

    def stop(self, grace: float = 3.0) -> int | None:
        """Terminates the program and what it started; kills them after GRACE seconds."""
        if self.process.poll() is None:
            self.signal_group(signal.SIGTERM)
            try:
                self.process.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        # Children that outlive the program stay in its group: end them too.
        self.signal_group(signal.SIGKILL)
        try:
            return self.wait(timeout=5)
        except subprocess.TimeoutExpired:
            return None

    def __enter__(self) -> "Program":
        return self

    def __exit__(self, *exc) -> None:
        self.stop()


class Programs:
    """Starts programs with the run's environment and stops every one of them at the end."""

    def __init__(self):
        self.started: list[Program] = []

    def environment(self, env: dict[str, str | None] | None = None, speech: bool = True) -> dict[str, str]:
        merged = dict(os.environ)
        if not speech:
            merged["ORVIK_E2E_SPEECH"] = "absent"
        for name, value in (env or {}).items():
            if value is None:
                merged.pop(name, None)
            else:
                merged[name] = value
        return merged

    def start(self, argv: Iterable[str | os.PathLike], env: dict[str, str | None] | None = None,
              speech: bool = True, cwd: str | None = None, stdin: int | None = subprocess.DEVNULL) -> Program:
        """Starts ARGV with the run's environment changed by ENV (a value of None removes the
        variable); speech=False makes spd-say absent for it and its children."""
        program = Program([str(a) for a in argv], self.environment(env, speech), cwd, stdin)
        self.started.append(program)
        return program

    def start_shell(self, *args: str, env: dict[str, str | None] | None = None, speech: bool = True,
                    cwd: str | None = None) -> Program:
        """Starts the shell binary under test (orvik-lumeno) with ARGS."""
        return self.start([shell_path(), *args], env=env, speech=speech, cwd=cwd)

    def start_tool(self, name: str, *args: str, env: dict[str, str | None] | None = None,
                   speech: bool = True, cwd: str | None = None) -> Program:
        """Starts an executable of the build tree by name (a test application under tests/tools)."""
        return self.start([find_binary(name), *args], env=env, speech=speech, cwd=cwd)

    def run(self, argv: Iterable[str | os.PathLike], env: dict[str, str | None] | None = None,
            timeout: float = DEFAULT_TIMEOUT, **options: Any) -> Program:
        """Starts ARGV and waits for it to end (stopping it on time-out); returns the Program."""
        program = self.start(argv, env, **options)
        try:
            program.wait(timeout)
        except subprocess.TimeoutExpired:
            program.stop()
            raise TimeoutError(f"{program.argv[0]} did not end within {timeout:g} s;"
                               f" output:\n{program.output()}") from None
        return program

    def stop_all(self) -> None:
        for program in reversed(self.started):
            program.stop()
        self.started.clear()


# --- stand-ins for spd-say, which and xdg-open ----------------------------------------------

def calls(prog: str | None = None) -> list[dict[str, Any]]:
    """Calls of the stand-ins, oldest first: {"prog", "argv", "pid", "time"}."""
    log = env_path("ORVIK_E2E_CALL_LOG")
    if not log.exists():
        return []
    entries = [json.loads(line) for line in log.read_text(encoding="utf-8").splitlines() if line.strip()]
    return [e for e in entries if prog is None or e["prog"] == prog]


def speech_calls() -> list[list[str]]:
    """The argument lists spd-say was started with, oldest first."""
    return [entry["argv"] for entry in calls("spd-say")]


def wait_calls(prog: str, count: int = 1, timeout: float = DEFAULT_TIMEOUT) -> list[dict[str, Any]]:
    return eventually(lambda: (lambda found: found if len(found) >= count else None)(calls(prog)),
                      timeout, what=f"{count} call(s) of {prog}")


def clear_calls() -> None:
    env_path("ORVIK_E2E_CALL_LOG").write_text("")


def set_speech_present(present: bool) -> None:
    """Makes spd-say present or absent for every program of the run, from now on."""
    switch = env_path("ORVIK_E2E_SPEECH_SWITCH")
    if present:
        switch.unlink(missing_ok=True)
    else:
        switch.touch()


# --- the Secret Service ----------------------------------------------------------------------

def _attributes(attributes: dict[str, str]) -> list[str]:
    return [part for pair in attributes.items() for part in pair]


def secret_lookup(**attributes: str) -> str | None:
    """The secret stored under ATTRIBUTES (e.g. service=..., account=...), or None."""
    found = subprocess.run(["secret-tool", "lookup", *_attributes(attributes)], capture_output=True,
                           timeout=10)
    return found.stdout.decode("utf-8") if found.returncode == 0 else None


def secret_store(secret: str, label: str = "e2e", **attributes: str) -> None:
    subprocess.run(["secret-tool", "store", f"--label={label}", *_attributes(attributes)],
                   input=secret.encode("utf-8"), check=True, capture_output=True, timeout=10)


def secret_clear(**attributes: str) -> None:
    subprocess.run(["secret-tool", "clear", *_attributes(attributes)], capture_output=True, timeout=10)
