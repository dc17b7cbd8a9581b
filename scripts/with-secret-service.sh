#!/usr/bin/env bash
# Runs a command against a real, unlocked Secret Service that belongs to this run only:
#
#   scripts/with-secret-service.sh -- COMMAND [ARGS...]
#
# A private HOME and XDG_RUNTIME_DIR/XDG_DATA_HOME/XDG_CONFIG_HOME/XDG_CACHE_HOME live in a temp
# dir, COMMAND runs inside dbus-run-session, and gnome-keyring-daemon (secrets only) is started on
# that bus and unlocked, so the default "login" collection exists and stores without a prompt.
# The exit code is COMMAND's (or 128+N when the run is stopped by signal N). The daemon, the bus
# and the temp dir are gone afterwards, whether COMMAND succeeds, fails or the run is killed.
#
# Exported to COMMAND: HOME, XDG_*_HOME, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS,
# ORVIK_SECRETS_TMP (the temp dir, for anything else the caller wants to keep in it).
set -euo pipefail

usage() {
  echo "usage: $0 -- COMMAND [ARGS...]" >&2
  exit 2
}

# Inside the session bus: start the keyring, wait until it owns its name, run COMMAND.
run_inside_bus() {
  local keyring_pid=""
  stop_keyring() {
    if [ -n "$keyring_pid" ]; then
      kill -TERM "$keyring_pid" 2>/dev/null || true
      wait "$keyring_pid" 2>/dev/null || true
      keyring_pid=""
    fi
  }
  trap stop_keyring EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  trap 'exit 129' HUP

  # The password only ever exists for this throwaway keyring; a fresh one each run keeps
  # nothing guessable in a file someone could reuse.
  local password
  password=$(head -c 18 /dev/urandom | base64)
  printf '%s' "$password" |
    gnome-keyring-daemon --foreground --unlock --components=secrets \
      >"$ORVIK_SECRETS_TMP/keyring.out" 2>"$ORVIK_SECRETS_TMP/keyring.err" &
  keyring_pid=$!

  local tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$keyring_pid" 2>/dev/null; then
      echo "with-secret-service: gnome-keyring-daemon did not come up" >&2
      cat "$ORVIK_SECRETS_TMP/keyring.err" >&2 || true
      exit 1
    fi
    sleep 0.025
  done

  # The login collection is created on the first unlock, but the daemon may answer on the bus
  # a moment before it has written the collection; wait until it is there and unlocked.
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.secrets \
      /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \
      string:org.freedesktop.Secret.Collection string:Locked 2>/dev/null |
      grep -q 'boolean false'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "with-secret-service: the login collection is missing or locked" >&2
      exit 1
    fi
    sleep 0.025
  done

  local status=0
  "$@" || status=$?
  exit "$status"
}

if [ "${1:-}" = "--inside-bus" ]; then
  shift
  if { true >&9; } 2>/dev/null; then
    exec 2>&9 9>&-
  fi
  [ "${1:-}" = "--" ] && shift
  run_inside_bus "$@"
fi

[ "${1:-}" = "--" ] || usage
shift
[ $# -gt 0 ] || usage

for tool in dbus-run-session dbus-send gnome-keyring-daemon setsid; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "with-secret-service: $tool is missing (run scripts/setup.sh)" >&2
    exit 1
  }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/orvik-secrets.XXXXXX")
session_pid=""

# True while a process of group $1 still runs. Zombies do not count: dbus-run-session leaves its
# bus daemon to whoever reaps orphans, and kill -0 would keep answering for it.
group_alive() {
  ps -eo pgid=,stat= 2>/dev/null | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$session_pid" ]; then
    # The session runs in its own process group: stopping the group reaches the bus, the
    # keyring and whatever COMMAND left behind in it.
    kill -TERM -- "-$session_pid" 2>/dev/null || true
    local waited=0
    while group_alive "$session_pid" && [ "$waited" -lt 40 ]; do
      sleep 0.05
      waited=$((waited + 1))
    done
    kill -KILL -- "-$session_pid" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

mkdir -p "$tmp/home" "$tmp/runtime" "$tmp/services" "$tmp/data" "$tmp/config" "$tmp/cache"
chmod 700 "$tmp" "$tmp/runtime"
export HOME="$tmp/home"
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_DATA_HOME="$tmp/data"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_CACHE_HOME="$tmp/cache"
export ORVIK_SECRETS_TMP="$tmp"
# Anything inherited would point the client at another session's bus or keyring.
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

# The bus socket lives in the temp dir too, so nothing of the run stays in /tmp.
cat >"$tmp/session-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$tmp/runtime</listen>
  <auth>EXTERNAL</auth>
  <!-- Nothing is started on demand: the run gets exactly the services it starts itself,
       not an accessibility bus, portals or settings daemons of the machine. -->
  <servicedir>$tmp/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

# Without job control a background job reads /dev/null; hand it our stdin explicitly. The bus
# daemon's own chatter goes to a log; COMMAND gets our stderr back through fd 9.
setsid dbus-run-session --config-file="$tmp/session-bus.conf" -- "$0" --inside-bus -- "$@" \
  <&0 9>&2 2>"$tmp/bus.log" &
session_pid=$!
status=0
wait "$session_pid" || status=$?
exit "$status"
