"""Runs of the end-to-end environment seen from outside them: two at once do not meet, and
afterwards nothing of either is left on the machine. Run directly, not inside a run."""

import hashlib
import os
import subprocess
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
E2E_ENV = SOURCE / "scripts" / "e2e-env.sh"
FIXTURES = SOURCE / "tests" / "e2e" / "fixtures"
BUNDLE = Path("/etc/ssl/certs/ca-certificates.crt")
# Where Xvfb writes and deletes its compiled keymap, named after the display number alone.
KEYMAP_DIR = Path("/var/lib/xkb")

# Both runs wait here until the other has started, so that they surely overlap.
RUN_SCRIPT = r'''
echo "tmp=$ORVIK_E2E_TMP"
echo "secrets=$ORVIK_SECRETS_TMP"
echo "status=$(curl -sS -o /dev/null -w '%{http_code}' https://127.0.0.1/)"
echo "display=$DISPLAY"
setsid sleep "$2" &
[ -d /var/lib/xkb ] && touch "/var/lib/xkb/orvik-e2e-check-$3"
touch "$1/$3"
tries=0
while [ "$(ls "$1" | wc -l)" -lt 2 ] && [ "$tries" -lt 300 ]; do sleep 0.05; tries=$((tries + 1)); done
echo "overlapped=$(ls "$1" | wc -l)"
[ -d /var/lib/xkb ] && echo "keymaps=$(ls /var/lib/xkb | grep '^orvik-e2e-check-' | tr '\n' ' ')"
exit "$4"
'''


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def processes_mentioning(*needles):
    """Processes on the machine whose command line, environment, open files or working dir
    name one of NEEDLES (zombies count as gone)."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) == os.getpid():
            continue
        try:
            if (entry / "stat").read_text().rpartition(")")[2].split()[0] == "Z":
                continue
            texts = [(entry / "cmdline").read_bytes(), (entry / "environ").read_bytes()]
            for link in [entry / "cwd", *(entry / "fd").iterdir()]:
                try:
                    texts.append(os.readlink(link).encode())
                except OSError:
                    pass
        except OSError:
            continue
        if any(needle.encode() in text for needle in needles for text in texts):
            found.append(int(entry.name))
    return found


def parse(output):
    return dict(line.split("=", 1) for line in output.splitlines() if "=" in line)


def test_two_runs_at_once_meet_nothing_and_leave_nothing():
    bundle_before = digest(BUNDLE)
    with tempfile.TemporaryDirectory(prefix="orvik-e2e-check.") as barrier:
        runs = [subprocess.Popen([str(E2E_ENV), "--fixtures", str(FIXTURES), "--", "sh", "-c", RUN_SCRIPT,
                                  "run", barrier, marker, name, str(code)],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                for name, marker, code in (("a", "3231", 3), ("b", "3232", 4))]
        outputs = []
        for run in runs:
            try:
                outputs.append(run.communicate(timeout=60)[0])
            finally:
                run.kill()
                run.wait()

    assert [run.returncode for run in runs] == [3, 4]
    seen = [parse(output) for output in outputs]
    for values in seen:
        assert values["status"] == "200"
        assert values["overlapped"] == "2"
        assert not Path(values["tmp"]).exists()
        assert not Path(values["secrets"]).exists()
    # The same display number and port 443 in both at once: only private namespaces allow that
    # (and a display of the machine's own on that number would not meet them either).
    assert seen[0]["display"] == seen[1]["display"]
    assert seen[0]["tmp"] != seen[1]["tmp"]

    if KEYMAP_DIR.is_dir():
        # Each run's keymap folder is its own: the other's file never shows, none is left behind.
        assert [values["keymaps"].split() for values in seen] == [["orvik-e2e-check-a"], ["orvik-e2e-check-b"]]
        assert list(KEYMAP_DIR.glob("orvik-e2e-check-*")) == []

    leftovers = processes_mentioning(seen[0]["tmp"], seen[1]["tmp"], "sleep\0" + "3231", "sleep\0" + "3232")
    assert leftovers == []
    assert digest(BUNDLE) == bundle_before


def test_many_runs_start_their_displays_at_once():
    # A run whose server or Xvfb does not get ready ends with 1 before the command runs.
    runs = [subprocess.Popen([str(E2E_ENV), "--fixtures", str(FIXTURES), "--", "true"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            for _ in range(8)]
    failures = []
    for run in runs:
        try:
            errors = run.communicate(timeout=120)[1]
        finally:
            run.kill()
            run.wait()
        if run.returncode != 0:
            failures.append((run.returncode, errors))
    assert failures == []


def test_a_bad_invocation_is_refused_without_a_run():
    for argv in ([], ["--fixtures", str(FIXTURES)], ["--fixtures", "/no/such/folder", "--", "true"]):
        done = subprocess.run([str(E2E_ENV), *argv], capture_output=True, text=True, timeout=30)
        assert done.returncode == 2
        assert "usage" in done.stderr or "no fixture folder" in done.stderr
