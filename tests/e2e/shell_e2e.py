"""Helpers of the shell's end-to-end tests (test_shell*.py): starting orvik-lumeno with a known
locale and sign-in switch, and panel pages that report what they see."""

from __future__ import annotations

import json
from pathlib import Path

import harness

START_PATH = "/app/lumeno"
START_QUERY = "standalone=1&sv=1.0.0.3"
START = harness.url(f"{START_PATH}?{START_QUERY}")

PERSIAN_TITLE = "\u067e\u0646\u0644 \u0644\u0648\u0645\u0646\u0648"
ENGLISH_TITLE = "Lumeno"

LOCALE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


def shell_env(env: dict[str, str | None] | None = None, signin: bool = False) -> dict[str, str | None]:
    """An English locale and the shared sign-in off, unless ENV says otherwise."""
    merged: dict[str, str | None] = {name: None for name in LOCALE_VARIABLES}
    merged["LANG"] = "en_US.UTF-8"
    if not signin:
        merged["ORVIK_SHARED_SIGNIN"] = "0"
    merged.update(env or {})
    return merged


def start_shell(programs, args=(), env=None, signin=False, speech=True):
    return programs.start([harness.shell_path(), *args], env=shell_env(env, signin), speech=speech)


def page(script: str, head: str = "") -> str:
    """An HTML page with the report helpers, running SCRIPT (an async function body)."""
    return f"""<!doctype html><html><head><meta charset="utf-8">
<script src="/harness/report.js"></script>{head}</head><body>
<script>
(async function () {{
  try {{ {script} }} catch (e) {{ report({{kind: 'page-error', message: String(e)}}); }}
}})();
</script></body></html>"""


# What the page sees of the shell: the boot globals and the bridge's marks.
GLOBALS_JS = """({
  href: location.href,
  top: window.top === window,
  panel_url: window.__OV_PANEL_URL === undefined ? null : window.__OV_PANEL_URL,
  boot_lang: window.__OV_BOOT_LANG === undefined ? null : window.__OV_BOOT_LANG,
  desktop: window.__ORVIK_DESKTOP__ === true,
  guard: window.__OV_SCOPE_GUARD__ === true,
  scope_target: typeof window.__ovScopeTarget,
})"""


def invoke_js(cmd: str, args: dict | None = None) -> str:
    """A script expression that awaits a command and gives {ok, value} or {ok, error}."""
    return (f"(await window.__NATIVE__.core.invoke({json.dumps(cmd)}, {json.dumps(args or {})})"
            ".then(v => ({ok: true, value: v === undefined ? null : v}),"
            " e => ({ok: false, error: String(e)})))")


def process_children(pid: int) -> list[int]:
    """Every descendant of PID."""
    children: dict[int, list[int]] = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rpartition(")")[2].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry.name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def environment_of(pid: int) -> dict[str, str]:
    raw = Path(f"/proc/{pid}/environ").read_bytes()
    pairs = (item.decode(errors="replace").partition("=") for item in raw.split(b"\0") if item)
    return {name: value for name, _, value in pairs}


def command_of(pid: int) -> str:
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def signin_dir(tmp_path: Path) -> str:
    folder = tmp_path / "signin"
    folder.mkdir(mode=0o700, exist_ok=True)
    return str(folder)

