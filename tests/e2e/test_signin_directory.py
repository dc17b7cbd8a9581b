"""The sign-in directory as the command-line sign-out finds it: a symbolic link where the user
put one (followed) or where anyone could have (refused), and a disk too full for the marker."""

import contextlib
import json
import os
import subprocess
from pathlib import Path

import pytest

import harness

VAULT = {"service": "ir.orvik.desktop.signin", "account": "shared"}
RECORD = json.dumps({"v": 1, "user_id": "user_1", "refresh_token": "refresh-token-0123456789",
                     "updated_at": 1000}, separators=(",", ":"))
SIGNED_OUT = (0, ["shared sign-in: signed out (no record)"], [])
BUSY = (2, [], ["shared sign-in: sign-out failed (busy)"])


@pytest.fixture(autouse=True)
def no_record():
    harness.secret_clear(**VAULT)
    yield
    harness.secret_clear(**VAULT)


def directory_name(home: str) -> str:
    """The sign-in directory's name that every shell derives from HOME."""
    value = 0xcbf29ce484222325
    for byte in home.encode():
        value = ((value ^ byte) * 0x100000001b3) % 2**64
    return f"orvik-signin-{value & 0xffffffff:08x}"


def sign_out(programs, env):
    done = programs.run([harness.shell_path(), "--orvik-signout"], env=env, timeout=30)
    return done.process.returncode, done.lines("stdout"), done.lines("stderr")


def own_directory(path: Path, mode: int) -> Path:
    path.mkdir()
    path.chmod(mode)
    return path


def linked_env(tmp_path: Path, place: str, target: Path) -> dict[str, str | None]:
    """The environment whose sign-in directory is a link to TARGET, put in PLACE."""
    runtime = own_directory(tmp_path / "run", 0o700)
    temporary = own_directory(tmp_path / "tmp", 0o1777)
    name = directory_name(os.environ["HOME"])
    if place == "chosen":
        (tmp_path / "link").symlink_to(target)
        return {"ORVIK_SIGNIN_DIR": str(tmp_path / "link")}
    if place == "runtime-dir":
        (runtime / name).symlink_to(target)
        return {"ORVIK_SIGNIN_DIR": None, "XDG_RUNTIME_DIR": str(runtime)}
    (temporary / name).symlink_to(target)
    return {"ORVIK_SIGNIN_DIR": None, "XDG_RUNTIME_DIR": None, "TMPDIR": str(temporary)}


@pytest.mark.parametrize("place", ["chosen", "runtime-dir"])
def test_a_link_the_user_put_there_leads_to_the_sign_in_directory(programs, tmp_path, place):
    target = own_directory(tmp_path / "own", 0o700)
    assert sign_out(programs, linked_env(tmp_path, place, target)) == SIGNED_OUT
    assert int((target / "signed-out-at").read_text()) > 0
    assert not (target / "device.lock").exists()


@pytest.mark.parametrize("place, mode", [("temporary-folder", 0o700), ("chosen", 0o770),
                                         ("runtime-dir", 0o707)],
                         ids=["temporary-folder", "chosen-open-to-group", "runtime-dir-open-to-others"])
def test_a_link_anyone_could_have_put_or_that_leads_to_an_open_directory_is_refused(
        programs, tmp_path, place, mode):
    target = own_directory(tmp_path / "own", mode)
    assert sign_out(programs, linked_env(tmp_path, place, target)) == BUSY
    assert sorted(target.iterdir()) == []
    assert target.stat().st_mode & 0o7777 == mode


@contextlib.contextmanager
def full_disk(mount_point: Path):
    """A small tmpfs at MOUNT_POINT (the run's mount namespace is its own), filled after the
    block has prepared it: yields the function that fills it."""
    mount_point.mkdir()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0700", "tmpfs", str(mount_point)],
                   check=True, timeout=10)

    def fill():
        filler = os.open(mount_point / "filler", os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            with pytest.raises(OSError, match="No space left"):
                while True:
                    os.write(filler, b"x" * 4096)
        finally:
            os.close(filler)
    try:
        yield fill
    finally:
        subprocess.run(["umount", "-l", str(mount_point)], check=True, timeout=10)


@pytest.mark.parametrize("before", [None, "1234\n"], ids=["first-sign-out", "later-sign-out"])
def test_a_sign_out_whose_marker_cannot_be_written_fails_and_keeps_the_marker(programs, tmp_path,
                                                                              before):
    with full_disk(tmp_path / "disk") as fill:
        signin_dir = own_directory(tmp_path / "disk" / "signin", 0o700)
        marker = signin_dir / "signed-out-at"
        if before is not None:
            marker.write_text(before)
        harness.secret_store(RECORD, **VAULT)
        fill()
        assert sign_out(programs, {"ORVIK_SIGNIN_DIR": str(signin_dir)}) == BUSY
        # Either the old marker or none, as before: never an empty one, which reads 0.
        assert (marker.read_text() if marker.exists() else None) == before
        drafts_and_marker = [p.name for p in signin_dir.iterdir() if "signed-out-at" in p.name]
        assert drafts_and_marker == (["signed-out-at"] if before else []), "a half-made marker was left"
