"""Fixture pages for the own commands: a page that runs a plan of commands and reports each
outcome, and helpers to read those outcomes back from the run's server."""

from __future__ import annotations

import json
from typing import Any

PANEL_PATH = "/app/lumeno"
NOT_ALLOWED = "Command {} not allowed by ACL"


def page(script: str = "", plan: dict[str, Any] | None = None, head: str = "") -> str:
    """An HTML page with the reporting helpers, an optional command plan and SCRIPT."""
    parts = ["<!doctype html><html><head><meta charset='utf-8'>", head,
             "<script src='/harness/report.js'></script></head><body>"]
    if plan is not None:
        parts.append(f"<script>window.commandPlan = {json.dumps(plan)};</script>")
        parts.append("<script src='/commands/calls.js'></script>")
    if script:
        parts.append(f"<script>{script}</script>")
    parts.append("</body></html>")
    return "".join(parts)


def plan_page(where: str, calls: list[tuple], reload_when: str | None = None, script: str = "",
              listen: list[str] | None = None) -> str:
    """A page that listens for the events LISTEN, calls each (name, cmd[, args]) in order and then
    reports calls-done; with RELOAD_WHEN it reloads itself once the server serves that path."""
    plan = {"where": where, "calls": [[c[0], c[1], c[2] if len(c) > 2 else {}] for c in calls]}
    if reload_when:
        plan["reload_when"] = reload_when
    if listen:
        plan["listen"] = listen
    return page(script=script, plan=plan)


def outcomes(server, where: str, timeout: float = 30) -> dict[str, dict]:
    """name -> {ok, value | error} for the plan run at WHERE, once it has finished."""
    server.wait_report(lambda r: r["kind"] == "calls-done" and r["where"] == where, timeout=timeout)
    prefix = where + ":"
    return {r["name"][len(prefix):]: r for r in server.reports()
            if isinstance(r, dict) and str(r.get("name", "")).startswith(prefix)}


def value(outcome: dict) -> Any:
    assert outcome["ok"], f"expected a value, got the error {outcome.get('error')!r}"
    return outcome["value"]


def error(outcome: dict) -> str:
    assert not outcome["ok"], f"expected an error, got the value {outcome.get('value')!r}"
    return outcome["error"]


# The shell with the shared sign-in off: no secret store or sign-in server is involved.
SHELL_ENV = {"ORVIK_SHARED_SIGNIN": "0"}


def events(server, where: str, event: str) -> list:
    """Payloads of EVENT heard by the page at WHERE, in order."""
    return [r["payload"] for r in server.reports()
            if isinstance(r, dict) and r.get("kind") == "event" and r.get("where") == where
            and r.get("event") == event]
