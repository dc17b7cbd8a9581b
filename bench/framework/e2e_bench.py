"""What the framework's benchmarks share: each runs itself again inside the end-to-end
environment (scripts/e2e-env.sh) with its fixtures served, and measures there."""

import os
import subprocess
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
FIXTURES = Path(__file__).resolve().parent / "fixtures"


def harness():
    """The end-to-end tests' harness module (server, programs, addresses)."""
    sys.path.insert(0, str(SOURCE / "tests" / "e2e"))
    import harness as module
    return module


def run(script, doc, inside):
    """`script BUILD_DIR ARGS...` starts the environment and runs `script --inside ARGS...` in
    it, where inside(ARGS) measures; answers the exit code."""
    if len(sys.argv) >= 2 and sys.argv[1] == "--inside":
        return inside(sys.argv[2:])
    if len(sys.argv) < 2:
        print(doc, file=sys.stderr)
        return 2
    build_dir, extra = sys.argv[1], sys.argv[2:]
    env = dict(os.environ, ORVIK_BUILD_DIR=str(Path(build_dir).resolve()), ORVIK_SOURCE_DIR=str(SOURCE))
    command = [str(SOURCE / "scripts" / "e2e-env.sh"), "--fixtures", str(FIXTURES), "--",
               "/usr/bin/python3", str(Path(script).resolve()), "--inside", *extra]
    return subprocess.run(command, env=env).returncode
