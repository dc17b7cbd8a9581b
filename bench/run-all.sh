#!/usr/bin/env bash
# Runs every benchmark against a built tree and prints each one's figures.
#   bench/run-all.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: bench/run-all.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")

section() { printf '\n== %s\n' "$1"; }

section "URL parsing against Node.js's URL"
"$build/bench/url_bench"

section "Update streaming against base64 -d"
"$build/bench/bench_update"

section "Command round trips against a bare script-message echo"
/usr/bin/python3 "$here/framework/ipc_roundtrip.py" "$build"

section "Longest GTK-thread stall and peak RSS for one large request"
/usr/bin/python3 "$here/framework/channel_stall.py" "$build"

section "Start-up and memory against a bare WebKitGTK window"
/usr/bin/python3 "$here/startup/startup_bench.py" "$build"

section "End-to-end environment start-up"
/usr/bin/python3 "$here/harness/env_startup.py"
