#!/usr/bin/env bash
# The end-to-end test environment:
#
#   scripts/e2e-env.sh --fixtures DIR [--verbose] -- COMMAND [ARGS...]
#
# COMMAND runs inside private mount, network and PID namespaces (as root; otherwise inside a user
# namespace too), so nothing on the machine changes and any number of runs can go on at once:
#   - loopback up, and nothing else: no run can reach outside the machine;
#   - a test CA and a server certificate for 127.0.0.1 made now; the system bundle plus that CA
#     mounted over /etc/ssl/certs/ca-certificates.crt (WebKit's GnuTLS reads it) and in SSL_CERT_FILE;
#   - one server (scripts/e2e/server.py): https://127.0.0.1 (443) serving DIR, the fake sign-in
#     API and the control API, the same on https://127.0.0.1:8443 (a second origin) and on
#     http://127.0.0.1 (80);
#   - Xvfb on a display of its own (private /tmp/.X11-unix), a private D-Bus session with an
#     unlocked gnome-keyring Secret Service (scripts/with-secret-service.sh);
#   - recording stand-ins for spd-say, which and xdg-open first on PATH (scripts/e2e/standin.py).
# On exit, however COMMAND ends, every process of the run is stopped and its temp dir removed;
# the exit code is COMMAND's.
#
# Exported to COMMAND:
#   DISPLAY, NO_AT_BRIDGE=1, GDK_BACKEND=x11, SSL_CERT_FILE, TMPDIR, HOME, XDG_*,
#   DBUS_SESSION_BUS_ADDRESS, PATH (stand-ins first), no proxy variables;
#   ORVIK_E2E_ORIGIN (https://127.0.0.1), ORVIK_E2E_ALT_ORIGIN (https://127.0.0.1:8443),
#   ORVIK_E2E_HTTP_ORIGIN (http://127.0.0.1), ORVIK_E2E_CONTROL_URL (…/__control),
#   ORVIK_E2E_CA (the test CA), ORVIK_E2E_TMP (the run's temp dir), ORVIK_E2E_FIXTURES,
#   ORVIK_E2E_REPORTS_LOG (reports as JSON lines), ORVIK_E2E_CALL_LOG (stand-in calls as JSON
#   lines), ORVIK_E2E_SPEECH_SWITCH (while this file exists, spd-say is absent),
#   ORVIK_E2E_SERVER_LOG (the server's standard error), ORVIK_E2E_XVFB_LOG.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3
display_number=99

usage() {
  echo "usage: $0 --fixtures DIR [--verbose] -- COMMAND [ARGS...]" >&2
  exit 2
}

log() {
  echo "e2e-env: $*" >&2
}

wait_for_file() { # path, what, pid that must stay alive
  local tries=0
  until [ -s "$1" ]; do
    if ! kill -0 "$3" 2>/dev/null; then
      log "$2 exited before it was ready"
      return 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 1000 ]; then
      log "$2 did not get ready within 10 s"
      return 1
    fi
    sleep 0.01
  done
}

make_certificates() { # dir
  local dir=$1
  local curve=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${curve[@]}" -keyout "$dir/ca.key" -out "$dir/ca.pem" -days 2 \
    -subj "/CN=Orvik end-to-end test CA" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  openssl req "${curve[@]}" -keyout "$dir/server.key" -out "$dir/server.csr" \
    -subj "/CN=127.0.0.1" 2>/dev/null
  cat >"$dir/server.ext" <<'EOF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EOF
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" \
    -set_serial "0x$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')" -days 2 \
    -extfile "$dir/server.ext" -out "$dir/server.pem" 2>/dev/null
  # The CA key has done its work; nothing in the run may sign with it again.
  rm -f "$dir/ca.key" "$dir/server.csr"
}

# ---------------------------------------------------------------------------------------------
# Inside the namespaces: this process is PID 1 of the run.

# True while a process of the run other than this one still runs (zombies do not count). Only
# builtins: a helper process would count itself.
others_alive() {
  local entry stat state
  for entry in /proc/[0-9]*; do
    [ "${entry#/proc/}" = "$$" ] && continue
    read -r stat <"$entry/stat" 2>/dev/null || continue
    state=${stat##*) }
    [ "${state%% *}" = Z ] || return 0
  done
  return 1
}
inside_namespace() {
  local tmp=$1 fixtures=$2 verbose=$3
  shift 3
  [ "${1:-}" = "--" ] && shift

  # Global, not local: the EXIT trap may run after this function's scope is gone (set -e).
  command_pid=""
  local status=0
  stop_everything() {
    local code=$?
    trap - EXIT TERM INT HUP
    if [ -n "${command_pid:-}" ]; then kill -TERM "$command_pid" 2>/dev/null || true; fi
    # As PID 1 of the namespace, -1 reaches every process of the run and nothing outside it.
    kill -TERM -1 2>/dev/null || true
    local waited=0
    while others_alive && [ "$waited" -lt 100 ]; do
      sleep 0.02
      waited=$((waited + 1))
    done
    kill -KILL -1 2>/dev/null || true
    exit "$code"
  }
  trap stop_everything EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  trap 'exit 129' HUP

  # The run's scratch space lives in memory and disappears with the namespace.
  mount -t tmpfs -o mode=0700 orvik-e2e "$tmp"
  mkdir -p "$tmp/tmp" "$tmp/certs"
  # Displays of parallel runs must not meet: a private socket directory, no lock files in /tmp
  # (Xvfb -nolock), and the abstract socket is private to the network namespace anyway.
  # Parallel runs may create the shared mount point at the same moment: -p tolerates the loser.
  mkdir -p -m 1777 /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 orvik-e2e-x11 /tmp/.X11-unix
  # Xvfb compiles its keymap to <dir>/server-<display>.xkm, reads it back and deletes it; every
  # run uses the same display number, so a shared <dir> lets one run delete another's keymap
  # ("Failed to compile keymap"). A private, writable /var/lib/xkb keeps Xvfb off the shared /tmp
  # fallback too.
  if [ -d /var/lib/xkb ]; then
    mount -t tmpfs -o mode=0755 orvik-e2e-xkb /var/lib/xkb
  fi

  ip link set lo up

  make_certificates "$tmp/certs"
  cat /etc/ssl/certs/ca-certificates.crt "$tmp/certs/ca.pem" >"$tmp/certs/ca-bundle.crt"
  mount --bind "$tmp/certs/ca-bundle.crt" /etc/ssl/certs/ca-certificates.crt

  local server_args=(--fixtures "$fixtures" --cert "$tmp/certs/server.pem" --key "$tmp/certs/server.key"
    --reports-log "$tmp/reports.jsonl" --ready-file "$tmp/server.ready"
    --https-port 443 --https-port 8443 --http-port 80)
  [ "$verbose" = 1 ] && server_args+=(--verbose)
  "$python" "$here/e2e/server.py" "${server_args[@]}" </dev/null >/dev/null 2>"$tmp/server.log" &
  local server_pid=$!

  Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp -nolock -noreset \
    -displayfd 3 3>"$tmp/xvfb.display" </dev/null >/dev/null 2>"$tmp/xvfb.log" &
  local xvfb_pid=$!

  wait_for_file "$tmp/server.ready" "the server" "$server_pid" || { cat "$tmp/server.log" >&2; exit 1; }
  wait_for_file "$tmp/xvfb.display" "Xvfb" "$xvfb_pid" || { cat "$tmp/xvfb.log" >&2; exit 1; }

  export DISPLAY=":$display_number"
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11
  # Tests run from the source tree; compiled test modules would be left in it.
  export PYTHONDONTWRITEBYTECODE=1
  unset WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
  unset http_proxy https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY NO_PROXY
  export SSL_CERT_FILE="$tmp/certs/ca-bundle.crt"
  unset SSL_CERT_DIR
  export TMPDIR="$tmp/tmp"
  export PATH="$here/e2e/bin:$PATH"
  export ORVIK_E2E_ORIGIN="https://127.0.0.1"
  export ORVIK_E2E_ALT_ORIGIN="https://127.0.0.1:8443"
  export ORVIK_E2E_HTTP_ORIGIN="http://127.0.0.1"
  export ORVIK_E2E_CONTROL_URL="https://127.0.0.1/__control"
  export ORVIK_E2E_CA="$tmp/certs/ca.pem"
  export ORVIK_E2E_TMP="$tmp"
  export ORVIK_E2E_FIXTURES="$fixtures"
  export ORVIK_E2E_REPORTS_LOG="$tmp/reports.jsonl"
  export ORVIK_E2E_CALL_LOG="$tmp/calls.jsonl"
  export ORVIK_E2E_SPEECH_SWITCH="$tmp/speech-absent"
  export ORVIK_E2E_SERVER_LOG="$tmp/server.log"
  export ORVIK_E2E_XVFB_LOG="$tmp/xvfb.log"
  : >"$ORVIK_E2E_CALL_LOG"

  # Without job control a background job reads /dev/null; hand COMMAND our stdin explicitly.
  "$here/with-secret-service.sh" -- "$@" <&0 &
  command_pid=$!
  wait "$command_pid" || status=$?
  command_pid=""
  if [ "$verbose" = 1 ] && [ -s "$tmp/server.log" ]; then
    log "server log:"
    cat "$tmp/server.log" >&2
  fi
  exit "$status"
}

if [ "${1:-}" = "--inside-namespace" ]; then
  shift
  inside_namespace "$@"
fi

# ---------------------------------------------------------------------------------------------
# Outside: check the tools, make the temp dir, enter the namespaces, clean up afterwards.
fixtures=""
verbose=0
while [ $# -gt 0 ]; do
  case "$1" in
    --fixtures) [ $# -ge 2 ] || usage; fixtures=$2; shift 2 ;;
    --verbose) verbose=1; shift ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ -n "$fixtures" ] && [ $# -gt 0 ] || usage
[ -d "$fixtures" ] || { log "no fixture folder: $fixtures"; exit 2; }
fixtures=$(cd "$fixtures" && pwd)

for tool in unshare ip openssl Xvfb mount pgrep "$python"; do
  command -v "$tool" >/dev/null 2>&1 || { log "$tool is missing (run scripts/setup.sh)"; exit 1; }
done

namespaces=(--mount --net --pid --fork --mount-proc)
if [ "$(id -u)" -ne 0 ]; then
  # Mapped to root inside a user namespace: enough to mount, to bring loopback up and to bind
  # the privileged ports there. Where unprivileged user namespaces are switched off
  # (kernel.unprivileged_userns_clone=0), this cannot work: run as root instead.
  namespaces=(--user --map-root-user "${namespaces[@]}")
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/orvik-e2e.XXXXXX")
run_pid=""

cleanup() {
  local code=$?
  trap - EXIT TERM INT HUP
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    # unshare itself ignores the signal; its child, PID 1 of the run, stops everything inside.
    local init_pid
    init_pid=$(pgrep -P "$run_pid" || true)
    if [ -n "$init_pid" ]; then kill -TERM "$init_pid" 2>/dev/null || true; fi
    local waited=0
    while kill -0 "$run_pid" 2>/dev/null && [ "$waited" -lt 150 ]; do
      sleep 0.02
      waited=$((waited + 1))
    done
    # Killing PID 1 of a PID namespace kills everything in it.
    if [ -n "$init_pid" ]; then kill -KILL "$init_pid" 2>/dev/null || true; fi
    wait "$run_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

unshare "${namespaces[@]}" --kill-child -- \
  "$0" --inside-namespace "$tmp" "$fixtures" "$verbose" -- "$@" <&0 &
run_pid=$!
status=0
wait "$run_pid" || status=$?
run_pid=""
exit "$status"
