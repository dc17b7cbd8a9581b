"""A focus gain of the main window runs the signed-out-elsewhere check. The test program
signin-focus-window has the shell's focus hook and no watcher thread, so that whatever answers
a sign-out there is the hook, and a check runs only when the test sends a focus gain."""

import subprocess
import time
from pathlib import Path

import harness
from shell_e2e import START, signin_dir
from signin_e2e import (CLEARS_HERE, RUN_START, SIGNED_OUT_ELSEWHERE, calls_page, gate, loads, marker,
                        own_env, results, signin_lines, wait_loads)


def send(program, line: str) -> None:
    program.process.stdin.write(line.encode() + b"\n")
    program.process.stdin.flush()
    program.wait_for_line(f"^sent {line}$", stream="stdout")


def start_window(programs, tmp_path, folder):
    window = programs.start([harness.find_binary("signin-focus-window"), RUN_START],
                            env=own_env(tmp_path, "focus", folder), stdin=subprocess.PIPE)
    window.wait_for_line("^ready$", stream="stdout")
    return window


def test_a_focus_gain_runs_the_check_and_a_focus_loss_does_not(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    server.set_page("/app/lumeno", calls_page("focus", []))
    window = start_window(programs, tmp_path, folder)
    wait_loads(server, "focus", 1)

    (Path(folder) / "signed-out-at").write_text(f"{int(time.time() * 1000)}\n")
    # Nothing looks at the marker by itself here, and losing the focus does not either.
    time.sleep(3.5)
    send(window, "focus-out")
    time.sleep(1)
    assert SIGNED_OUT_ELSEWHERE not in signin_lines(window)
    assert len(loads(server, "focus")) == 1

    send(window, "focus-in")
    harness.eventually(lambda: SIGNED_OUT_ELSEWHERE in signin_lines(window), 10,
                       what="the focus gain to answer the sign-out")
    first, back = wait_loads(server, "focus", 2)
    assert back["href"] == RUN_START and back["cookie"] == ""

    # The same marker again: taken as seen, nothing more happens.
    send(window, "focus-out")
    send(window, "focus-in")
    time.sleep(1)
    assert signin_lines(window).count(SIGNED_OUT_ELSEWHERE) == 1
    assert len(loads(server, "focus")) == 2


def test_forget_here_takes_the_marker_its_job_wrote_as_seen(server, programs, tmp_path):
    # No check runs here between the job and the command's own steps, so whether the window
    # answers the marker afterwards shows the command's stamp alone.
    folder = signin_dir(tmp_path)
    server.set_page("/app/lumeno", calls_page("focus", [("forget-here", "orvik_signin_forget_here")],
                                              before=gate(server, "focus")))
    window = start_window(programs, tmp_path, folder)
    assert results(server, "focus")["forget-here"] == {"ok": True, "value": False}
    assert marker(folder) is not None
    first, back = wait_loads(server, "focus", 2)
    assert back["href"] == START
    assert signin_lines(window) == ["forget: no record", CLEARS_HERE]

    send(window, "focus-out")
    send(window, "focus-in")
    time.sleep(1)
    assert SIGNED_OUT_ELSEWHERE not in signin_lines(window)
    assert len(loads(server, "focus")) == 2

    # A later sign-out is still answered: the hook was looking.
    signout = programs.run([harness.shell_path(), "--orvik-signout"], env={"ORVIK_SIGNIN_DIR": folder})
    assert signout.process.returncode == 0
    send(window, "focus-out")
    send(window, "focus-in")
    harness.eventually(lambda: SIGNED_OUT_ELSEWHERE in signin_lines(window), 10,
                       what="the focus gain to answer the later sign-out")
    assert wait_loads(server, "focus", 3)[2]["href"] == RUN_START
