"""Signing out everywhere and noticing it: two real shells sharing one sign-in directory and the
run's Secret Service (each with web data of its own), the command-line sign-out, and the watcher
thread's lifetime."""

import time
from pathlib import Path

import pytest

import harness
from shell_e2e import START, invoke_js, page, signin_dir
from signin_e2e import (CLEARS_HERE, REFRESH_TOKEN, RUN_START, SIGNED_OUT_ELSEWHERE, calls_page,
                        clear_record, gate, loads, marker, results, signin_lines, start, store_record,
                        stored_record, threads_named, wait_loads)

SECOND_START = harness.url("/app/second?standalone=1")
WATCH_THREAD = "orvik-signout"
# The watch looks every 1.5 s; this leaves generous room for a loaded machine.
NOTICE_WITHIN = 10
# Long enough for two more looks of the watch.
QUIET_FOR = 3.5


@pytest.fixture(autouse=True)
def no_shared_record():
    clear_record()
    yield
    clear_record()


def start_second_shell(server, programs, tmp_path, folder):
    """Shell b on a page of its own that sets a cookie; returns it once that page has loaded."""
    server.set_page("/app/second", calls_page("b", []))
    second = start(programs, tmp_path, folder, name="b", start_address=SECOND_START)
    wait_loads(server, "b", 1)
    return second


def count(program, line: str) -> int:
    return signin_lines(program).count(line)


def assert_cleared_and_sent_back(server, program, who: str, address: str):
    """PROGRAM noticed the sign-out once, and its page came back on ADDRESS without cookies."""
    harness.eventually(lambda: count(program, SIGNED_OUT_ELSEWHERE) >= 1, NOTICE_WITHIN,
                       what=f"{who} to notice the sign-out")
    first, back = wait_loads(server, who, 2)
    assert first["cookie"] == ""
    assert back["href"] == address
    assert back["cookie"] == "", "the cookie the page set survived the sign-out"
    time.sleep(QUIET_FOR)
    assert count(program, SIGNED_OUT_ELSEWHERE) == 1
    assert len(loads(server, who)) == 2


def test_forget_here_signs_out_everywhere_and_only_the_other_shell_answers_the_marker(
        server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    store_record()
    server.set_api("/api/auth/logout", status=204)
    second = start_second_shell(server, programs, tmp_path, folder)

    server.set_page("/app/lumeno", calls_page("a", [("forget-here", "orvik_signin_forget_here")],
                                              before=gate(server, "a")))
    first = start(programs, tmp_path, folder, name="a")
    assert results(server, "a")["forget-here"] == {"ok": True, "value": True}

    (logout,) = server.requests("/api/auth/logout")
    assert logout["json"] == {"everywhere": True, "refreshToken": REFRESH_TOKEN}
    assert stored_record() is None
    assert marker(folder) is not None

    harness.eventually(lambda: any(load["href"] == START for load in loads(server, "a")), NOTICE_WITHIN,
                       what="a to go to the built-in address")
    assert_cleared_and_sent_back(server, second, "b", SECOND_START)

    # The caller goes to the built-in address and does not answer its own marker afterwards.
    # Only a look of its own watch that falls between the job's marker write and the
    # command's stamp may answer it first: then once, before the caller clears, and the
    # window passes through its start address on the way to the built-in one.
    lines = signin_lines(first)[1:]
    assert [line for line in lines if line != SIGNED_OUT_ELSEWHERE] == ["forget: record removed",
                                                                        CLEARS_HERE]
    answered_first = lines.count(SIGNED_OUT_ELSEWHERE)
    assert answered_first <= 1
    a_loads = loads(server, "a")
    assert a_loads[0]["href"] == RUN_START
    assert a_loads[-1]["href"] == START and a_loads[-1]["cookie"] == ""
    if answered_first:
        assert lines.index(SIGNED_OUT_ELSEWHERE) < lines.index(CLEARS_HERE)
        assert [load["href"] for load in a_loads[1:-1]] in ([], [RUN_START])
    else:
        assert len(a_loads) == 2


def test_plain_forget_is_answered_by_every_running_shell_through_its_watch(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    second = start_second_shell(server, programs, tmp_path, folder)
    server.set_page("/app/lumeno", calls_page("a", [("forget", "orvik_signin_forget")],
                                              before=gate(server, "a")))
    first = start(programs, tmp_path, folder, name="a")
    # Without a record nothing is sent to the server, but the marker still advances.
    assert results(server, "a")["forget"] == {"ok": True, "value": False}
    assert server.requests("/api/auth/logout") == []

    assert_cleared_and_sent_back(server, second, "b", SECOND_START)
    # The calling shell's own watch returns its window to the start address it chose.
    assert_cleared_and_sent_back(server, first, "a", RUN_START)
    # The job's line and the watch's come in either order: the watch may look at the marker
    # before the job has written its line.
    assert sorted(signin_lines(first)[1:]) == sorted(["forget: no record", SIGNED_OUT_ELSEWHERE])


def test_a_sign_out_from_the_command_line_is_noticed_but_an_older_marker_is_not(server, programs,
                                                                                tmp_path):
    folder = signin_dir(tmp_path)
    # A sign-out from before the shell started: taken as seen at start-up, never answered.
    (Path(folder) / "signed-out-at").write_text(f"{int(time.time() * 1000)}\n")
    second = start_second_shell(server, programs, tmp_path, folder)
    time.sleep(QUIET_FOR)
    assert count(second, SIGNED_OUT_ELSEWHERE) == 0

    signout = programs.run([harness.shell_path(), "--orvik-signout"], env={"ORVIK_SIGNIN_DIR": folder})
    assert signout.process.returncode == 0
    assert signout.lines("stdout") == ["shared sign-in: signed out (no record)"]
    assert_cleared_and_sent_back(server, second, "b", SECOND_START)


def test_marker_is_answered_again_after_each_later_sign_out(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    second = start_second_shell(server, programs, tmp_path, folder)
    for turn in (1, 2):
        programs.run([harness.shell_path(), "--orvik-signout"], env={"ORVIK_SIGNIN_DIR": folder})
        harness.eventually(lambda: count(second, SIGNED_OUT_ELSEWHERE) == turn, NOTICE_WITHIN,
                           what=f"sign-out {turn} to be noticed")
    wait_loads(server, "b", 3)


def test_watcher_thread_ends_when_the_main_window_is_closed(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    server.set_page("/signin/keep", calls_page("keep", []))
    # Opens a secondary window (which keeps the shell running), then closes the main window
    # once the test says so.
    server.set_page("/app/lumeno", page(f"""
      report({{kind: 'opened', result: {invoke_js('orvik_open_window',
                                                 {'url': harness.url('/signin/keep'), 'label': 'private-keep'})}}});
      while (!(await fetch('/signin/close-now', {{method: 'POST'}}).then(r => r.ok))) {{
        await new Promise(r => setTimeout(r, 100));
      }}
      {invoke_js('orvik_window_ctl', {'op': 'close'})};
    """))
    shell = start(programs, tmp_path, folder, name="a")
    assert server.wait_report(lambda r: r["kind"] == "opened")["result"] == {"ok": True, "value": None}
    wait_loads(server, "keep", 1)
    assert len(threads_named(shell.pid, WATCH_THREAD)) == 1

    server.set_api("/signin/close-now", status=200, json=True)
    harness.eventually(lambda: threads_named(shell.pid, WATCH_THREAD) == [], NOTICE_WITHIN,
                       what="the watcher thread to end")
    assert shell.running()
