"""The self-update in the real shell: the page streams a signed test installer, the shell
launches it by its kind and exits; refused installs launch nothing."""

import base64
import hashlib
import os
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from harness import calls, eventually, shell_path, source_dir, wait_calls
from commands_page import (PANEL_PATH, SHELL_ENV, error, events, outcomes, plan_page, value)

PROGRESS = "orvik://update-progress"


def update_folder() -> Path:
    return Path(os.environ["TMPDIR"]) / "orvik-update"


def marker() -> Path:
    return Path(os.environ["TMPDIR"]) / "installer-ran"


def installer(size: int = 3000) -> bytes:
    """A test installer: a script that records its arguments in the marker file."""
    script = (f"#!/bin/sh\nprintf '%s\\n' \"$@\" > '{marker()}.part'\n"
              f"mv '{marker()}.part' '{marker()}'\n").encode()
    return script + b"#" * (size - len(script) - 1) + b"\n"


def sign(data: bytes) -> str:
    """What the publisher ships: Ed25519 over the SHA-256 digest, in base64."""
    with tempfile.TemporaryDirectory() as work:
        digest = Path(work) / "digest"
        digest.write_bytes(hashlib.sha256(data).digest())
        signature = Path(work) / "signature"
        subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin",
                        "-inkey", str(source_dir() / "tests/data/update-key/test-private.pem"),
                        "-in", str(digest), "-out", str(signature)], check=True, capture_output=True)
        return base64.b64encode(signature.read_bytes()).decode()


def chunk_calls(data: bytes, pieces: int = 3) -> list[tuple]:
    step = -(-len(data) // pieces)
    return [(f"chunk-{i}", "orvik_update_chunk", {"data": base64.b64encode(data[at:at + step]).decode()})
            for i, at in enumerate(range(0, len(data), step))]


def test_a_whole_update_reaches_every_window_and_ends_the_shell(server, programs):
    data = installer()
    # First the main page opens a second window that listens for progress, then it reloads
    # into the update itself.
    server.set_page("/commands/watch", plan_page("watch", [], listen=[PROGRESS]))
    server.set_page(PANEL_PATH, plan_page("open", [
        ("watch", "orvik_open_window", {"url": "https://127.0.0.1/commands/watch", "label": "private-watch"}),
    ], reload_when="/commands/go"))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    assert value(outcomes(server, "open")["watch"]) is None
    outcomes(server, "watch")

    server.set_page(PANEL_PATH, plan_page("update", [
        ("begin", "orvik_update_begin", {"filename": "C:\\Downloads\\Lumeno Setup.AppImage", "total": len(data)}),
        *chunk_calls(data),
        ("install", "orvik_update_install", {"signature": sign(data)}),
    ], listen=[PROGRESS]))
    server.set_page("/commands/go", "go")
    seen = outcomes(server, "update")
    path = str(update_folder() / "LumenoSetup.AppImage")
    assert value(seen["begin"]) == path
    assert [value(seen[f"chunk-{i}"]) for i in range(3)] == [1000, 2000, 3000]
    assert value(seen["install"]) == path

    expected = [{"received": n, "total": 3000, "percent": p} for n, p in ((1000, 33), (2000, 67), (3000, 100))]
    assert events(server, "update", PROGRESS) == expected
    eventually(lambda: len(events(server, "watch", PROGRESS)) == 3, what="progress in the second window")
    assert events(server, "watch", PROGRESS) == expected

    # The app image is made executable and run without arguments; the shell makes way for it.
    eventually(marker().exists, what="the installer to run")
    assert marker().read_text() == "\n"
    assert shell.wait(timeout=15) == 0
    assert Path(path).read_bytes() == data
    assert Path(path).stat().st_mode & 0o777 == 0o755
    assert update_folder().stat().st_mode & 0o777 == 0o700


def test_a_package_goes_to_the_opener(server, programs):
    data = installer(1200)
    server.set_page(PANEL_PATH, plan_page("deb", [
        ("begin", "orvik_update_begin", {"filename": "../../etc/lumeno.deb"}),
        *chunk_calls(data, 2),
        ("install", "orvik_update_install", {"signature": sign(data)}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "deb")
    path = str(update_folder() / "lumeno.deb")
    assert value(seen["install"]) == path
    [[opened]] = [c["argv"] for c in wait_calls("xdg-open")]
    assert Path(opened).name == "lumeno.deb" and Path(opened).read_bytes() == data
    assert shell.wait(timeout=15) == 0


def test_a_windows_setup_runs_with_its_silent_update_switches(server, programs):
    data = installer(1500)
    marker().unlink(missing_ok=True)
    server.set_page(PANEL_PATH, plan_page("download", [
        ("begin", "orvik_update_begin", {"filename": "Setup 2.EXE", "total": len(data)}),
        *chunk_calls(data),
    ], reload_when="/commands/go"))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    path = value(outcomes(server, "download")["begin"])
    assert path == str(update_folder() / "Setup2.EXE")
    # The shell runs the file itself; here it is a script, so it needs the right to run.
    os.chmod(path, 0o755)
    server.set_page(PANEL_PATH, plan_page("install", [
        ("install", "orvik_update_install", {"signature": sign(data)})]))
    server.set_page("/commands/go", "go")
    assert value(outcomes(server, "install")["install"]) == path
    eventually(marker().exists, what="the setup to run")
    assert marker().read_text().split() == ["/S", "/UPDATE", "/R"]
    assert shell.wait(timeout=15) == 0


def test_refused_installs_launch_nothing_and_the_shell_stays(server, programs):
    data = installer()
    tampered = data[:-2] + b"!\n"
    marker().unlink(missing_ok=True)
    server.set_page(PANEL_PATH, plan_page("refused", [
        ("install-first", "orvik_update_install"),
        ("chunk-bad-first", "orvik_update_chunk", {"data": "aGVsbG8-"}),
        ("chunk-first", "orvik_update_chunk", {"data": "aGVsbG8="}),
        ("begin-tar", "orvik_update_begin", {"filename": "lumeno.tar.gz"}),
        ("begin-dots", "orvik_update_begin", {"filename": "..."}),
        ("begin-total-negative", "orvik_update_begin", {"filename": "a.deb", "total": -1}),
        ("begin-total-fraction", "orvik_update_begin", {"filename": "a.deb", "total": 1.5}),
        ("begin-empty", "orvik_update_begin", {"filename": "empty.deb"}),
        ("install-empty", "orvik_update_install", {"signature": sign(b"")}),
        ("begin", "orvik_update_begin", {"filename": "Setup.exe", "total": len(data)}),
        *chunk_calls(tampered),
        ("no-signature", "orvik_update_install"),
        ("null-signature", "orvik_update_install", {"signature": None}),
        ("garbage-signature", "orvik_update_install", {"signature": "not a signature"}),
        ("tampered", "orvik_update_install", {"signature": sign(data)}),
        ("begin-short", "orvik_update_begin", {"filename": "Setup.exe", "total": len(data) + 1}),
        *[(f"short-{name}", command, args) for name, command, args in chunk_calls(data)],
        ("size-mismatch", "orvik_update_install", {"signature": sign(data)}),
        # Signed and complete, but a file the system will not run.
        ("begin-setup", "orvik_update_begin", {"filename": "Setup.exe"}),
        *[(f"setup-{name}", command, args) for name, command, args in chunk_calls(data)],
        ("not-runnable", "orvik_update_install", {"signature": sign(data)}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "refused")
    assert error(seen["install-first"]) == "no download in progress"
    assert error(seen["chunk-bad-first"]) == "bad base64"
    assert error(seen["chunk-first"]) == "no download in progress"
    assert error(seen["begin-tar"]) == "unsupported installer kind"
    assert error(seen["begin-dots"]) == "bad installer name"
    assert "invalid args" in error(seen["begin-total-negative"])
    assert "invalid args" in error(seen["begin-total-fraction"])
    assert value(seen["begin-empty"]).endswith("/empty.deb")
    assert error(seen["install-empty"]) == "incomplete download"
    for name in ("no-signature", "null-signature", "garbage-signature", "tampered"):
        assert error(seen[name]) == "installer signature invalid", name
    assert error(seen["size-mismatch"]) == "size mismatch"
    assert error(seen["not-runnable"]) == "Failed to start installer: Permission denied (os error 13)"

    # No installer ran and no exit is on its way.
    time.sleep(2)
    assert shell.running()
    assert not marker().exists()
    assert calls("xdg-open") == []


def test_an_app_image_that_fails_its_signature_is_not_made_executable(server, programs):
    data = installer()
    server.set_page(PANEL_PATH, plan_page("unsigned-image", [
        ("begin", "orvik_update_begin", {"filename": "Unsigned.AppImage", "total": len(data)}),
        *chunk_calls(data),
        ("install", "orvik_update_install", {"signature": sign(data + b"other")}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "unsigned-image")
    assert error(seen["install"]) == "installer signature invalid"
    path = update_folder() / "Unsigned.AppImage"
    assert path.read_bytes() == data
    assert path.stat().st_mode & 0o111 == 0
    assert shell.running()


def pausing_installer(name: str, size: int = 3000) -> bytes:
    """A test installer that waits until the shell has gone, then reports the bytes of the file it
    was started from ("$0") and counts its launches."""
    report = Path(os.environ["TMPDIR"]) / f"{name}-read"
    launches = Path(os.environ["TMPDIR"]) / f"{name}-launches"
    script = (f"#!/bin/sh\necho launched >> '{launches}'\nsleep 1.5\n"
              f"cat \"$0\" > '{report}.part'\nmv '{report}.part' '{report}'\n").encode()
    return script + b"#" * (size - len(script) - 1) + b"\n"


def launched_reads(name: str) -> Path:
    return Path(os.environ["TMPDIR"]) / f"{name}-read"


def launch_count(name: str) -> int:
    launches = Path(os.environ["TMPDIR"]) / f"{name}-launches"
    return len(launches.read_text().splitlines()) if launches.exists() else 0


LAUNCHED = "update already launched"


def test_what_runs_is_what_was_signed_whatever_the_page_sends_after(server, programs):
    data = pausing_installer("swap")
    other = b"#!/bin/sh\necho never signed\n" + b"!" * 100
    server.set_page(PANEL_PATH, plan_page("swap", [
        ("begin", "orvik_update_begin", {"filename": "Swap.AppImage", "total": len(data)}),
        *chunk_calls(data),
        ("install", "orvik_update_install", {"signature": sign(data)}),
        # At once, within the exit delay: the same name again, with bytes nobody signed.
        ("begin-again", "orvik_update_begin", {"filename": "Swap.AppImage"}),
        ("chunk-again", "orvik_update_chunk", {"data": base64.b64encode(other).decode()}),
        ("install-again", "orvik_update_install", {"signature": sign(data)}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "swap")
    path = update_folder() / "Swap.AppImage"
    assert value(seen["install"]) == str(path)
    assert shell.wait(timeout=15) == 0

    # The installer reads its own file after the shell has gone: the bytes that were signed.
    eventually(launched_reads("swap").exists, what="the installer to report")
    assert launched_reads("swap").read_bytes() == data
    time.sleep(1)
    assert launch_count("swap") == 1
    for name in ("begin-again", "chunk-again", "install-again"):
        assert error(seen[name]) == LAUNCHED, name
    assert path.read_bytes() == data


def test_a_package_is_opened_once_from_a_copy_nothing_else_writes(server, programs):
    data = installer(1200)
    server.set_page(PANEL_PATH, plan_page("deb-once", [
        ("begin", "orvik_update_begin", {"filename": "lumeno.deb", "total": len(data)}),
        *chunk_calls(data, 2),
        ("install", "orvik_update_install", {"signature": sign(data)}),
        ("install-again", "orvik_update_install", {"signature": sign(data)}),
        ("begin-again", "orvik_update_begin", {"filename": "lumeno.deb"}),
        ("chunk-again", "orvik_update_chunk", {"data": base64.b64encode(b"unsigned").decode()}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "deb-once")
    path = update_folder() / "lumeno.deb"
    assert value(seen["install"]) == str(path)
    for name in ("install-again", "begin-again", "chunk-again"):
        assert error(seen[name]) == LAUNCHED, name
    assert shell.wait(timeout=15) == 0
    time.sleep(0.5)
    opened = [c["argv"] for c in calls("xdg-open")]
    assert len(opened) == 1, opened
    [[copy]] = opened
    # The opener gets a file of the same name that no download name can reach, read-only.
    copy = Path(copy)
    assert copy.name == "lumeno.deb" and copy != path
    assert copy.parent.parent == update_folder() and copy.parent.name.startswith(".")
    assert copy.read_bytes() == data
    assert copy.stat().st_mode & 0o222 == 0
    assert path.read_bytes() == data


def test_a_group_writable_update_folder_is_made_private_and_used(server, programs):
    folder = update_folder()
    folder.mkdir(exist_ok=True)
    folder.chmod(0o775)
    server.set_page(PANEL_PATH, plan_page("umask", [
        ("begin", "orvik_update_begin", {"filename": "lumeno.deb"}),
    ]))
    programs.start([shell_path()], env=SHELL_ENV)
    assert value(outcomes(server, "umask")["begin"]) == str(folder / "lumeno.deb")
    assert folder.stat().st_mode & 0o777 == 0o700


@pytest.mark.parametrize("reader", [False, True], ids=["unread", "read-by-its-planter"])
def test_a_fifo_planted_while_the_folder_was_open_cannot_hold_the_shell(server, programs, reader):
    # Anyone of the group could leave a FIFO under an installer's name while the folder was
    # 0775; tightening it later does not take that out again.
    folder = update_folder()
    folder.mkdir(exist_ok=True)
    folder.chmod(0o775)
    fifo = folder / "planted.deb"
    fifo.unlink(missing_ok=True)
    os.mkfifo(fifo)
    held = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK) if reader else None
    try:
        server.set_page(PANEL_PATH, plan_page("fifo", [
            ("begin", "orvik_update_begin", {"filename": "planted.deb"}),
            ("begin-other", "orvik_update_begin", {"filename": "other.deb"}),
        ]))
        programs.start([shell_path()], env=SHELL_ENV)
        seen = outcomes(server, "fifo", timeout=20)
        assert error(seen["begin"])
        assert value(seen["begin-other"]) == str(folder / "other.deb")
    finally:
        if held is not None:
            os.close(held)
