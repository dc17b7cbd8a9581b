"""The shell's main window: where it opens, how, with which title, and what start-up decided
before the framework took over."""

import os
import signal
import time
from pathlib import Path

import pytest

import harness
from shell_e2e import (ENGLISH_TITLE, GLOBALS_JS, PERSIAN_TITLE, START, START_PATH, command_of,
                       environment_of, invoke_js, page, process_children, shell_env, signin_dir,
                       start_shell)
from signin_e2e import threads_named

WINDOW_STATE_JS = f"""
  const state = {GLOBALS_JS};
  state.maximized = {invoke_js('plugin:window|is_maximized')};
  state.visible = {invoke_js('plugin:window|is_visible')};
  state.size = {invoke_js('plugin:window|inner_size')};
  state.title = {invoke_js('plugin:window|title')};
  report(Object.assign({{kind: 'window'}}, state));
"""


def test_main_window_opens_maximized_and_visible_on_the_start_address(server, programs):
    server.set_page(START_PATH, page(WINDOW_STATE_JS))
    start_shell(programs)
    state = server.wait_report(lambda r: r["kind"] == "window")
    assert state["href"] == START
    assert state["top"] is True
    assert state["maximized"] == {"ok": True, "value": True}
    assert state["visible"] == {"ok": True, "value": True}
    # Without a window manager nothing resizes it: this is its un-maximized size.
    assert state["size"]["value"] == {"width": 1280, "height": 800}
    assert state["title"]["value"] == ENGLISH_TITLE


def test_main_window_cannot_be_made_smaller_than_its_minimum(server, programs):
    server.set_page(START_PATH, page(f"""
      const resized = {invoke_js('orvik_window_ctl', {'op': 'size', 'width': 320, 'height': 240})};
      await new Promise(r => setTimeout(r, 500));
      report({{kind: 'small', resized, size: {invoke_js('plugin:window|inner_size')}}});
    """))
    start_shell(programs)
    small = server.wait_report(lambda r: r["kind"] == "small")
    assert small["resized"] == {"ok": True, "value": None}
    assert small["size"]["value"] == {"width": 480, "height": 360}


@pytest.mark.parametrize("env, title", [
    ({"LANG": "fa_IR.UTF-8"}, PERSIAN_TITLE),
    ({"LANG": "en_US.UTF-8"}, ENGLISH_TITLE),
    ({"LANG": "en_US.UTF-8", "LANGUAGE": "fa:en"}, PERSIAN_TITLE),
    ({"LANG": "fa_IR.UTF-8", "LC_ALL": "C", "LANGUAGE": "fa"}, ENGLISH_TITLE),
    ({"LANG": None}, ENGLISH_TITLE),
], ids=["fa", "en", "language-list", "c-locale", "no-locale"])
def test_window_title_follows_the_locale(server, programs, env, title):
    server.set_page(START_PATH, page(f"report({{kind: 'title', title: {invoke_js('plugin:window|title')}}});"))
    start_shell(programs, env=env)
    assert server.wait_report(lambda r: r["kind"] == "title")["title"] == {"ok": True, "value": title}


@pytest.mark.parametrize("env, boot_lang", [
    ({"LANG": "fa_IR.UTF-8"}, "fa"),
    ({"LANG": "fa_IR.UTF-8", "LC_ALL": "de_DE.UTF-8"}, "de"),
    ({"LANG": "C.UTF-8"}, ""),
], ids=["fa", "lc-all-first", "c-locale"])
def test_page_gets_the_start_address_and_the_boot_language(server, programs, env, boot_lang):
    server.set_page(START_PATH, page(f"report(Object.assign({{kind: 'globals'}}, {GLOBALS_JS}));"))
    start_shell(programs, env=env)
    seen = server.wait_report(lambda r: r["kind"] == "globals")
    assert seen["panel_url"] == START
    assert seen["boot_lang"] == boot_lang
    assert seen["desktop"] is True and seen["guard"] is True and seen["scope_target"] == "function"


@pytest.mark.parametrize("argument, expected", [
    (harness.alt_origin() + "/app/other?x=1", harness.alt_origin() + "/app/other?x=1"),
    ("HTTPS://127.0.0.1/APP/Lumeno?Q=1", harness.url("/APP/Lumeno?Q=1")),
    # The URL parser drops leading blanks and controls and every tab or line feed.
    ("\t " + harness.alt_origin() + "/app/other?x=1", harness.alt_origin() + "/app/other?x=1"),
    (" ht\ntps://127.0.0.1/app/other", harness.url("/app/other")),
    (harness.http_origin() + "/app/other", START),
    ("https://localhost/app/other", START),
    ("--help", START),
    ("--orvik-signout=1", START),
], ids=["other-port-and-path", "capitals", "leading-blanks", "line-feed-in-scheme", "http-ignored", "other-host-ignored", "help", "switch-with-value"])
def test_first_argument_replaces_the_start_address_only_on_the_panel_host(server, programs, argument,
                                                                         expected):
    reporting = page(f"report(Object.assign({{kind: 'globals'}}, {GLOBALS_JS}));")
    for path in ("/app/other", "/APP/Lumeno", START_PATH):
        server.set_page(path, reporting)
    start_shell(programs, args=[argument])
    seen = server.wait_report(lambda r: r["kind"] == "globals")
    # The window opens the address as given; the page's URL shows it as the parser writes it.
    assert seen["href"] == expected
    assert seen["panel_url"] == (argument if expected != START else START)


def test_shared_signin_off_logs_start_off_and_opens_the_start_address(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    shell = start_shell(programs, env={"ORVIK_SHARED_SIGNIN": " 0\n", "ORVIK_SIGNIN_DIR": folder})
    shell.wait_for_line(r"^\[orvik-signin\] start: off$", stream="stderr")
    assert server.wait_report(lambda r: r["kind"] == "panel")["href"] == START
    # No watch: a sign-out elsewhere goes unanswered, and no watcher thread exists.
    (Path(folder) / "signed-out-at").write_text(f"{int(time.time() * 1000)}\n")
    time.sleep(3.5)
    assert threads_named(shell.pid, "orvik-signout") == []
    assert [line for line in shell.lines("stderr") if line.startswith("[orvik-signin]")] == [
        "[orvik-signin] start: off"]
    assert len([r for r in server.reports() if r.get("kind") == "panel"]) == 1
    assert server.requests("/api/auth/refresh") == []


def web_processes(shell):
    return [pid for pid in process_children(shell.pid) if "WebKitWebProcess" in command_of(pid)]


@pytest.mark.parametrize("given, expected", [
    ({}, {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"}),
    ({"WEBKIT_DISABLE_DMABUF_RENDERER": "0", "WEBKIT_DISABLE_COMPOSITING_MODE": ""},
     {"WEBKIT_DISABLE_DMABUF_RENDERER": "0", "WEBKIT_DISABLE_COMPOSITING_MODE": ""}),
], ids=["unset-become-1", "set-kept"])
def test_webkit_defaults_reach_the_web_processes(server, programs, given, expected):
    env = {"WEBKIT_DISABLE_DMABUF_RENDERER": None, "WEBKIT_DISABLE_COMPOSITING_MODE": None, **given}
    shell = start_shell(programs, env=env)
    server.wait_report(lambda r: r["kind"] == "panel")
    processes = harness.eventually(lambda: web_processes(shell), what="a WebKit web process")
    for pid in processes:
        seen = environment_of(pid)
        assert {name: seen.get(name) for name in expected} == expected


def session_members(session_id):
    members = []
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                fields = (entry / "stat").read_text().rpartition(")")[2].split()
            except OSError:
                continue
            if int(fields[3]) == session_id and fields[0] != "Z":
                members.append(int(entry.name))
    return members


def test_closing_the_main_window_ends_the_shell_and_its_web_processes(server, programs):
    server.set_page(START_PATH, page(f"""
      report({{kind: 'closing'}});
      await new Promise(r => setTimeout(r, 200));
      {invoke_js('orvik_window_ctl', {'op': 'close'})};
    """))
    shell = start_shell(programs)
    server.wait_report(lambda r: r["kind"] == "closing")
    assert shell.wait(timeout=15) == 0
    harness.eventually(lambda: session_members(shell.pid) == [], timeout=10,
                       what="the shell's processes to end")


def test_an_argument_that_is_not_utf8_ends_the_shell_before_any_window(server, programs):
    # No core file of the abort is left behind.
    shell = programs.run(["prlimit", "--core=0", "--", harness.shell_path(), START, os.fsdecode(b"caf\xe9")],
                         env={"ORVIK_SHARED_SIGNIN": "0"}, timeout=30)
    assert shell.process.returncode == -signal.SIGABRT
    assert any("not valid UTF-8" in line for line in shell.lines("stderr"))
    assert not any(line.startswith("[orvik-signin]") for line in shell.lines("stderr"))
    assert server.requests(START_PATH) == []


def test_closed_standard_streams_are_reopened_before_anything_takes_their_numbers(server, programs):
    # With standard error closed, the display connection would get its number and the sign-in
    # line "start: off" would be written into the X11 protocol stream.
    server.set_page(START_PATH, page(f"report({{kind: 'streams', title: {invoke_js('plugin:window|title')}}});"))
    shell = programs.start(["/bin/sh", "-c", 'exec "$0" "$@" <&- >&- 2>&-', harness.shell_path()],
                           env=shell_env())
    assert server.wait_report(lambda r: r["kind"] == "streams")["title"] == {"ok": True, "value": ENGLISH_TITLE}
    assert [os.readlink(f"/proc/{shell.pid}/fd/{fd}") for fd in (0, 1, 2)] == ["/dev/null"] * 3


def test_a_framework_that_cannot_be_built_ends_the_shell_with_its_fatal_message(server, programs):
    # Without a display GTK cannot start: the build of the application fails.
    shell = programs.run(["prlimit", "--core=0", "--", harness.shell_path()],
                         env=shell_env({"DISPLAY": None, "WAYLAND_DISPLAY": None}), timeout=30)
    assert shell.process.returncode == -signal.SIGABRT
    fatal = [line for line in shell.lines("stderr") if "orvik desktop shell" in line]
    assert len(fatal) == 1 and fatal[0].startswith("error while running orvik desktop shell: "), shell.output()
    assert len(fatal[0]) > len("error while running orvik desktop shell: ")
    assert server.requests(START_PATH) == []
