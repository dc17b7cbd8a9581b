"""What the application's access-control tables let pages call, in real windows."""

import json

from commands_page import plan_page
from harness import find_binary, http_origin, shell_path, source_dir, url

PANEL_PATH = "/app/lumeno"
NOT_ALLOWED = "Command {} not allowed by ACL"
ANY = object()


def calls_page(where: str, cases: list[tuple], next_address: str | None = None) -> str:
    plan = {"where": where, "calls": [[name, command] for name, command, *_ in cases], "next": next_address}
    template = (source_dir() / "tests/e2e/fixtures/context/calls.html").read_text(encoding="utf-8")
    return f"<script>window.contextPlan = {json.dumps(plan)};</script>\n{template}"


def mismatches(seen: dict[str, dict], cases: list[tuple]) -> list[str]:
    """Cases are (name, command, expected): a value (ANY for any) when allowed, or an Exception with the text."""
    wrong = []
    for name, command, expected in cases:
        outcome = seen.get(name)
        if outcome is None:
            wrong.append(f"{command}: no report")
        elif isinstance(expected, Exception):
            if outcome["ok"] or outcome["error"] != str(expected):
                wrong.append(f"{command}: expected error {str(expected)!r}, got {outcome}")
        elif not outcome["ok"] or (expected is not ANY and outcome["value"] != expected):
            wrong.append(f"{command}: expected value {expected!r}, got {outcome}")
    return wrong


def page_outcomes(server, where: str) -> dict[str, dict]:
    server.wait_report(lambda r: r["kind"] == "calls-done" and r["where"] == where, timeout=30)
    prefix = where + ":"
    return {r["name"][len(prefix):]: r for r in server.reports()
            if isinstance(r, dict) and str(r.get("name", "")).startswith(prefix)}


def refused(command: str) -> Exception:
    return Exception(NOT_ALLOWED.format(command))


PANEL_CASES = [
    ("title", "plugin:window|title", "Lumeno"),
    ("is-maximized", "plugin:window|is_maximized", ANY),
    ("framework-version", "plugin:app|framework_version", ANY),
    ("close", "plugin:window|close", refused("plugin:window|close")),
    ("set-size", "plugin:window|set_size", refused("plugin:window|set_size")),
    ("create-webview-window", "plugin:webview|create_webview_window",
     refused("plugin:webview|create_webview_window")),
    ("app-hide", "plugin:app|app_hide", refused("plugin:app|app_hide")),
    ("tray-new", "plugin:tray|new", Exception("plugin tray not found")),
    ("tiro-devtools", "tiro_devtools", Exception("Command tiro_devtools not found")),
]

HTTP_PAGE_CASES = [
    ("title", "plugin:window|title", refused("plugin:window|title")),
    ("tts-available", "tts_available", refused("tts_available")),
]


def test_main_window_may_call_the_granted_commands_on_the_panel_and_none_on_an_http_page(server, programs):
    server.set_page(PANEL_PATH, calls_page("panel", PANEL_CASES, http_origin() + "/context/http-page"))
    server.set_page("/context/http-page", calls_page("http", HTTP_PAGE_CASES))
    programs.start([shell_path()], env={"ORVIK_SHARED_SIGNIN": "0", "LANG": "C", "LC_ALL": None,
                                        "LC_MESSAGES": None, "LANGUAGE": None})
    assert mismatches(page_outcomes(server, "panel"), PANEL_CASES) == []
    assert mismatches(page_outcomes(server, "http"), HTTP_PAGE_CASES) == []


STUB_MAIN_CASES = [
    ("tts-available", "tts_available", True),
    ("title", "plugin:window|title", "main"),
    ("close", "plugin:window|close", refused("plugin:window|close")),
    ("tray-new", "plugin:tray|new", Exception("plugin tray not found")),
    ("tiro-devtools", "tiro_devtools", Exception("Command tiro_devtools not found")),
]
STUB_GAME_CASES = [(name, command, refused(command)) for name, command, _ in STUB_MAIN_CASES]


def stub_reports(server, label: str) -> list[dict]:
    server.wait_report(lambda r: r["window"] == label and r["kind"] == "done", timeout=30)
    return [r for r in server.reports() if isinstance(r, dict) and r.get("window") == label]


def test_stub_page_is_local_and_allowed_only_in_a_permitted_window(server, programs):
    # The shell opens the stub page only for an address that does not begin with "http", which its
    # start-up never produces; a test program opens it with the application's own context.
    calls = [[name, command] for name, command, _ in STUB_MAIN_CASES]
    programs.start([find_binary("context-stub-window"), url("/__control/report"), json.dumps(calls),
                    "main", "orvik-game"])
    main = stub_reports(server, "main")
    page = next(r for r in main if r.get("kind") == "page")
    assert page["href"].startswith("app://localhost/")
    assert page["body"].strip() == ""
    assert page["api"] == "object"
    assert mismatches({r["name"]: r for r in main if "name" in r}, STUB_MAIN_CASES) == []
    game = stub_reports(server, "orvik-game")
    assert mismatches({r["name"]: r for r in game if "name" in r}, STUB_GAME_CASES) == []


# Labels as orvik_open_window keeps them (only letters, digits, "_" and "-" are given here), and
# whether the capability's window patterns let the window's pages call commands.
WINDOW_LABELS = [("orvik-battle-1", True), ("orvik-battle-", True), ("private-x", True),
                 ("Main", False), ("main2", False), ("orvik-battle", False), ("privatex", False)]


def label_cases(label: str, allowed: bool) -> list[tuple]:
    cases = [("title", "plugin:window|title", label), ("tts-available", "tts_available", ANY)]
    return cases if allowed else [(name, command, refused(command)) for name, command, _ in cases]


def test_secondary_windows_may_call_commands_only_under_a_permitted_label(server, programs):
    opens = []
    for label, allowed in WINDOW_LABELS:
        path = "/context/label/" + label
        server.set_page(path, calls_page(label, label_cases(label, allowed)))
        opens.append((label, "orvik_open_window", {"url": url(path), "label": label, "title": label}))
    server.set_page(PANEL_PATH, plan_page("opener", opens))
    programs.start([shell_path()], env={"ORVIK_SHARED_SIGNIN": "0"})
    opened = page_outcomes(server, "opener")
    assert {name: o["ok"] for name, o in opened.items()} == {label: True for label, _ in WINDOW_LABELS}
    wrong = {label: mismatches(page_outcomes(server, label), label_cases(label, allowed))
             for label, allowed in WINDOW_LABELS}
    assert {label: found for label, found in wrong.items() if found} == {}
