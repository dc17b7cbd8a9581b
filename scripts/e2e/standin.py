#!/usr/bin/python3 -I
"""Recording stand-in for the programs the shell starts: spd-say, which and xdg-open.

Installed first on PATH by scripts/e2e-env.sh under those names (symlinks to this file). Each call
appends one JSON line {"prog", "argv", "pid", "time"} to $ORVIK_E2E_CALL_LOG, argv without the
program name, in one write so that concurrent callers never interleave.

Speech is absent when $ORVIK_E2E_SPEECH is "absent" (one process and its children) or while the
file named by $ORVIK_E2E_SPEECH_SWITCH exists (the whole run, switchable at any time): then
`which spd-say` fails and spd-say itself answers as a shell does for a missing command.
"""

import json
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.realpath(__file__))
BIN = os.path.join(HERE, "bin")


def record(prog, argv):
    log = os.environ.get("ORVIK_E2E_CALL_LOG")
    if not log:
        return
    line = json.dumps({"prog": prog, "argv": argv, "pid": os.getpid(), "time": time.time()},
                      ensure_ascii=False) + "\n"
    fd = os.open(log, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
    try:
        os.write(fd, line.encode("utf-8", errors="surrogateescape"))
    finally:
        os.close(fd)


def speech_absent():
    if os.environ.get("ORVIK_E2E_SPEECH") == "absent":
        return True
    switch = os.environ.get("ORVIK_E2E_SPEECH_SWITCH")
    return bool(switch) and os.path.exists(switch)


def which(names):
    # Enough of which(1) for a probe: print where each name is, fail when one is missing.
    names = [name for name in names if not name.startswith("-")]
    if not names:
        return 1
    status = 0
    for name in names:
        if os.path.basename(name) == "spd-say" and "/" not in name:
            found = None if speech_absent() else os.path.join(BIN, "spd-say")
        else:
            found = shutil.which(name)
        if found:
            print(found)
        else:
            status = 1
    return status


def main():
    prog = os.path.basename(sys.argv[0])
    argv = sys.argv[1:]
    if prog == "spd-say" and speech_absent():
        # Unreachable through a correct probe; when it is reached anyway, leave a trace of it.
        record(prog + " (absent)", argv)
        print("spd-say: command not found", file=sys.stderr)
        return 127
    record(prog, argv)
    if prog == "which":
        return which(argv)
    return 0


if __name__ == "__main__":
    sys.exit(main())
