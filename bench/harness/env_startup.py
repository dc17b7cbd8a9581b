#!/usr/bin/python3
"""Start-up and tear-down of the end-to-end environment (scripts/e2e-env.sh), in seconds: from
the call to COMMAND's first instruction, and the whole run of an empty COMMAND.

    bench/harness/env_startup.py [RUNS]
"""

import statistics
import subprocess
import sys
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]


def one_run():
    started = time.time()
    entered = subprocess.run([str(SOURCE / "scripts" / "e2e-env.sh"), "--fixtures",
                              str(SOURCE / "tests" / "e2e" / "fixtures"), "--",
                              "/usr/bin/python3", "-c", "import time; print(time.time())"],
                             capture_output=True, text=True, check=True).stdout
    return float(entered) - started, time.time() - started


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    results = [one_run() for _ in range(runs)]
    for label, values in (("start-up to command", [r[0] for r in results]),
                          ("whole run of an empty command", [r[1] for r in results])):
        print(f"e2e-env {label}: median {statistics.median(values):.3f} s,"
              f" max {max(values):.3f} s ({runs} runs)")


if __name__ == "__main__":
    main()
