#!/usr/bin/python3
"""Command round trips per second, page -> native -> page: through the framework's full channel
(invoke key, access check, routing, JSON, reply on the GTK thread) and through a bare WebKit
script-message echo in the same window and run, under Xvfb in the end-to-end environment.

    bench/framework/ipc_roundtrip.py BUILD_DIR [CALLS [ROUNDS]]
"""

import os
import subprocess
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
FIXTURES = Path(__file__).resolve().parent / "fixtures"


def outer(build_dir, extra):
    env = dict(os.environ, ORVIK_BUILD_DIR=str(Path(build_dir).resolve()), ORVIK_SOURCE_DIR=str(SOURCE))
    command = [str(SOURCE / "scripts" / "e2e-env.sh"), "--fixtures", str(FIXTURES), "--",
               "/usr/bin/python3", str(Path(__file__).resolve()), "--inside", *extra]
    return subprocess.run(command, env=env).returncode


def inside(calls, rounds):
    sys.path.insert(0, str(SOURCE / "tests" / "e2e"))
    import harness

    server = harness.Server()
    server.reset()
    programs = harness.Programs()
    try:
        programs.start([harness.find_binary("testapp"), "--bare-echo", "--window", "main",
                        harness.url(f"/bench.html?calls={calls}&rounds={rounds}")])
        result = server.wait_report(lambda r: r["kind"] == "bench", timeout=600)
    finally:
        programs.stop_all()
    ratio = result["ratio"]
    print(f"bare WebKit echo:      {result['bare']:8.0f} round trips/s (median of {rounds} x {calls})")
    print(f"framework channel:     {result['channel']:8.0f} round trips/s (median of {rounds} x {calls})")
    print(f"bare / channel:        {ratio:8.3f} (median of the {rounds} paired rounds; goal: at most 1.2)")
    return 0


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--inside":
        calls = sys.argv[2] if len(sys.argv) > 2 else "1000"
        rounds = sys.argv[3] if len(sys.argv) > 3 else "15"
        return inside(calls, rounds)
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    return outer(sys.argv[1], sys.argv[2:])


if __name__ == "__main__":
    sys.exit(main())
