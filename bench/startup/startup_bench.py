#!/usr/bin/python3
"""Start-up to the first committed page, and resident memory, of orvik-lumeno against a bare
WebKitGTK window (startup-bare-webview) loading the same page, in the same run, under Xvfb in
the end-to-end environment. The two programs take turns; the figures are medians.

    bench/startup/startup_bench.py BUILD_DIR [ROUNDS]

Start-up: from just before the program is started to the first script of the page (its
Date.now(), which runs once the page is committed). Memory: one second later, the resident set
of the program itself, and the proportional set (PSS) of the program with its web and network
processes. The shell runs with the shared sign-in off, so that no sign-in server call is timed.
"""

import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
FIXTURES = SOURCE / "tests" / "e2e" / "fixtures"
PAGE_PATH = "/app/lumeno"

PAGE = """<!doctype html><html><head><meta charset="utf-8"><script>
fetch('/__control/report', {method: 'POST', body: JSON.stringify({kind: 'committed', program: new URLSearchParams(location.search).get('bench') || 'shell', at: Date.now()})});
</script></head><body>startup</body></html>"""


def outer(build_dir, extra):
    env = dict(os.environ, ORVIK_BUILD_DIR=str(Path(build_dir).resolve()), ORVIK_SOURCE_DIR=str(SOURCE))
    command = [str(SOURCE / "scripts" / "e2e-env.sh"), "--fixtures", str(FIXTURES), "--",
               "/usr/bin/python3", str(Path(__file__).resolve()), "--inside", *extra]
    return subprocess.run(command, env=env).returncode


def tree(pid):
    children = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                parent = int((entry / "stat").read_text().rpartition(")")[2].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry.name))
    found, todo = [pid], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def kib(pid, file, field):
    try:
        for line in Path(f"/proc/{pid}/{file}").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(harness, server, argv, program, env):
    server.reset()
    server.set_page(PAGE_PATH, PAGE)
    programs = harness.Programs()
    try:
        started = time.time() * 1000.0
        running = programs.start(argv, env=env)
        report = server.wait_report(lambda r: r["kind"] == "committed" and r["program"] == program,
                                    timeout=60)
        time.sleep(1.0)
        rss = kib(running.pid, "status", "VmRSS")
        pss = sum(kib(pid, "smaps_rollup", "Pss") for pid in tree(running.pid))
    finally:
        programs.stop_all()
    return report["at"] - started, rss, pss


def inside(rounds):
    sys.path.insert(0, str(SOURCE / "tests" / "e2e"))
    import harness

    server = harness.Server()
    start = harness.url(PAGE_PATH + "?standalone=1&sv=1.0.0.3")
    shell = ([harness.shell_path()], "shell", {"ORVIK_SHARED_SIGNIN": "0", "LANG": "en_US.UTF-8",
                                               "WEBKIT_DISABLE_DMABUF_RENDERER": None,
                                               "WEBKIT_DISABLE_COMPOSITING_MODE": None})
    # The bare window runs under the same WebKit settings as the shell sets for itself.
    bare = ([harness.find_binary("startup-bare-webview"), start + "&bench=bare"], "bare",
            {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_DISABLE_COMPOSITING_MODE": "1"})
    results = {"shell": [], "bare": []}
    measure(harness, server, *shell)  # warms the caches of both: same libraries, same page
    for _ in range(rounds):
        for argv, program, env in (shell, bare):
            results[program].append(measure(harness, server, argv, program, env))

    def median(program, column):
        return statistics.median(row[column] for row in results[program])

    for column, name, unit in ((0, "start-up to first committed page", "ms"),
                               (1, "resident set of the program", "KiB"),
                               (2, "PSS with web and network processes", "KiB")):
        s, b = median("shell", column), median("bare", column)
        print(f"{name:38s} shell {s:9.0f} {unit}   bare {b:9.0f} {unit}   shell/bare {s / b:6.3f}")
    print(f"(medians of {rounds} rounds each, taking turns; goal for start-up: shell/bare at most 1.1)")
    return 0


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--inside":
        return inside(int(sys.argv[2]) if len(sys.argv) > 2 else 10)
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    return outer(sys.argv[1], sys.argv[2:])


if __name__ == "__main__":
    sys.exit(main())
