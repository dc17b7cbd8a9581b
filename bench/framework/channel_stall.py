#!/usr/bin/python3
"""The GTK thread's longest stall and the process's peak RSS while the page channel takes one
large request: without the key (refused) and with it (answered), under Xvfb in the end-to-end
environment, a fresh process for each case.

    bench/framework/channel_stall.py BUILD_DIR [CASE:MIB ...]

CASE is keyless-array, keyless-string, keyed-string, keyed-array (an array of zeros is the JSON
parser's worst case, a string the update chunk's shape), refused-array (keyed, for a command the
access check refuses, as any page of another origin can send), queued-string (keyed, with 100000
small requests sent behind it, which wait for it) or bare-string (the same text to a
WebKit handler that does nothing: WebKit's own share); MIB the request's size in MiB.
"""

import sys

import e2e_bench

CASES = ["bare-string:62", "keyless-array:62", "keyless-string:62", "bare-string:8", "keyed-string:8",
         "keyed-array:8", "refused-array:8", "queued-string:8", "keyed-string:1.34"]


def measure(harness, case, mib):
    server = harness.Server()
    server.reset()
    programs = harness.Programs()
    try:
        app = programs.start([harness.find_binary("bench_channel_stall"),
                              harness.url(f"/stall.html?case={case}&mib={mib}")])
        app.wait_for_line(r"^bench_channel_stall: ready$", stream="stdout")
        return server.wait_report(lambda r: r["kind"] == "stall", timeout=300)
    finally:
        programs.stop_all()


def inside(cases):
    harness = e2e_bench.harness()
    print(f"{'case':<16} {'MiB':>6} {'longest GTK stall':>18} {'peak RSS':>10} {'RSS after':>10}  answer")
    for entry in cases or CASES:
        case, mib = entry.split(":")
        result = measure(harness, case, mib)
        if "stall_ms" not in result:
            print(f"{case:<16} {mib:>6}  failed: {result.get('answer')}")
            continue
        print(f"{case:<16} {mib:>6} {result['stall_ms']:>15.1f} ms {result['peak_rss_mib']:>6.0f} MiB"
              f" {result['rss_mib']:>6.0f} MiB  {result['answer']}")
    return 0


if __name__ == "__main__":
    sys.exit(e2e_bench.run(__file__, __doc__, inside))
