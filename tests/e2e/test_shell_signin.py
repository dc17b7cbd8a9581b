"""The shell and the shared sign-in: the two command-line modes against the real Secret Service,
and the start-up hand-off against the fake sign-in server."""

import json
import os
import signal
import subprocess
import time

import pytest

import harness
from shell_e2e import START, start_shell

VAULT = {"service": "ir.orvik.desktop.signin", "account": "shared"}
REFRESH_TOKEN = "refresh-token-0123456789"
RECORD = json.dumps({"v": 1, "user_id": "user_1", "refresh_token": REFRESH_TOKEN, "updated_at": 1000},
                    separators=(",", ":"))


@pytest.fixture
def signin_dir(tmp_path):
    folder = tmp_path / "signin"
    folder.mkdir(mode=0o700)
    harness.secret_clear(**VAULT)
    yield folder
    harness.secret_clear(**VAULT)


def stored_tokens():
    """The refresh tokens of every secret-store item under the shared record's attributes (the
    item seeded by secret-tool carries another schema name, so the shell's write may sit beside
    it rather than replace it)."""
    found = subprocess.run(["secret-tool", "search", "--all", "--unlock",
                            *[part for pair in VAULT.items() for part in pair]],
                           capture_output=True, timeout=10)
    tokens = []
    for line in found.stdout.decode("utf-8", errors="replace").splitlines():
        if line.startswith("secret = "):
            try:
                tokens.append(json.loads(line[len("secret = "):])["refresh_token"])
            except (ValueError, KeyError, TypeError):
                pass
    return tokens


def run_mode(programs, signin_dir, *args, env=None):
    merged = {"ORVIK_SIGNIN_DIR": str(signin_dir), **(env or {})}
    done = programs.run([harness.shell_path(), *args], env=merged, timeout=30)
    return done.process.returncode, done.lines("stdout"), done.lines("stderr")


@pytest.mark.parametrize("stored, signin_switch, line", [
    (False, None, "shared sign-in: signed out"),
    (True, None, "shared sign-in: signed in"),
    (True, "0", "shared sign-in: signed in"),
], ids=["no-record", "record", "switch-off"])
def test_state_mode_reports_the_shared_record(programs, signin_dir, stored, signin_switch, line):
    if stored:
        harness.secret_store(RECORD, **VAULT)
    code, out, err = run_mode(programs, signin_dir, "--orvik-signin-state",
                              env={"ORVIK_SHARED_SIGNIN": signin_switch})
    assert (code, out, err) == (0, [line], [])


def run_mode_redirected(programs, signin_dir, redirect, *args, env=None):
    """The mode started by a shell with REDIRECT applied to its standard streams."""
    merged = {"ORVIK_SIGNIN_DIR": str(signin_dir), **(env or {})}
    done = programs.run(["/bin/sh", "-c", 'exec "$0" "$@" ' + redirect, harness.shell_path(), *args],
                        env=merged, timeout=30)
    return done.process.returncode, done.lines("stdout"), done.lines("stderr")


@pytest.mark.parametrize("mode, stored", [("--orvik-signin-state", True), ("--orvik-signout", False)],
                         ids=["state", "signout"])
@pytest.mark.parametrize("redirect, reason", [(">&-", "Bad file descriptor"),
                                              (">/dev/full", "No space left on device")],
                         ids=["stdout-closed", "stdout-full"])
def test_a_mode_whose_line_cannot_reach_standard_output_fails(programs, signin_dir, mode, stored,
                                                              redirect, reason):
    # A closed standard output fails like a failed write: /dev/null stands in its number only so
    # that nothing opened on the way takes it.
    if stored:
        harness.secret_store(RECORD, **VAULT)
    code, _, err = run_mode_redirected(programs, signin_dir, redirect, mode)
    assert (code, err) == (-signal.SIGABRT, [f"failed printing to stdout: {reason}"])
    # The work is done before the line; it stays done.
    assert harness.secret_lookup(**VAULT) == (RECORD if stored else None)
    if mode == "--orvik-signout":
        assert (signin_dir / "signed-out-at").exists()


def test_a_failed_sign_out_with_standard_error_closed_fails_too(programs, signin_dir):
    no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + str(signin_dir / "no-bus")}
    assert run_mode_redirected(programs, signin_dir, "2>&-", "--orvik-signout", env=no_bus) == (
        -signal.SIGABRT, [], [])


def test_a_secret_that_is_no_record_reads_as_signed_out(programs, signin_dir):
    harness.secret_store('{"v":2,"user_id":"u","refresh_token":"x"}', **VAULT)
    assert run_mode(programs, signin_dir, "--orvik-signin-state")[:2] == (0, ["shared sign-in: signed out"])


@pytest.mark.parametrize("args", [("--orvik-signout", "--orvik-signin-state"),
                                  ("--orvik-signin-state", "x", "--orvik-signout")],
                         ids=["signout-first", "state-first"])
def test_both_switches_print_only_the_state_and_sign_nothing_out(server, programs, signin_dir, args):
    harness.secret_store(RECORD, **VAULT)
    code, out, err = run_mode(programs, signin_dir, *args)
    assert (code, out, err) == (0, ["shared sign-in: signed in"], [])
    assert harness.secret_lookup(**VAULT) == RECORD
    assert server.requests("/api/auth/logout") == []
    assert not (signin_dir / "signed-out-at").exists()


def test_sign_out_mode_removes_the_record_everywhere(server, programs, signin_dir):
    harness.secret_store(RECORD, **VAULT)
    server.set_api("/api/auth/logout", status=200, json={})
    code, out, err = run_mode(programs, signin_dir, "--orvik-signout")
    assert (code, out, err) == (0, ["shared sign-in: signed out (record removed)"], [])
    assert harness.secret_lookup(**VAULT) is None
    logout = server.requests("/api/auth/logout")
    assert [r["body"] for r in logout] == [json.dumps({"everywhere": True, "refreshToken": REFRESH_TOKEN},
                                                      separators=(",", ":"))]
    first_marker = int((signin_dir / "signed-out-at").read_text())

    code, out, err = run_mode(programs, signin_dir, "--orvik-signout")
    assert (code, out, err) == (0, ["shared sign-in: signed out (no record)"], [])
    assert len(server.requests("/api/auth/logout")) == 1
    assert int((signin_dir / "signed-out-at").read_text()) > first_marker
    assert not (signin_dir / "device.lock").exists()


def test_sign_out_mode_reports_a_lock_held_elsewhere_as_busy(programs, signin_dir):
    harness.secret_store(RECORD, **VAULT)
    (signin_dir / "device.lock").write_text(f"{os.getpid()}\n")
    started = time.monotonic()
    code, out, err = run_mode(programs, signin_dir, "--orvik-signout")
    assert (code, out, err) == (2, [], ["shared sign-in: sign-out failed (busy)"])
    assert time.monotonic() - started >= 2.5
    assert harness.secret_lookup(**VAULT) == RECORD


def test_modes_without_a_secret_service(programs, signin_dir):
    no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + str(signin_dir / "no-bus")}
    assert run_mode(programs, signin_dir, "--orvik-signin-state", env=no_bus) == (
        0, ["shared sign-in: signed out"], [])
    assert run_mode(programs, signin_dir, "--orvik-signout", env=no_bus) == (
        2, [], ["shared sign-in: sign-out failed (no-vault)"])


def test_a_shared_record_opens_the_hand_off_and_the_page_keeps_the_start_address(server, programs,
                                                                                 signin_dir):
    harness.secret_store(RECORD, **VAULT)
    server.set_api("/api/auth/refresh", status=200,
                   json={"token": "access-token-1", "refreshToken": "rotated-refresh-token-1"})
    server.set_api("/api/sso/ticket", status=200, json={"ticket": "ticket-0123456789abcdef"})
    shell = start_shell(programs, env={"ORVIK_SIGNIN_DIR": str(signin_dir)}, signin=True)
    shell.wait_for_line(r"^\[orvik-signin\] start: shared session \u2192 ticket hand-off$", stream="stderr")
    handoff = server.wait_requests("/api/sso/session")[0]
    assert handoff["query"] == "ticket=ticket-0123456789abcdef&next=%2Fapp%2Flumeno%3Fstandalone%3D1%26sv%3D1.0.0.3"
    # The hand-off leads to the panel, whose boot global is the start address, not the hand-off.
    panel = server.wait_report(lambda r: r["kind"] == "panel")
    assert panel["href"] == START and panel["panel_url"] == START
    assert "rotated-refresh-token-1" in stored_tokens()


def test_without_a_record_the_page_signs_in_by_itself(server, programs, signin_dir):
    shell = start_shell(programs, env={"ORVIK_SIGNIN_DIR": str(signin_dir)}, signin=True)
    shell.wait_for_line(r"^\[orvik-signin\] start: own sign-in \(no-record\)$", stream="stderr")
    assert server.wait_report(lambda r: r["kind"] == "panel")["href"] == START
    assert server.requests("/api/auth/refresh") == []
    assert server.requests("/api/sso/session") == []
