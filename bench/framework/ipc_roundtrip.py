#!/usr/bin/python3
"""Command round trips per second, page -> native -> page: through the framework's full channel
(invoke key, access check, routing, JSON, reply on the GTK thread) and through a bare WebKit
script-message echo in the same window and run, under Xvfb in the end-to-end environment.

    bench/framework/ipc_roundtrip.py BUILD_DIR [CALLS [ROUNDS]]
"""

import sys

import e2e_bench


def inside(args):
    calls = args[0] if len(args) > 0 else "1000"
    rounds = args[1] if len(args) > 1 else "15"
    harness = e2e_bench.harness()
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


if __name__ == "__main__":
    sys.exit(e2e_bench.run(__file__, __doc__, inside))
