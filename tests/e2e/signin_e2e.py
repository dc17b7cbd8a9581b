"""Helpers of the sign-in end-to-end tests (test_signin*.py): shells that share one sign-in
directory and the run's Secret Service but keep web data of their own, panel pages that run
sign-in commands and report what they saw, and the shared record as other shells see it."""

from __future__ import annotations

import contextlib
import json
import os
import signal
import subprocess
from pathlib import Path
from typing import Any, Iterator

import harness
from shell_e2e import START, shell_env

VAULT = {"service": "ir.orvik.desktop.signin", "account": "shared"}
LOG_PREFIX = "[orvik-signin] "
SIGNED_OUT_ELSEWHERE = "signed out elsewhere: clearing this app's cookies and showing the sign-in wall"
CLEARS_HERE = "forget: this app clears its cookies now"
# A start address of the panel's host that is not the built-in one: pages run their commands
# only there, so a window sent back to the built-in address (or reloaded) stays quiet.
RUN_START = START + "&run=1"

REFRESH_TOKEN = "refresh-token-0123456789abcdef"
TICKET = "ticket-0123456789abcdef"


def stored_record() -> dict[str, Any] | None:
    """The shared record in the Secret Service, parsed, or None."""
    secret = harness.secret_lookup(**VAULT)
    return None if secret is None else json.loads(secret)


def store_record(user_id: str = "user-1", refresh_token: str = REFRESH_TOKEN) -> str:
    secret = json.dumps({"v": 1, "user_id": user_id, "refresh_token": refresh_token,
                         "updated_at": 1}, separators=(",", ":"))
    harness.secret_store(secret, **VAULT)
    return secret


def clear_record() -> None:
    harness.secret_clear(**VAULT)


@contextlib.contextmanager
def secret_service_stopped() -> Iterator[int]:
    """The run's Secret Service stopped (SIGSTOP) inside the block: still on the bus and taking
    calls, answering none, as a hung keyring does. Yields its process id."""
    # The bus daemon answers this itself, so it works whatever state the service is in.
    found = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                            "string:org.freedesktop.secrets"],
                           capture_output=True, text=True, check=True, timeout=10)
    pid = int(found.stdout.split("uint32")[1].split()[0])
    os.kill(pid, signal.SIGSTOP)
    try:
        yield pid
    finally:
        os.kill(pid, signal.SIGCONT)


def marker(signin_dir: str) -> int | None:
    path = Path(signin_dir) / "signed-out-at"
    return int(path.read_text()) if path.exists() else None


def own_env(tmp_path: Path, name: str, signin_dir: str, signin: bool = True,
            env: dict[str, str | None] | None = None) -> dict[str, str | None]:
    """A shell NAME with the shared sign-in in SIGNIN_DIR, and web data of its own."""
    data = tmp_path / f"shell-{name}"
    merged: dict[str, str | None] = {
        "ORVIK_SIGNIN_DIR": signin_dir,
        "XDG_DATA_HOME": str(data / "data"),
        "XDG_CACHE_HOME": str(data / "cache"),
    }
    merged.update(env or {})
    return shell_env(merged, signin=signin)


def start(programs, tmp_path: Path, signin_dir: str, name: str = "a", start_address: str = RUN_START,
          signin: bool = True, env: dict[str, str | None] | None = None):
    return programs.start([harness.shell_path(), start_address],
                          env=own_env(tmp_path, name, signin_dir, signin, env))


def signin_lines(program) -> list[str]:
    return [line[len(LOG_PREFIX):] for line in program.lines("stderr") if line.startswith(LOG_PREFIX)]


def calls_page(who: str, calls: list[tuple], parallel: bool = False, set_cookie: bool = True,
               before: str = "") -> str:
    """A panel page that reports each load ({kind: 'load', who, href, cookie}), sets a cookie
    of its own, and, only when opened with run=1, runs CALLS ((name, cmd, args) in order, or
    all at once) and reports {kind: 'calls', who, results: {name: {ok, value | error}}}."""
    plan = [[c[0], c[1], c[2] if len(c) > 2 else {}] for c in calls]
    return f"""<!doctype html><html><head><meta charset="utf-8">
<script src="/harness/report.js"></script></head><body><script>
(async function () {{
  const who = {json.dumps(who)};
  await report({{kind: 'load', who, href: location.href, cookie: document.cookie}});
  if ({json.dumps(set_cookie)}) document.cookie = 'probe-' + who + '=1; path=/; max-age=3600; secure';
  if (!new URLSearchParams(location.search).has('run')) return;
  {before}
  async function call([name, cmd, args]) {{
    try {{
      const value = await window.__NATIVE__.core.invoke(cmd, args);
      return [name, {{ok: true, value: value === undefined ? null : value}}];
    }} catch (e) {{
      return [name, {{ok: false, error: String(e && e.message !== undefined ? e.message : e)}}];
    }}
  }}
  const plan = {json.dumps(plan)};
  let results;
  if ({json.dumps(parallel)}) {{
    results = await Promise.all(plan.map(call));
  }} else {{
    results = [];
    for (const step of plan) results.push(await call(step));
  }}
  report({{kind: 'calls', who, results: Object.fromEntries(results)}});
}})();
</script></body></html>"""


def gate(server, who: str) -> str:
    """A script line (for calls_page's BEFORE) that lets the page's commands run on its first
    load only, so a window sent back to a run=1 address stays quiet."""
    server.set_api(f"/signin/gate/{who}", harness.reply(json=True), harness.reply(json=False))
    return (f"if (!(await fetch('/signin/gate/{who}', {{method: 'POST'}}).then(r => r.json())))"
            " return;")


def results(server, who: str, timeout: float = 30) -> dict[str, dict]:
    return server.wait_report(lambda r: r["kind"] == "calls" and r["who"] == who, timeout=timeout)["results"]


def loads(server, who: str) -> list[dict]:
    return [r for r in server.reports() if isinstance(r, dict) and r.get("kind") == "load"
            and r.get("who") == who]


def wait_loads(server, who: str, count: int, timeout: float = 30) -> list[dict]:
    return harness.eventually(lambda: (lambda found: found if len(found) >= count else None)(loads(server, who)),
                              timeout, what=f"{count} load(s) of {who}'s page")


def session_reply(user_id: str = "user-1", refresh_token: str = REFRESH_TOKEN) -> dict[str, Any]:
    return harness.reply(json={"user": {"id": user_id}, "token": "access-from-session",
                               "refreshToken": refresh_token})


def ticket_reply(ticket: str = TICKET) -> dict[str, Any]:
    return harness.reply(json={"ticket": ticket})


def threads_named(pid: int, name: str) -> list[int]:
    found = []
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            if (task / "comm").read_text().strip() == name:
                found.append(int(task.name))
        except OSError:
            continue
    return found
